#pragma once

#include "Value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zandoval {

class Connection;
struct ParamRelatorio;

// One detail row of a run as it goes into a spreadsheet: what was consumed,
// where it came from and when. The columns that name people (prescriber,
// buyer, patient, phone) are left out on purpose: these files travel by e-mail.
struct LinhaDetalhe
{
    std::string pedido; // station.number
    std::optional<std::int64_t> formula;
    std::optional<Date> data;
    std::string materia;
    std::optional<Decimal> qdePorUnidade;
    std::string unidade; // unit of qdePorUnidade: "g", "ml" or "un"
    std::string unidadeFarmaceutica;
    std::optional<Decimal> qdeUnidadesFarmaceuticas;
    std::optional<Decimal> qdeTotal;
    std::string cnpjFornecedor;
    std::string lote;
};

using VisitaDetalhe = std::function<void(const LinhaDetalhe&)>;

// Hands the detail rows of `CNPJLoja` and `EstacaoLocal` (RP_VENDAMP) to
// `visita` one at a time, in the order the load wrote them, without holding
// them in memory. With a material chosen (`MateriaPrima` other than "Todas as
// matérias primas") only that material's rows come, its name compared exactly
// as the consolidation compares it. Returns the number of rows handed over.
// Throws DatabaseError.
std::uint64_t lerDetalheConsumo(Connection& conexao, const ParamRelatorio& solicitacao,
                                const VisitaDetalhe& visita);

} // namespace zandoval
