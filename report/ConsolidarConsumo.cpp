#include "ConsolidarConsumo.h"

#include "Acompanhamento.h"
#include "BulkInsert.h"
#include "CarregarConsumo.h"
#include "ParamRelatorio.h"
#include "Retentativa.h"
#include "Transaction.h"

namespace zandoval {

namespace {

// One row per material of the store's and station's detail: the sum of its
// quantities and its first detail row (the first one written). A material is
// its name exactly as stored, trailing blanks included.
constexpr const char* kGrupos =
    "select d.NOMEINSUMO, d.PERIODO, d.CODIGOINSUMO, d.UNIDADEDEMEDIDA, g.TOTAL, g.LINHAS "
    "from (select min(CODIGOVENDA) as PRIMEIRO, sum(QDETOTAL) as TOTAL, count(*) as LINHAS "
    "      from RP_VENDAMP where CNPJ = cast(? as varchar(20)) and ESTLOCAL = cast(? as "
    "varchar(2)) "
    "      group by coalesce(NOMEINSUMO, ''), octet_length(coalesce(NOMEINSUMO, ''))) g "
    "join RP_VENDAMP d on d.CODIGOVENDA = g.PRIMEIRO "
    "order by coalesce(d.NOMEINSUMO, ''), octet_length(coalesce(d.NOMEINSUMO, ''))";

std::vector<GrupoDetalhe> lerGrupos(Transaction& t, const std::string& loja,
                                    const std::string& estacao)
{
    std::vector<GrupoDetalhe> grupos;
    for (const auto& g : t.query(kGrupos, {loja, estacao}).rows) {
        grupos.push_back({g[0].asString(), g[1], g[2], g[3], g[4].asDecimal(-6), g[5].asInt()});
    }
    return grupos;
}

} // namespace

std::vector<TotalConsumo> ConsolidarConsumo(const ParamRelatorio& p, Connection& reporting,
                                            Acompanhamento& acompanhamento,
                                            const std::vector<GrupoDetalhe>* daCarga)
{
    acompanhamento.mostrarTermometro("Consolidando o consumo", "Consolidando", 0);
    acompanhamento.processarEventos();
    struct Painel
    {
        Acompanhamento& a;
        ~Painel() { a.ocultarTermometro(); }
    } painel{acompanhamento};

    const std::string loja = p.cnpjNasTabelas();
    std::vector<TotalConsumo> totais;
    comRetentativa([&] {
        totais.clear();
        // One consolidation at a time: the table is emptied and numbered anew.
        Transaction t(reporting, {"RP_CONSMP"});
        noPasso("apagando RP_CONSMP", [&] { t.execute("Delete from RP_ConsMP"); });
        const std::vector<GrupoDetalhe> lidos =
            daCarga ? std::vector<GrupoDetalhe>{} : lerGrupos(t, loja, p.EstacaoLocal);
        const std::vector<GrupoDetalhe>& grupos = daCarga ? *daCarga : lidos;
        int detalhe = 0;
        for (const auto& g : grupos) {
            detalhe += static_cast<int>(g.linhas);
        }
        acompanhamento.mostrarTermometro("Consolidando o consumo", "Consolidando", detalhe);

        BulkInsert escrita(t, "RP_CONSMP",
                           {"CODIGOCONSMP", "CNPJ", "ESTLOCAL", "PERIODO", "CODIGOINSUMO",
                            "NOMEINSUMO", "UNIDADEDEMEDIDA", "QDETOTAL"});
        std::int64_t codigo = 0;
        int progresso = 0;
        for (const auto& g : grupos) {
            if (!p.incluiMateria(g.nome)) {
                acompanhamento.processarEventos();
                continue;
            }
            const std::string nome = ParamRelatorio::nomeNosTotais(g.nome);
            // Each detail row fits its column; their sum may not.
            const Decimal& total = g.total;
            if (!cabeNumeric15_6(total)) {
                throw ValorForaDaColuna(
                    "O consumo total da matéria prima \"" + nome + "\" (" + total.toString() +
                    ") passa do maior valor que o relatório grava (" + kMaiorNumeric15_6Texto +
                    "). A consolidação foi interrompida e nada foi gravado.");
            }
            progresso += static_cast<int>(g.linhas);
            acompanhamento.progresso(progresso, nome);
            noPasso("gravando RP_CONSMP", [&] {
                escrita.add({++codigo, loja, p.EstacaoLocal, g.periodo, g.codigoInsumo, nome,
                             g.unidade, total});
            });
            acompanhamento.processarEventos();
        }
        noPasso("gravando RP_CONSMP", [&] { escrita.flush(); });

        // The totals as the table holds them now, read inside the same transaction.
        const RowSet gravados =
            t.query("select CODIGOCONSMP, CNPJ, ESTLOCAL, PERIODO, CODIGOINSUMO, NOMEINSUMO, "
                    "UNIDADEDEMEDIDA, QDETOTAL from RP_CONSMP order by CODIGOCONSMP");
        for (const auto& r : gravados.rows) {
            TotalConsumo total;
            total.codigo = r[0].asInt();
            total.cnpj = r[1].asString();
            total.estacao = r[2].asString();
            total.periodo = r[3].asString();
            total.codigoInsumo = r[4].asString();
            total.nomeInsumo = r[5].asString();
            if (!r[6].isNull()) {
                total.unidade = r[6].asString();
            }
            total.qdeTotal = r[7].asDecimal(-6);
            totais.push_back(std::move(total));
        }
        noPasso("gravando RP_CONSMP", [&] { t.commit(); });
    });
    return totais;
}

} // namespace zandoval
