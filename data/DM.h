#pragma once

#include "Connection.h"
#include "DataSet.h"

namespace zandoval {

// The first data module, the program's connection to the suite database
// (`suite`) and the ESTACOES dataset on it (`Estacoes`, keyed by ESTACAO).
// Start-up sets its path and client library and identifies the workstation
// through `Estacoes`; the activation checks the store in force (DADOSGER) and
// rebuilds INSUMOS on `suite`. A report run works on connections of its own,
// with the same settings; only the batch runner, which has no activation,
// has its run rebuild INSUMOS on `suite` once the store is found, while its
// own thread waits for the run.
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
