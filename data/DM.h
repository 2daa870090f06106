#pragma once

#include "Connection.h"
#include "DataSet.h"

namespace zandoval {

// The first data module: the connection to the suite database, on which the
// workstation is identified (through `Estacoes`), the store is checked,
// INSUMOS is rebuilt and the load reads the orders, their formulas and
// ingredients, the suppliers and the unit conversions.
class DM
{
public:
    DM();
    DM(const DM&) = delete;
    DM& operator=(const DM&) = delete;

    Connection suite;

    DataSet Estacoes;
};

} // namespace zandoval
