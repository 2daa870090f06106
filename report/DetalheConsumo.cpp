#include "DetalheConsumo.h"

#include "ColunasRelatorio.h"

#include "ParamRelatorio.h"
#include "Statement.h"
#include "Transaction.h"

namespace zandoval {

namespace {

const std::string kDetalhe =
    "select PEDIDO, FORMULA, DATAVENDA, NOMEINSUMO, QDEPORUNID, UNIDADEDEMEDIDA, UNIDFARMAC, "
    "QDEUNIDFARMAC, QDETOTAL, CNPJFORNECEDOR, NUMLOTE from RP_VENDAMP where CNPJ = " +
    colunas::texto(colunas::kLoja) + " and ESTLOCAL = " + colunas::texto(colunas::kEstacao) +
    " order by CODIGOVENDA";

std::optional<Decimal> decimal(const Value& v)
{
    if (v.isNull()) {
        return std::nullopt;
    }
    return v.asDecimal(-6);
}

} // namespace

std::uint64_t lerDetalheConsumo(Connection& conexao, const ParamRelatorio& param,
                                const VisitaDetalhe& visita)
{
    Transaction t(conexao);
    Statement consulta(t, kDetalhe);
    consulta.open(t, {param.cnpjNasTabelas(), param.EstacaoLocal});
    std::uint64_t n = 0;
    LinhaDetalhe linha;
    while (consulta.fetch()) {
        const Row& r = consulta.row();
        linha.materia = r[3].asString();
        if (!param.incluiMateria(linha.materia)) {
            continue;
        }
        linha.pedido = r[0].asString();
        linha.formula = r[1].isNull() ? std::nullopt : std::optional(r[1].asInt());
        linha.data = r[2].asDate();
        linha.qdePorUnidade = decimal(r[4]);
        linha.unidade = r[5].asString();
        linha.unidadeFarmaceutica = r[6].asString();
        linha.qdeUnidadesFarmaceuticas = decimal(r[7]);
        linha.qdeTotal = decimal(r[8]);
        linha.cnpjFornecedor = r[9].asString();
        linha.lote = r[10].asString();
        visita(linha);
        ++n;
    }
    consulta.close();
    t.commit();
    return n;
}

} // namespace zandoval
