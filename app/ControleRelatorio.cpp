#include "ControleRelatorio.h"

#include "Acompanhamento.h"
#include "ConsolidarConsumo.h"
#include "DM.h"

#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <utility>

namespace zandoval {

namespace {

QString q(const std::string& texto)
{
    return QString::fromStdString(texto);
}

} // namespace

// What the run shows, called on the run's thread and sent as the controller's
// signals. The gauge's advances go at most every 100 ms: a month has
// thousands of orders, and painting each would only keep the window busy. The
// last position held back goes before the panel changes, so a phase ends with
// its gauge where it stopped. A message is kept for the run's end.
class ControleRelatorio::SinaisDaExecucao : public Acompanhamento
{
public:
    explicit SinaisDaExecucao(ControleRelatorio& controle)
        : m_controle(controle)
    {
    }

    void mensagem(const std::string& texto) override { mensagens.push_back(texto); }
    void mostrarProgresso(const std::string& titulo, const std::string& rotulo, int maximo) override
    {
        enviarPendente();
        emit m_controle.progressoMostrado(q(titulo), q(rotulo), maximo);
    }
    void avancarProgresso(int posicao, const std::string& rotulo) override
    {
        m_pendente = Posicao{posicao, rotulo};
        if (std::chrono::steady_clock::now() - m_ultimoEnvio >= kIntervalo) {
            enviarPendente();
        }
    }
    void ocultarProgresso() override
    {
        enviarPendente();
        emit m_controle.progressoOculto();
    }
    void mostrarSalvando(bool visivel) override
    {
        enviarPendente();
        emit m_controle.salvandoMostrado(visivel);
    }
    void aguardando(int segundos, int limite) override
    {
        emit m_controle.aguardandoTabelas(segundos, limite);
    }
    bool cancelado() const override { return m_controle.m_cancelar.load(); }

    std::vector<std::string> mensagens;

private:
    static constexpr std::chrono::milliseconds kIntervalo{100};

    struct Posicao
    {
        int posicao;
        std::string rotulo;
    };

    void enviarPendente()
    {
        if (!m_pendente) {
            return;
        }
        emit m_controle.progressoAvancado(m_pendente->posicao, q(m_pendente->rotulo));
        m_pendente.reset();
        m_ultimoEnvio = std::chrono::steady_clock::now();
    }

    ControleRelatorio& m_controle;
    std::optional<Posicao> m_pendente;
    std::chrono::steady_clock::time_point m_ultimoEnvio;
};

ControleRelatorio::ControleRelatorio(const DM& dm, const DM2& dm2, QObject* pai)
    : QObject(pai)
    , m_conexoes(std::make_unique<ConexoesRelatorio>(dm, dm2))
    , m_conexaoDeLimpeza(dm.suite.settings())
{
    // A run and the connections' opening, which the run may wait for.
    m_pool.setMaxThreadCount(2);
    m_filaDeLimpeza.setMaxThreadCount(1);
    connect(&m_observador, &QFutureWatcher<FimDaExecucao>::finished, this,
            &ControleRelatorio::aoTerminar);
}

ControleRelatorio::~ControleRelatorio()
{
    // Nothing of that work waits for this thread: the run's signals are
    // queued, and its message is kept for its end; a wait of the run for the
    // report's tables ends within its limit. A run that ends now is cleaned
    // up after all. (A run's end, once taken, leaves its future
    // reset: never to be waited for again.)
    m_observador.disconnect(this);
    if (m_emAndamento && !m_terminou) {
        m_observador.waitForFinished();
        receberFim();
    }
    m_filaDeLimpeza.waitForDone();
    m_pool.waitForDone(); // the opening too
}

void ControleRelatorio::abrirConexoes()
{
    if (m_conexoesAbertas) {
        return;
    }
    m_conexoesAbertas = true;
    m_abertura = QtConcurrent::run(&m_pool, [conexoes = std::move(m_conexoes)]() mutable {
        zandoval::abrirConexoes(*conexoes);
        return std::move(conexoes);
    });
    // (a failure here is the clean-up's to meet again, and drop)
    naConexaoDeLimpeza([](Connection& conexao) { conexao.open(); });
}

bool ControleRelatorio::iniciar(ParamRelatorio solicitacao,
                                std::unique_ptr<DestinoRelatorio> destino,
                                AoAceitarLoja aoAceitarLoja)
{
    if (!comecar(std::move(solicitacao), std::move(aoAceitarLoja))) {
        return false;
    }
    m_destino = std::move(destino);
    m_destinoDefinido = true;
    return true;
}

bool ControleRelatorio::iniciarComDestinoAEscolher(ParamRelatorio solicitacao)
{
    return comecar(std::move(solicitacao), {});
}

bool ControleRelatorio::comecar(ParamRelatorio solicitacao, AoAceitarLoja aoAceitarLoja)
{
    if (m_emAndamento) {
        return false;
    }
    m_emAndamento = true;
    m_terminou = false;
    m_entregou = false;
    m_acabou = false;
    m_destino.reset();
    m_destinoDefinido = false;
    m_conexoesAbertas = true; // the run opens what is still closed
    m_desfecho = {};
    m_cancelar = false;
    // The connections are the controller's, or still their opening's, which
    // the run waits for; never the clean-up's, which has a connection of its
    // own. The run takes them, and hands them back with its end, whatever
    // happened to it.
    Q_ASSERT(m_conexoes || m_abertura.isValid());
    QFuture<std::unique_ptr<ConexoesRelatorio>> conexoes =
        m_conexoes ? QtFuture::makeReadyFuture(std::move(m_conexoes)) : m_abertura;
    m_abertura = {};
    m_observador.setFuture(
        QtConcurrent::run(&m_pool, [this, conexoes, solicitacao = std::move(solicitacao),
                                    aoAceitarLoja = std::move(aoAceitarLoja),
                                    esperaMaxima = m_esperaMaxima]() mutable {
            FimDaExecucao fim;
            fim.conexoes = conexoes.takeResult();
            DesfechoRelatorio& d = fim.desfecho;
            SinaisDaExecucao sinais(*this);
            try {
                MontagemRelatorio montagem(std::move(solicitacao), *fim.conexoes);
                montagem.esperaMaxima = esperaMaxima;
                montagem.aoAceitarLoja = [this, &aoAceitarLoja, &fim,
                                          loja = q(montagem.solicitacao().CNPJLoja)] {
                    if (aoAceitarLoja) {
                        aoAceitarLoja(*fim.conexoes);
                    }
                    emit lojaAceita(loja);
                };
                d.resultado = montagem.montar(sinais);
            } catch (...) {
                d.falha = std::current_exception();
            }
            d.mensagens = std::move(sinais.mensagens);
            return fim;
        }));
    return true;
}

void ControleRelatorio::receberFim()
{
    FimDaExecucao fim = m_observador.future().takeResult();
    m_conexoes = std::move(fim.conexoes);
    m_desfecho = std::move(fim.desfecho);
    // The rows the run replaced, cleaned up now, while the output step goes
    // on: where nobody waits, also when the output is cancelled or the
    // program ends right after (the controller waits for it, at its
    // destruction).
    limparApos(m_desfecho);
}

void ControleRelatorio::limparApos(const DesfechoRelatorio& desfecho)
{
    if (!desfecho.temFiguras()) {
        return; // nothing was replaced
    }
    naConexaoDeLimpeza([apagadas = desfecho.resultado->carga.apagadas](Connection& conexao) {
        recolherLinhasSubstituidas(conexao, apagadas);
    });
}

void ControleRelatorio::naConexaoDeLimpeza(std::function<void(Connection&)> passo)
{
    // A step that fails is dropped: the report is complete, and a server that
    // stopped answering is reported by the next run.
    m_filaDeLimpeza.start([this, passo = std::move(passo)] {
        try {
            passo(m_conexaoDeLimpeza);
        } catch (...) {
        }
    });
}

void ControleRelatorio::aoTerminar()
{
    m_terminou = true;
    receberFim();
    entregarSePronto();
}

void ControleRelatorio::definirDestino(std::unique_ptr<DestinoRelatorio> destino)
{
    if (!m_emAndamento || m_entregou) {
        return;
    }
    m_destino = std::move(destino);
    m_destinoDefinido = true;
    if (m_terminou) {
        entregarSePronto();
    }
}

void ControleRelatorio::entregarSePronto()
{
    const bool haFiguras = m_desfecho.temFiguras();
    if (m_entregou || (haFiguras && !m_destinoDefinido)) {
        return;
    }
    m_entregou = true;
    if (haFiguras && m_destino) {
        try {
            m_destino->entregar(*m_desfecho.resultado);
        } catch (...) {
            m_desfecho.falhaNaEntrega = std::current_exception();
        }
    }
    m_acabou = true;
    emit terminado();
}

void ControleRelatorio::cancelar()
{
    if (m_emAndamento && !m_terminou) {
        m_cancelar = true;
    }
}

bool DesfechoRelatorio::cancelado() const
{
    if (!falha) {
        return false;
    }
    try {
        std::rethrow_exception(falha);
    } catch (const ExecucaoCancelada&) {
        return true;
    } catch (...) {
        return false;
    }
}

void ControleRelatorio::liberar()
{
    if (m_emAndamento && !m_acabou) {
        return; // the run, or its output step, is still under way
    }
    m_desfecho = {};
    m_destino.reset();
    m_destinoDefinido = false;
    m_emAndamento = false;
}

} // namespace zandoval
