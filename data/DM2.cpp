#include "DM2.h"

#include "ColumnLists.h"

namespace zandoval {

void aplicarERelert(DataSet& dataset)
{
    dataset.applyUpdates();
    dataset.refresh();
}

DM2::DM2()
    : reporting(ConnectionSettings::suiteDatabase())
    , workstation(ConnectionSettings::interfaceDatabase())
    , Periodo(workstation, "PERIODO", {})
{
    Periodo.afterPost = aplicarERelert;
    Periodo.setCommandText(std::string("select ") + colunas::kPeriodo + " from PERIODO");
}

} // namespace zandoval
