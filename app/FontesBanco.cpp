/*
 * Builds listing sources whose period is read from the PERIODO table each time it is asked for,
 * not when the sources are built.
 */
#include "FontesBanco.h"

#include "ColumnLists.h"
#include "DM2.h"
#include "Transaction.h"

namespace zandoval {

FontesListagem fontesDoBanco(DM2& dm2)
{
    FontesListagem fontes;
    fontes.periodo = [&dm2]() -> std::optional<std::pair<Date, Date>> {
        const RowSet r = queryDirect(dm2.SQLConnection1,
                                     std::string("select ") + colunas::kPeriodo + " from PERIODO");
        // Only the first row counts. No rows, or either date null, gives no period.
        if (r.empty() || !r.at(0, "DATAINICIAL").asDate() || !r.at(0, "DATAFINAL").asDate()) {
            return std::nullopt;
        }
        return std::make_pair(*r.at(0, "DATAINICIAL").asDate(), *r.at(0, "DATAFINAL").asDate());
    };
    fontes.hoje = hojeLocal();
    return fontes;
}

} // namespace zandoval
