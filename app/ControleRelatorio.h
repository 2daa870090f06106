#pragma once

#include "MontagemRelatorio.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zandoval {

class DM;
class DM2;

// How a run ended: its result, or the error that stopped it, and what it had
// to tell the user (a store refused), to be shown now that it has ended.
struct DesfechoRelatorio
{
    std::optional<ResultadoRelatorio> resultado;
    std::exception_ptr falha;
    std::vector<std::string> mensagens;
};

// The report's runs, for the window and the batch runner alike, off the
// calling thread, one at a time:
// the run of a checked request (MontagemRelatorio) on a thread of Qt's pool,
// on the run's own connections, and the work on those connections between
// runs (their opening ahead of the first request, the clean-up of the rows a
// run replaced). Without widgets: the window follows a run by the signals,
// which reach it queued, on its own thread, and the batch runner waits for
// `terminado` in an event loop; the run never waits for the window
// or the user (its message, a store refused, ends it and is shown once it has
// ended).
//
// A run lasts from `iniciar` until `liberar`: its result reads its detail on
// the run's connections during the output step, and the next run cannot have
// them before. The controller waits, when destroyed, for the work under way;
// that work never waits for anything on the window's thread.
class ControleRelatorio : public QObject
{
    Q_OBJECT

public:
    ControleRelatorio(const DM& dm, const DM2& dm2, QObject* pai = nullptr);
    ~ControleRelatorio() override;

    // Opens the run's connections ahead of the first request, off the thread.
    void abrirConexoes();

    // Starts the run of `solicitacao`; false, with nothing done, while a run
    // lasts. `aoAceitarLoja`, when given, runs on the run's thread once the
    // store is found, before anything is written (MontagemRelatorio).
    bool iniciar(ParamRelatorio solicitacao, std::function<void()> aoAceitarLoja = {});
    bool emAndamento() const { return m_emAndamento; }
    // How the run ended, once `terminado` has been signalled, until `liberar`.
    DesfechoRelatorio& desfecho() { return m_desfecho; }
    // The output step is over: the run's result goes, and the next request can run.
    void liberar();

signals:
    // The run's progress panel and saving notice (Acompanhamento).
    void progressoMostrado(const QString& titulo, const QString& rotulo, int maximo);
    void progressoAvancado(int posicao, const QString& rotulo);
    void progressoOculto();
    void salvandoMostrado(bool visivel);
    // The store is registered: the run loads the month now, and where the
    // report goes can be asked meanwhile.
    void lojaAceita(const QString& loja);
    // The run has ended (desfecho).
    void terminado();

private:
    class SinaisDaExecucao;

    void aoTerminar();
    // The clean-up of the rows a run that ended replaced, if it replaced any.
    void limparApos(const DesfechoRelatorio& desfecho);

    QThreadPool m_pool;
    // The run's connections, the controller's alone: a run borrows them from
    // its start to `liberar` (its result reads on them), the work between
    // runs while it lasts, one after the other; the clean-up, on its own
    // connection of the set, overlaps the output step.
    std::unique_ptr<ConexoesRelatorio> m_conexoes;
    bool m_conexoesAbertas = false;
    // The connections' opening ahead of the first run, which waits for it.
    QFuture<void> m_abertura;
    // The last clean-up after a run, on the connections' own `limpeza`.
    QFuture<void> m_limpeza;
    QFutureWatcher<DesfechoRelatorio> m_execucao;
    DesfechoRelatorio m_desfecho;
    bool m_emAndamento = false;
    bool m_terminou = false; // aoTerminar has taken the run's end
};

} // namespace zandoval
