/*
 * Runs one consumption report. The request's orders are loaded and consolidated. When the run is
 * concluded, the result also gets the totals, today's date and two closures for the output step:
 * one generates the listing from copies of the layout, totals and sources, the other reads a
 * visit's detail.
 */
#include "ExecucaoRelatorio.h"

#include "DM.h"
#include "DM2.h"
#include "DetalheConsumo.h"
#include "FontesQt.h"

namespace zandoval {

void gravarPeriodo(DM2& dm2, const ParamRelatorio& pedido)
{
    dm2.guardarPeriodo({pedido.DataInicial, pedido.DataFinal});
}

FontesListagem fontesDoPedido(const ParamRelatorio& pedido)
{
    FontesListagem fontes;
    fontes.periodo = [periodo = PeriodoListagem{pedido.DataInicial, pedido.DataFinal}] {
        return periodo;
    };
    fontes.hoje = hojeLocal();
    return fontes;
}

ResultadoRelatorio executarRelatorio(const ParamRelatorio& pedido, DM& dm, DM2& dm2,
                                     Acompanhamento& acompanhamento)
{
    ResultadoRelatorio r;
    r.pedido = pedido;
    ConsumoDoPeriodo consumo =
        CarregarEConsolidar(r.pedido, dm.suite, dm2.reporting, acompanhamento);
    r.carga = consumo.carga;
    // A result that is not concluido() returns with only the request and the load. Its totals,
    // issue date and both closures stay unset.
    if (!r.concluido()) {
        return r;
    }
    r.totais = std::move(consumo.totais);
    const FontesListagem fontes = fontesDoPedido(r.pedido);
    r.emissao = fontes.hoje;
    r.gerarPaginas = [layout = r.pedido.layout, totais = r.totais,
                      fontes](const std::function<void(int)>& folha) {
        MetricasQt metricas;
        return gerarListagem(layout, totais, fontes, metricas, folha);
    };
    // The reporting connection is captured by reference, so dm2 must outlive every call to
    // lerDetalhe.
    r.lerDetalhe = [&reporting = dm2.reporting, pedido = r.pedido](const VisitaDetalhe& visita) {
        lerDetalheConsumo(reporting, pedido, visita);
    };
    return r;
}

} // namespace zandoval
