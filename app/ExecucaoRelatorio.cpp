#include "ExecucaoRelatorio.h"

#include "ColumnLists.h"
#include "DM.h"
#include "DM2.h"
#include "FontesQt.h"
#include "Statement.h"
#include "Transaction.h"

namespace zandoval {

void gravarPeriodo(DM2& dm2, const ParamRelatorio& pedido)
{
    DataSet& periodo = dm2.Periodo;
    if (!periodo.editing()) {
        periodo.close();
        periodo.open();
        periodo.edit(); // a new row when the table has none
    }
    periodo.setField("DATAINICIAL", pedido.DataInicial ? Value(*pedido.DataInicial) : Value());
    periodo.setField("DATAFINAL", pedido.DataFinal ? Value(*pedido.DataFinal) : Value());
    periodo.post();
    periodo.close();
}

FontesListagem fontesDoPedido(const ParamRelatorio& pedido)
{
    FontesListagem fontes;
    fontes.periodo = [de = pedido.DataInicial,
                      ate = pedido.DataFinal]() -> std::optional<std::pair<Date, Date>> {
        if (!de || !ate) {
            return std::nullopt;
        }
        return std::make_pair(*de, *ate);
    };
    fontes.hoje = hojeLocal();
    return fontes;
}

ResultadoRelatorio executarRelatorio(const ParamRelatorio& pedido, DM& dm, DM2& dm2,
                                     Acompanhamento& acompanhamento)
{
    ResultadoRelatorio r;
    r.pedido = pedido;
    r.carga = CarregarConsumo(r.pedido, dm.suite, dm2.reporting, acompanhamento);
    if (!r.concluido()) {
        return r;
    }
    r.totais = ConsolidarConsumo(r.pedido, dm2.reporting, acompanhamento);
    r.gerarPaginas = [layout = r.pedido.layout, totais = r.totais,
                      fontes = fontesDoPedido(r.pedido)](const std::function<void(int)>& folha) {
        MetricasQt metricas;
        return gerarListagem(layout, totais, fontes, metricas, folha);
    };
    r.documento = r.gerarPaginas({});
    r.lerDetalhe = [&reporting = dm2.reporting, loja = r.pedido.CNPJLoja,
                    estacao = r.pedido.EstacaoLocal](const ResultadoRelatorio::LeitorLinha& linha) {
        Transaction t(reporting);
        Statement detalhe(t, std::string("select ") + colunas::kRpVendaMP +
                                 " from RP_VENDAMP where CNPJ = cast(? as varchar(20)) and "
                                 "ESTLOCAL = cast(? as varchar(2)) order by CODIGOVENDA");
        detalhe.open(t, {loja, estacao});
        while (detalhe.fetch()) {
            linha(*detalhe.columnNames(), detalhe.row());
        }
        t.commit();
    };
    return r;
}

} // namespace zandoval
