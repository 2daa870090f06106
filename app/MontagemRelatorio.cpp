#include "MontagemRelatorio.h"

#include "Acompanhamento.h"
#include "CarregarConsumo.h"
#include "ConfiguracoesPrograma.h"
#include "ConsolidarConsumo.h"
#include "DM.h"
#include "DM2.h"
#include "DetalheConsumo.h"
#include "FontesQt.h"
#include "FormatarCNPJ.h"

#include <QUrl>

namespace zandoval {

namespace {

// Where, on this workstation, a store's and station's detail rows start in a
// database: the first code of the last run that wrote them (CarregarConsumo's
// `inicioAnterior`), kept with the program's settings. Lost, or with its row
// gone or another store's or station's, it costs a read of the whole table,
// nothing else: the load checks that row first.
std::string chaveDoInicio(const std::string& banco, const std::string& loja,
                          const std::string& estacao)
{
    const QByteArray onde =
        QUrl::toPercentEncoding(QString::fromStdString(banco + "|" + loja + "|" + estacao));
    return "detalhe/" + onde.toStdString();
}

std::optional<std::int64_t> inicioGuardado(const std::string& chave)
{
    bool ok = false;
    const qlonglong inicio =
        configuracoesDoPrograma().value(QString::fromStdString(chave)).toLongLong(&ok);
    return ok && inicio > 0 ? std::optional<std::int64_t>(inicio) : std::nullopt;
}

void guardarInicio(const std::string& chave, std::optional<std::int64_t> inicio)
{
    QSettings configuracoes = configuracoesDoPrograma();
    if (inicio) {
        configuracoes.setValue(QString::fromStdString(chave), static_cast<qlonglong>(*inicio));
    } else {
        configuracoes.remove(QString::fromStdString(chave));
    }
}

} // namespace

ConexoesRelatorio::ConexoesRelatorio(const DM& dm, const DM2& dm2)
    : suite(dm.suite.settings())
    , reporting(dm2.reporting.settings())
    , workstation(dm2.workstation.settings())
{
}

FontesListagem fontesDaSolicitacao(const ParamRelatorio& solicitacao, const std::string& nomeLoja)
{
    FontesListagem fontes;
    fontes.loja = linhasDaLoja(nomeLoja, solicitacao);
    fontes.periodo = [periodo = PeriodoListagem{solicitacao.DataInicial, solicitacao.DataFinal}] {
        return periodo;
    };
    fontes.hoje = hojeLocal();
    return fontes;
}

MontagemRelatorio::MontagemRelatorio(ParamRelatorio solicitacao, ConexoesRelatorio& conexoes)
    : m_solicitacao(std::move(solicitacao))
    , m_conexoes(conexoes)
{
}

ResultadoRelatorio MontagemRelatorio::montar(Acompanhamento& acompanhamento)
{
    ResultadoRelatorio r;
    r.solicitacao = m_solicitacao;
    const std::optional<std::string> nomeLoja =
        nomeDaLoja(m_conexoes.suite, r.solicitacao.CNPJLoja);
    if (!nomeLoja) {
        r.recusa = ResultadoRelatorio::Recusa::loja;
        // A CNPJ that cannot be one is a typo to correct here, not a store to
        // have registered by the suite's support. The store DADOSGER holds
        // runs whatever its digits: the suite's data decides what a store is.
        const std::string& loja = r.solicitacao.CNPJLoja;
        acompanhamento.mensagem(!loja.empty() && !cnpjValido(loja) ? mensagemCnpjInvalido(loja)
                                                                   : mensagemLojaAusente(5, loja));
        return r;
    }
    // A request that would read no order replaces nothing: the month saved
    // before stays, and the run says why.
    const PedidosDaSolicitacao pedidos = pedidosDaSolicitacao(m_conexoes.suite, r.solicitacao);
    if (pedidos.tipo.empty()) {
        r.recusa = ResultadoRelatorio::Recusa::tipoPedido;
        acompanhamento.mensagem(mensagemTipoRecusado(r.solicitacao.TipoPedido, pedidos.tipos));
        return r;
    }
    r.solicitacao.TipoPedido = pedidos.tipo;
    if (pedidos.pedidos == 0) {
        r.recusa = ResultadoRelatorio::Recusa::semPedidos;
        acompanhamento.mensagem(mensagemSemPedidos(r.solicitacao, pedidos.lojaSemEstacoes));
        return r;
    }
    r.nomeLoja = *nomeLoja;
    pararSeCancelado(acompanhamento);
    if (aoAceitarLoja) {
        aoAceitarLoja();
    }
    guardarPeriodo(m_conexoes.workstation, {r.solicitacao.DataInicial, r.solicitacao.DataFinal});
    const std::string chave =
        chaveDoInicio(m_conexoes.reporting.settings().database, r.solicitacao.cnpjNasTabelas(),
                      r.solicitacao.EstacaoLocal);
    ConsumoDoPeriodo consumo;
    try {
        consumo = CarregarEConsolidar(r.solicitacao, m_conexoes.suite, m_conexoes.reporting,
                                      acompanhamento, inicioGuardado(chave), esperaMaxima);
    } catch (const NenhumPedido& e) {
        // The orders went between the count above and the load.
        r.recusa = ResultadoRelatorio::Recusa::semPedidos;
        acompanhamento.mensagem(e.what());
        return r;
    }
    guardarInicio(chave, consumo.carga.linhas > 0
                             ? std::optional<std::int64_t>(consumo.carga.codigos.primeiro)
                             : std::nullopt);
    r.carga = consumo.carga;
    r.totais = std::move(consumo.totais);
    const FontesListagem fontes = fontesDaSolicitacao(r.solicitacao, r.nomeLoja);
    r.emissao = fontes.hoje;
    r.gerarPaginas =
        [layout = r.solicitacao.layout, totais = r.totais, fontes,
         observacoes = textoRessalvas(r.carga.ressalvas)](const AoIniciarPagina& aoIniciarPagina) {
            MetricasQt metricas;
            return gerarListagem(layout, totais, fontes, metricas, aoIniciarPagina, observacoes);
        };
    r.lerDetalhe = [conexoes = &m_conexoes,
                    solicitacao = r.solicitacao](const VisitaDetalhe& visita) {
        lerDetalheConsumo(conexoes->reporting, solicitacao, visita);
    };
    r.lerEstoque = [conexoes = &m_conexoes](const std::vector<TotalConsumo>& totais) {
        return lerEstoque(conexoes->suite, totais);
    };
    return r;
}

void abrirConexoes(ConexoesRelatorio& conexoes)
{
    try {
        conexoes.suite.open();
        conexoes.reporting.open();
        conexoes.workstation.open();
    } catch (...) {
    }
}

} // namespace zandoval
