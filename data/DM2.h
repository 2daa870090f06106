#pragma once

#include "Connection.h"
#include "DataSet.h"
#include "Value.h"

#include <optional>

namespace zandoval {

// The report period as the workstation keeps it: the first row of PERIODO.
struct PeriodoGuardado
{
    std::optional<Date> inicio; // DATAINICIAL
    std::optional<Date> fim;    // DATAFINAL

    friend bool operator==(const PeriodoGuardado&, const PeriodoGuardado&) = default;
};

// The second data module, two connections: `reporting`, a second one to the
// suite database, and `workstation`, to the workstation's interface database,
// which keeps the report period in PERIODO (read with periodoGuardado, stored
// with guardarPeriodo). Start-up sets their paths; the activation lists the
// stores of ESTACOES on `reporting`. A report run does not work on these
// connections: it opens connections of its own with the same settings, one of
// them to the suite database for writing RP_VENDAMP and RP_CONSMP while it
// reads on another.
class DM2
{
public:
    DM2();
    DM2(const DM2&) = delete;
    DM2& operator=(const DM2&) = delete;

    Connection reporting;
    Connection workstation;

    // The period of PERIODO's first row; none when the table is empty.
    PeriodoGuardado periodoGuardado();
};

// Stores the period in PERIODO's first row of the workstation database on
// `workstation`, or in a new row (the period alone) when the table has none:
// one statement, committed when it returns.
void guardarPeriodo(Connection& workstation, const PeriodoGuardado& periodo);

} // namespace zandoval
