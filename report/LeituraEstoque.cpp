// The register read of the stock cover: one statement over COMPONEN.
#include "LeituraEstoque.h"

#include "NumerosEmTexto.h"
#include "RegrasQuantidade.h"
#include "Statement.h"
#include "Transaction.h"

#include <algorithm>
#include <set>

namespace zandoval {

namespace {

const char* const kCadastro =
    "select CODIGO, COMPONENTE, UNID, CONTROLADA, LISTA, QDEESTOQUE, ESTOQUECRITICO, "
    "ESTOQUEMAXIMO from COMPONEN order by CODIGO";

// QDEESTOQUE, ESTOQUECRITICO and ESTOQUEMAXIMO are DOUBLE PRECISION. They are
// taken to six decimal places (the places of the totals) through the value's
// shortest decimal form, as the quantities of the formulas are
// (regras::seisCasas): 0.1 g stays 0.1 g, not 0.1000000000000000055. NULL is
// no figure, never zero. A value beyond six places' range (1E15) is no figure
// either, and `m` keeps it for the note, so that one row of the register
// never stops the workbook.
std::optional<Decimal> quantidade(const Value& v, const char* nome, CadastroEstoque& m)
{
    if (v.isNull()) {
        return std::nullopt;
    }
    try {
        return regras::seisCasas(v.asDouble());
    } catch (const DecimalForaDoAlcance&) {
        // With the decimal comma, as every figure the user reads.
        std::string valor = formatarReal(v.asDouble());
        std::replace(valor.begin(), valor.end(), '.', ',');
        m.foraDoAlcance.push_back(std::string(nome) + " " + valor);
        return std::nullopt;
    }
}

} // namespace

EstoqueLido lerEstoque(Connection& suite, const std::vector<TotalConsumo>& totais)
{
    std::set<std::string> codigos, nomes;
    for (const auto& t : totais) {
        if (!t.codigoInsumo.empty()) {
            codigos.insert(t.codigoInsumo);
        }
        nomes.insert(t.nomeInsumo);
    }
    EstoqueLido lido;
    Transaction t(suite);
    Statement consulta(t, kCadastro);
    lido.lidoEm = agoraLocal();
    consulta.open(t);
    const ColumnNames& c = *consulta.columnNames();
    const std::size_t cCodigo = c.at("CODIGO"), cNome = c.at("COMPONENTE"), cUnidade = c.at("UNID"),
                      cControlada = c.at("CONTROLADA"), cLista = c.at("LISTA"),
                      cEstoque = c.at("QDEESTOQUE"), cCritico = c.at("ESTOQUECRITICO"),
                      cMaximo = c.at("ESTOQUEMAXIMO");
    while (consulta.fetch()) {
        const Row& r = consulta.row();
        CadastroEstoque m;
        m.codigo = r[cCodigo].asString();
        m.nome = r[cNome].asString();
        if (!codigos.count(m.codigo) && !nomes.count(m.nome)) {
            continue;
        }
        m.unidade = r[cUnidade].asString();
        m.controlada = r[cControlada].asString();
        m.lista = r[cLista].asString();
        m.estoque = quantidade(r[cEstoque], "estoque atual", m);
        m.estoqueForaDoAlcance = !m.foraDoAlcance.empty();
        m.critico = quantidade(r[cCritico], "estoque crítico", m);
        const std::size_t antesDoMaximo = m.foraDoAlcance.size();
        m.maximo = quantidade(r[cMaximo], "estoque máximo", m);
        m.maximoForaDoAlcance = m.foraDoAlcance.size() > antesDoMaximo;
        lido.materias.push_back(std::move(m));
    }
    consulta.close();
    t.commit();
    return lido;
}

} // namespace zandoval
