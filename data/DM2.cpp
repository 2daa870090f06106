#include "DM2.h"

#include "TodasAsColunas.h"
#include "Transaction.h"

namespace zandoval {

namespace {

Value data(const std::optional<Date>& d)
{
    return d ? Value(*d) : Value();
}

} // namespace

DM2::DM2()
    : reporting(ConnectionSettings::suiteDatabase())
    , workstation(ConnectionSettings::interfaceDatabase())
{
}

PeriodoGuardado DM2::periodoGuardado()
{
    const RowSet r = queryDirect(workstation, "select first 1 DATAINICIAL, DATAFINAL from PERIODO");
    if (r.empty()) {
        return {};
    }
    return {r.at(0, "DATAINICIAL").asDate(), r.at(0, "DATAFINAL").asDate()};
}

void guardarPeriodo(Connection& workstation, const PeriodoGuardado& periodo)
{
    // The table has no key: the first row is found by its other columns, as
    // they are now (NULLs match NULLs). Read and stored in one transaction
    // that no other writer of PERIODO interleaves with.
    const std::string demais = todasAsColunas::kPeriodoDemais;
    Transaction t(workstation, {"PERIODO"}, kEsperaMaximaPadrao);
    const RowSet atual = t.query("select first 1 " + demais + " from PERIODO");
    std::vector<Value> valores = {data(periodo.inicio), data(periodo.fim)};
    std::string marcadores = "?, ?";
    const std::size_t nDemais = atual.columns ? atual.columns->size() : 0;
    for (std::size_t i = 0; i < nDemais; ++i) {
        valores.push_back(atual.empty() ? Value() : atual.rows[0][i]);
        marcadores += ", ?";
    }
    t.execute("update or insert into PERIODO (DATAINICIAL, DATAFINAL, " + demais + ") values (" +
                  marcadores + ") matching (" + demais + ")",
              valores);
    t.commit();
}

} // namespace zandoval
