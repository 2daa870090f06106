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

// The second data module: a second, independent connection to the suite
// database, on which the reporting tables RP_VENDAMP and RP_CONSMP are written
// (so that the load reads on one connection while it writes on the other), and
// the connection to the workstation's interface database, which keeps the
// report period in PERIODO.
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
