#include "ConsolidarConsumo.h"

#include "TamanhosColunas.h"

#include "Acompanhamento.h"
#include "BulkInsert.h"
#include "CarregarConsumo.h"
#include "ComparacaoTexto.h"
#include "ParamRelatorio.h"
#include "Retentativa.h"
#include "Transaction.h"
#include "Unidades.h"

#include <algorithm>
#include <tuple>

namespace zandoval {

namespace {

// One row per material and unit of the store's and station's detail: the sum
// of its quantities and its first detail row (the first one written). A
// material is its name exactly as stored, trailing blanks included, and so is
// a unit; a row without a unit (NULL or empty) is a group of its own. The order
// is the dictionary's, worked out here (see ordenar).
//
// The groups are read back from the detail rows the load wrote in the same,
// still uncommitted, transaction. The earlier load's deleted rows are not
// cleaned up during this read: they belong to this transaction until it
// commits.
std::string consultaGrupos(bool faixa)
{
    return std::string(
               "select d.NOMEINSUMO, d.PERIODO, d.CODIGOINSUMO, d.UNIDADEDEMEDIDA, g.TOTAL, "
               "g.LINHAS "
               "from (select min(CODIGOVENDA) as PRIMEIRO, sum(QDETOTAL) as TOTAL, count(*) as "
               "LINHAS "
               "      from RP_VENDAMP where CNPJ = ") +
           tamanhos::texto(tamanhos::kLoja) +
           " and ESTLOCAL = " + tamanhos::texto(tamanhos::kEstacao) + " " +
           (faixa ? "and CODIGOVENDA between ? and ? " : "") +
           "      group by coalesce(NOMEINSUMO, ''), octet_length(coalesce(NOMEINSUMO, '')), "
           "      coalesce(UNIDADEDEMEDIDA, ''), octet_length(coalesce(UNIDADEDEMEDIDA, ''))) g "
           "join RP_VENDAMP d on d.CODIGOVENDA = g.PRIMEIRO";
}

// RP_CONSMP's columns, as the consolidation writes them and reads them back.
const std::vector<std::string> kColunasTotais = {"CODIGOCONSMP",    "CNPJ",         "ESTLOCAL",
                                                 "PERIODO",         "CODIGOINSUMO", "NOMEINSUMO",
                                                 "UNIDADEDEMEDIDA", "QDETOTAL"};

// The totals' order, whatever the workstation's regional settings: the
// materials as a Portuguese dictionary orders them (names that differ only in
// their bytes, one after the other by those), and a material's units the same
// way, the total without a unit last.
void ordenar(RowSet& grupos)
{
    const std::size_t gNome = grupos.column("NOMEINSUMO");
    const std::size_t gUnidade = grupos.column("UNIDADEDEMEDIDA");
    struct Chave
    {
        std::string nome;
        std::string bytesNome;
        bool semUnidade;
        std::string unidade;
        std::string bytesUnidade;
        bool operator<(const Chave& o) const
        {
            return std::tie(nome, bytesNome, semUnidade, unidade, bytesUnidade) <
                   std::tie(o.nome, o.bytesNome, o.semUnidade, o.unidade, o.bytesUnidade);
        }
    };
    std::vector<std::pair<Chave, Row>> ordem;
    ordem.reserve(grupos.rows.size());
    for (auto& g : grupos.rows) {
        const std::string nome = g[gNome].asString();
        const std::string unidade = g[gUnidade].asString();
        Chave chave{chaveDicionario(nome), nome, unidade.empty(), chaveDicionario(unidade),
                    unidade};
        ordem.emplace_back(std::move(chave), std::move(g));
    }
    std::sort(ordem.begin(), ordem.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        grupos.rows[i] = std::move(ordem[i].second);
    }
}

// The consolidation's work in the caller's transaction, which holds RP_CONSMP
// reserved; it commits nothing.
std::vector<TotalConsumo> consolidarNaTransacao(Transaction& t, const ParamRelatorio& solicitacao,
                                                Acompanhamento& acompanhamento,
                                                std::optional<FaixaCodigos> faixa)
{
    acompanhamento.mostrarProgresso("Consolidando o consumo", "Consolidando", 0);
    struct Painel
    {
        Acompanhamento& a;
        ~Painel() { a.ocultarProgresso(); }
    } painel{acompanhamento};

    const std::string loja = solicitacao.cnpjNasTabelas();
    noPasso("apagando RP_CONSMP", [&] { t.execute("Delete from RP_ConsMP"); });
    std::vector<Value> filtro = {loja, solicitacao.EstacaoLocal};
    if (faixa) {
        filtro.insert(filtro.end(), {faixa->primeiro, faixa->ultimo});
    }
    RowSet grupos = t.query(consultaGrupos(faixa.has_value()), filtro);
    ordenar(grupos);
    const std::size_t gNome = grupos.column("NOMEINSUMO"), gPeriodo = grupos.column("PERIODO"),
                      gCodigo = grupos.column("CODIGOINSUMO"),
                      gUnidade = grupos.column("UNIDADEDEMEDIDA"), gTotal = grupos.column("TOTAL"),
                      gLinhas = grupos.column("LINHAS");
    int detalhe = 0;
    for (const auto& g : grupos.rows) {
        detalhe += static_cast<int>(g[gLinhas].asInt());
    }
    acompanhamento.mostrarProgresso("Consolidando o consumo", "Consolidando", detalhe);

    BulkInsert escrita(t, "RP_CONSMP", kColunasTotais);
    std::int64_t codigo = 0;
    // The totals the table cannot hold, each with the number of totals written before it.
    std::vector<std::pair<std::size_t, TotalConsumo>> foraDaTabela;
    int progresso = 0;
    for (const auto& g : grupos.rows) {
        pararSeCancelado(acompanhamento);
        const std::string detalheNome = g[gNome].asString();
        if (!solicitacao.incluiMateria(detalheNome)) {
            continue;
        }
        // Lines without a unit are added to no total (the load's account names
        // them), but they are gone through all the same.
        if (g[gUnidade].asString().empty()) {
            progresso += static_cast<int>(g[gLinhas].asInt());
            continue;
        }
        const std::string nome = ParamRelatorio::nomeNosTotais(detalheNome);
        // Each detail row fits its column; their sum may not. A billion grams,
        // millilitres or units is a mistyped quantity somewhere in the month,
        // and stops the consolidation; a billion international units is a
        // busy month's vitamins: that total is the report's all the same, but
        // RP_CONSMP cannot hold it, and the account says so.
        const Decimal total = g[gTotal].asDecimal(-6);
        if (!cabeNumeric15_6(total)) {
            const std::string unidade = unidadeComparada(g[gUnidade].asString());
            if (unidadeMedida(unidade) != nullptr || unidade == "UN") {
                throw ValorForaDaColuna(
                    tamanhos::passaDoMaiorValor("O consumo total da matéria prima \"" + nome +
                                                "\" (" + total.toString() + ")") +
                    "A consolidação foi interrompida e nada foi gravado.");
            }
            foraDaTabela.push_back(
                {static_cast<std::size_t>(codigo),
                 TotalConsumo{0, loja, solicitacao.EstacaoLocal, g[gPeriodo].asString(),
                              g[gCodigo].asString(), nome, g[gUnidade].asString(), total}});
            progresso += static_cast<int>(g[gLinhas].asInt());
            acompanhamento.avancarProgresso(progresso, nome);
            continue;
        }
        progresso += static_cast<int>(g[gLinhas].asInt());
        acompanhamento.avancarProgresso(progresso, nome);
        noPasso("gravando RP_CONSMP", [&] {
            escrita.add({++codigo, loja, solicitacao.EstacaoLocal, g[gPeriodo], g[gCodigo], nome,
                         g[gUnidade], total});
        });
    }
    noPasso("gravando RP_CONSMP", [&] { escrita.flush(); });

    // The totals as the table holds them now, read inside the same transaction.
    std::vector<TotalConsumo> totais;
    std::string colunas;
    for (const auto& c : kColunasTotais) {
        colunas += (colunas.empty() ? "" : ", ") + c;
    }
    const RowSet lidos =
        t.query("select " + colunas + " from RP_CONSMP order by " + kColunasTotais.front());
    const std::size_t cCodigo = lidos.column("CODIGOCONSMP"), cCnpj = lidos.column("CNPJ"),
                      cEstacao = lidos.column("ESTLOCAL"), cPeriodo = lidos.column("PERIODO"),
                      cInsumo = lidos.column("CODIGOINSUMO"), cNome = lidos.column("NOMEINSUMO"),
                      cUnidade = lidos.column("UNIDADEDEMEDIDA"), cTotal = lidos.column("QDETOTAL");
    for (const auto& r : lidos.rows) {
        TotalConsumo total;
        total.codigo = r[cCodigo].asInt();
        total.cnpj = r[cCnpj].asString();
        total.estacao = r[cEstacao].asString();
        total.periodo = r[cPeriodo].asString();
        total.codigoInsumo = r[cInsumo].asString();
        total.nomeInsumo = r[cNome].asString();
        if (!r[cUnidade].isNull()) {
            total.unidade = r[cUnidade].asString();
        }
        total.qdeTotal = r[cTotal].asDecimal(-6);
        totais.push_back(std::move(total));
    }
    for (std::size_t i = 0; i < foraDaTabela.size(); ++i) {
        const auto onde = std::min(foraDaTabela[i].first + i, totais.size());
        totais.insert(totais.begin() + static_cast<std::ptrdiff_t>(onde),
                      std::move(foraDaTabela[i].second));
    }
    return totais;
}

} // namespace

std::vector<TotalConsumo> ConsolidarConsumo(const ParamRelatorio& solicitacao,
                                            Connection& reporting, Acompanhamento& acompanhamento,
                                            std::optional<FaixaCodigos> faixa)
{
    std::vector<TotalConsumo> totais;
    comRetentativa([&] {
        // One consolidation at a time: the table is emptied and numbered anew.
        Transaction t(reporting, {"RP_CONSMP"});
        totais = consolidarNaTransacao(t, solicitacao, acompanhamento, faixa);
        noPasso("gravando RP_CONSMP", [&] { t.commit(); });
    });
    return totais;
}

ConsumoDoPeriodo CarregarEConsolidar(const ParamRelatorio& solicitacao, Connection& suite,
                                     Connection& reporting, Acompanhamento& acompanhamento,
                                     std::optional<std::int64_t> inicioAnterior, int esperaMaxima)
{
    ConsumoDoPeriodo r;
    const int tentativas = naEscrita(
        suite, reporting, {"RP_VENDAMP", "RP_CONSMP"}, acompanhamento,
        [&](Transaction& leitura, Transaction& escrita) {
            r.carga =
                carregarNaTransacao(solicitacao, leitura, escrita, acompanhamento, inicioAnterior);
            r.totais = consolidarNaTransacao(escrita, solicitacao, acompanhamento, r.carga.codigos);
        },
        esperaMaxima);
    r.carga.tentativas = tentativas;
    for (const auto& t : r.totais) {
        if (t.codigo == 0) {
            r.carga.ressalvas.totaisForaDaTabela.push_back(
                {t.nomeInsumo, t.unidade.value_or(""), t.qdeTotal.toString()});
        }
    }
    return r;
}

void recolherLinhasSubstituidas(Connection& conexao, const FaixaCodigos& apagadas)
{
    if (apagadas.primeiro <= apagadas.ultimo) {
        queryDirect(conexao, "select count(*) from RP_VENDAMP where CODIGOVENDA between ? and ?",
                    {apagadas.primeiro, apagadas.ultimo});
    }
    queryDirect(conexao, "select count(*) from RP_CONSMP");
}

} // namespace zandoval
