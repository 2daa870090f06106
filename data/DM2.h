#pragma once

#include "Connection.h"
#include "DataSet.h"

namespace zandoval {

// The second data module: a second, independent connection to the suite
// database, on which the reporting tables RP_VENDAMP and RP_CONSMP are written
// (so that the load reads on one connection while it writes on the other), and
// the connection to the workstation's interface database, which keeps the
// report period in PERIODO (`Periodo`).
//
// A posted `Periodo` row is applied and the dataset read again at once.
class DM2
{
public:
    DM2();
    DM2(const DM2&) = delete;
    DM2& operator=(const DM2&) = delete;

    Connection reporting;
    Connection workstation;

    DataSet Periodo;
};

// Applies a posted row and reads the dataset again: each posted row is in the
// database when the post returns.
void aplicarERelert(DataSet& dataset);

} // namespace zandoval
