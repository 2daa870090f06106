#pragma once

#include "GruposDetalhe.h"
#include "Value.h"

#include <optional>
#include <string>
#include <vector>

namespace zandoval {

class Acompanhamento;
class Connection;
struct ParamRelatorio;

// One total of the consolidation: one row of RP_CONSMP.
struct TotalConsumo
{
    std::int64_t codigo = 0; // CODIGOCONSMP
    std::string cnpj;
    std::string estacao;
    std::string periodo;
    std::string codigoInsumo;
    std::string nomeInsumo;
    std::optional<std::string> unidade;
    Decimal qdeTotal{0, -6};
};

// Replaces the whole of RP_CONSMP with one total per material of the detail
// rows of the request's store and station (or only the material `MateriaPrima`
// unless it is "Todas as matérias primas"), numbered from 1 in name order.
// Each total takes period, material code and unit from the material's first
// detail row and sums its quantities exactly.
//
// The emptying, the writing and the reading back of the totals are one
// transaction; the totals returned are the ones it wrote, whatever another
// workstation consolidates at the same time (consolidations take turns). On an
// error nothing changes.
//
// Right after a load, `daCarga` gives the groups that load summed as it wrote
// the rows, which are then the store's and station's whole detail: the detail
// is not read back.
std::vector<TotalConsumo> ConsolidarConsumo(const ParamRelatorio& pedido, Connection& reporting,
                                            Acompanhamento& acompanhamento,
                                            const std::vector<GrupoDetalhe>* daCarga = nullptr);

} // namespace zandoval
