#include "ControleRelatorio.h"

#include "Acompanhamento.h"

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
class ControleRelatorio::Acompanhamento : public zandoval::Acompanhamento
{
public:
    explicit Acompanhamento(ControleRelatorio& controle)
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
{
    // A run and the work on its connections, never more: neither waits for a
    // thread that the other holds.
    m_pool.setMaxThreadCount(2);
    connect(&m_execucao, &QFutureWatcher<DesfechoRelatorio>::finished, this,
            &ControleRelatorio::aoTerminar);
}

ControleRelatorio::~ControleRelatorio()
{
    // Nothing of that work waits for this thread: the run's signals are
    // queued, and its message is kept for its end.
    m_execucao.disconnect(this);
    m_execucao.waitForFinished();
    m_tarefa.waitForFinished();
    m_pool.waitForDone();
}

void ControleRelatorio::naSequencia(std::function<void(ConexoesRelatorio&)> trabalho)
{
    m_tarefa = QtConcurrent::run(&m_pool, [antes = m_tarefa, conexoes = m_conexoes.get(),
                                           trabalho = std::move(trabalho)]() mutable {
        antes.waitForFinished();
        trabalho(*conexoes);
    });
}

void ControleRelatorio::abrirConexoes()
{
    if (!m_conexoesAbertas) {
        m_conexoesAbertas = true;
        naSequencia([](ConexoesRelatorio& c) { zandoval::abrirConexoes(c); });
    }
}

bool ControleRelatorio::iniciar(ParamRelatorio solicitacao, std::function<void()> aoAceitarLoja)
{
    if (m_emAndamento) {
        return false;
    }
    m_emAndamento = true;
    m_conexoesAbertas = true; // the run opens what is still closed
    m_desfecho = {};
    m_execucao.setFuture(QtConcurrent::run(
        &m_pool, [this, antes = m_tarefa, conexoes = m_conexoes.get(),
                  solicitacao = std::move(solicitacao),
                  aoAceitarLoja = std::move(aoAceitarLoja)]() mutable {
            antes.waitForFinished();
            DesfechoRelatorio d;
            Acompanhamento acompanhamento(*this);
            MontagemRelatorio montagem(std::move(solicitacao), *conexoes);
            montagem.aoAceitarLoja = [this, &aoAceitarLoja,
                                      loja = q(montagem.solicitacao().CNPJLoja)] {
                if (aoAceitarLoja) {
                    aoAceitarLoja();
                }
                emit lojaAceita(loja);
            };
            try {
                d.resultado = montagem.montar(acompanhamento);
            } catch (...) {
                d.falha = std::current_exception();
            }
            d.mensagens = std::move(acompanhamento.mensagens);
            return d;
        }));
    return true;
}

void ControleRelatorio::aoTerminar()
{
    m_desfecho = m_execucao.result();
    const auto& r = m_desfecho.resultado;
    if (!m_desfecho.falha && r && !r->lojaRecusada) {
        // The rows the run replaced, cleaned up now, on a connection of their
        // own, while the output step goes on: where nobody waits, also when
        // the output is cancelled or the program ends right after (the
        // controller waits for it, at its destruction).
        naSequencia([carga = r->carga](ConexoesRelatorio& c) {
            recolherSobrasDaExecucao(c.limpeza, carga);
        });
    }
    emit terminado();
}

void ControleRelatorio::liberar()
{
    m_desfecho = {};
    m_emAndamento = false;
}

} // namespace zandoval
