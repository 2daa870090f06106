/*
 * Streams one store's and station's RP_VENDAMP rows to a caller's callback without holding them in
 * memory. A single transaction opens a cursor over the detail query and fetches row by row. Each
 * row passing the material filter is turned into a reused LinhaDetalhe and handed over. The cursor
 * is closed and the transaction committed once every row has been read.
 */
#include "DetalheConsumo.h"

#include "TamanhosColunas.h"

#include "ParamRelatorio.h"
#include "Statement.h"
#include "Transaction.h"

namespace zandoval {

namespace {

// Ordering by CODIGOVENDA hands the rows over in the order the load wrote them.
const std::string kDetalhe =
    "select PEDIDO, FORMULA, DATAVENDA, NOMEINSUMO, QDEPORUNID, UNIDADEDEMEDIDA, UNIDFARMAC, "
    "QDEUNIDFARMAC, QDETOTAL, CNPJFORNECEDOR, NUMLOTE from RP_VENDAMP where CNPJ = " +
    tamanhos::texto(tamanhos::kLoja) + " and ESTLOCAL = " + tamanhos::texto(tamanhos::kEstacao) +
    " order by CODIGOVENDA";

// A NULL quantity stays absent rather than becoming zero; other quantities are read with six
// decimal places.
std::optional<Decimal> decimal(const Value& v)
{
    if (v.isNull()) {
        return std::nullopt;
    }
    return v.asDecimal(-6);
}

} // namespace

std::uint64_t lerDetalheConsumo(Connection& conexao, const ParamRelatorio& solicitacao,
                                const VisitaDetalhe& visita)
{
    Transaction t(conexao);
    Statement consulta(t, kDetalhe);
    consulta.open(t, {solicitacao.cnpjNasTabelas(), solicitacao.EstacaoLocal});
    const ColumnNames& c = *consulta.columnNames();
    const std::size_t cPedido = c.at("PEDIDO"), cFormula = c.at("FORMULA"),
                      cData = c.at("DATAVENDA"), cMateria = c.at("NOMEINSUMO"),
                      cPorUnidade = c.at("QDEPORUNID"), cUnidade = c.at("UNIDADEDEMEDIDA"),
                      cUnidadeFarmaceutica = c.at("UNIDFARMAC"),
                      cUnidadesFarmaceuticas = c.at("QDEUNIDFARMAC"), cTotal = c.at("QDETOTAL"),
                      cFornecedor = c.at("CNPJFORNECEDOR"), cLote = c.at("NUMLOTE");
    std::uint64_t n = 0;
    // The same LinhaDetalhe is reused for every row; all eleven fields are reassigned before each
    // visit, so nothing carries over from the previous row.
    LinhaDetalhe linha;
    while (consulta.fetch()) {
        const Row& r = consulta.row();
        linha.materia = r[cMateria].asString();
        // The material filter runs here rather than in the query, so other materials' rows are
        // fetched and skipped; they are not counted in n.
        if (!solicitacao.incluiMateria(linha.materia)) {
            continue;
        }
        linha.pedido = r[cPedido].asString();
        linha.formula = r[cFormula].isNull() ? std::nullopt : std::optional(r[cFormula].asInt());
        linha.data = r[cData].asDate();
        linha.qdePorUnidade = decimal(r[cPorUnidade]);
        linha.unidade = r[cUnidade].asString();
        linha.unidadeFarmaceutica = r[cUnidadeFarmaceutica].asString();
        linha.qdeUnidadesFarmaceuticas = decimal(r[cUnidadesFarmaceuticas]);
        linha.qdeTotal = decimal(r[cTotal]);
        linha.cnpjFornecedor = r[cFornecedor].asString();
        linha.lote = r[cLote].asString();
        visita(linha);
        ++n;
    }
    consulta.close();
    t.commit();
    return n;
}

} // namespace zandoval
