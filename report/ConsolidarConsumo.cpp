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
//
// Reading the load's rows back also keeps the next load fast. Measured at
// 20,000 orders with reports asked one after another: with the totals summed
// by the load and no read of the detail here, each load took 6 to 9 s,
// against 3.8 s for the load and 0.75 s for this consolidation; a count over
// the load's codes (0.17 s) in place of this read was not enough. During this
// read the server works on a second thread as well (its CPU time is about 1.5
// times the read's duration): the likely cause is the server's cleanup of the
// rows the load deleted, which otherwise falls to the next load's delete.
std::string consultaGrupos(bool faixa)
{
    return std::string(
               "select d.NOMEINSUMO, d.PERIODO, d.CODIGOINSUMO, d.UNIDADEDEMEDIDA, g.TOTAL, "
               "g.LINHAS "
               "from (select min(CODIGOVENDA) as PRIMEIRO, sum(QDETOTAL) as TOTAL, count(*) as "
               "LINHAS "
               "      from RP_VENDAMP where CNPJ = cast(? as varchar(20)) and ESTLOCAL = cast(? as "
               "varchar(2)) ") +
           (faixa ? "and CODIGOVENDA between ? and ? " : "") +
           "      group by coalesce(NOMEINSUMO, ''), octet_length(coalesce(NOMEINSUMO, ''))) g "
           "join RP_VENDAMP d on d.CODIGOVENDA = g.PRIMEIRO "
           "order by coalesce(d.NOMEINSUMO, ''), octet_length(coalesce(d.NOMEINSUMO, ''))";
}

} // namespace

std::vector<TotalConsumo> ConsolidarConsumo(const ParamRelatorio& p, Connection& reporting,
                                            Acompanhamento& acompanhamento,
                                            std::optional<FaixaCodigos> faixa)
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
        std::vector<Value> filtro = {loja, p.EstacaoLocal};
        if (faixa) {
            filtro.insert(filtro.end(), {faixa->primeiro, faixa->ultimo});
        }
        const RowSet grupos = t.query(consultaGrupos(faixa.has_value()), filtro);
        int detalhe = 0;
        for (const auto& g : grupos.rows) {
            detalhe += static_cast<int>(g[5].asInt());
        }
        acompanhamento.mostrarTermometro("Consolidando o consumo", "Consolidando", detalhe);

        BulkInsert escrita(t, "RP_CONSMP",
                           {"CODIGOCONSMP", "CNPJ", "ESTLOCAL", "PERIODO", "CODIGOINSUMO",
                            "NOMEINSUMO", "UNIDADEDEMEDIDA", "QDETOTAL"});
        std::int64_t codigo = 0;
        int progresso = 0;
        for (const auto& g : grupos.rows) {
            const std::string detalheNome = g[0].asString();
            if (!p.incluiMateria(detalheNome)) {
                acompanhamento.processarEventos();
                continue;
            }
            const std::string nome = ParamRelatorio::nomeNosTotais(detalheNome);
            // Each detail row fits its column; their sum may not.
            const Decimal total = g[4].asDecimal(-6);
            if (!cabeNumeric15_6(total)) {
                throw ValorForaDaColuna(
                    "O consumo total da matéria prima \"" + nome + "\" (" + total.toString() +
                    ") passa do maior valor que o relatório grava (" + kMaiorNumeric15_6Texto +
                    "). A consolidação foi interrompida e nada foi gravado.");
            }
            progresso += static_cast<int>(g[5].asInt());
            acompanhamento.progresso(progresso, nome);
            noPasso("gravando RP_CONSMP", [&] {
                escrita.add({++codigo, loja, p.EstacaoLocal, g[1], g[2], nome, g[3], total});
            });
            acompanhamento.processarEventos();
        }
        noPasso("gravando RP_CONSMP", [&] { escrita.flush(); });

        // The totals as the table holds them now, read inside the same transaction.
        const RowSet lidos =
            t.query("select CODIGOCONSMP, CNPJ, ESTLOCAL, PERIODO, CODIGOINSUMO, NOMEINSUMO, "
                    "UNIDADEDEMEDIDA, QDETOTAL from RP_CONSMP order by CODIGOCONSMP");
        for (const auto& r : lidos.rows) {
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
