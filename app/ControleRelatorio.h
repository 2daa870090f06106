#pragma once

#include "DestinoRelatorio.h"
#include "MontagemRelatorio.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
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
// to tell the user (a store refused), to be shown now that it has ended; and
// the error that stopped its output step (the result's delivery to where it
// goes), its figures written all the same.
struct DesfechoRelatorio
{
    std::optional<ResultadoRelatorio> resultado;
    std::exception_ptr falha;
    std::vector<std::string> mensagens;
    std::exception_ptr falhaNaEntrega;

    // The run wrote figures: it neither failed nor was refused.
    bool temFiguras() const
    {
        return !falha && resultado && resultado->recusa == ResultadoRelatorio::Recusa::nenhuma;
    }
    // The user cancelled the run: nothing was written.
    bool cancelado() const;
};

// The report's runs, for the window and the batch runner alike, one at a
// time, from the checked request to its output: the run of the request
// (MontagemRelatorio) on a thread of the controller's pool, on the run's own
// connections; then, on the controller's thread, its output step: the result
// handed to where it goes (DestinoRelatorio), which generates and outputs it,
// while the clean-up queue cleans up the rows the run replaced. The pool also
// opens the connections ahead of the first request. Without widgets: the window follows
// a run by the signals, which reach it queued, on its own thread, and the
// batch runner waits for `terminado` in an event loop; the run never waits for
// the window or the user (its message, a store refused, ends it and is shown
// once it has ended).
//
// The run's connections (ConexoesRelatorio) have one owner at a time: the
// controller, their opening ahead of the first request, or the run, which
// takes them when it starts and hands them back with its end. During the
// output step its result reads on them, on the controller's thread or on the
// one thread that writes a spreadsheet meanwhile (foraDaJanela), while no
// request can start; the result goes at `liberar`, before the next run takes
// them. The clean-up after a run has a connection of its own, used only by
// the controller's clean-up queue, one clean-up after the other. The
// controller waits, when destroyed, for the work on its pools; that work
// never waits for anything on the controller's thread.
class ControleRelatorio : public QObject
{
    Q_OBJECT

public:
    ControleRelatorio(const DM& dm, const DM2& dm2, QObject* pai = nullptr);
    ~ControleRelatorio() override;

    // Opens the run's connections ahead of the first request, off the thread.
    void abrirConexoes();

    // Starts the run of `solicitacao`, whose result goes to `destino` (null:
    // nowhere); false, with nothing done, while a run lasts. `aoAceitarLoja`,
    // when given, runs on the run's thread, on the run's own connections,
    // once the request is accepted (its store, order type and orders), before
    // anything is written (MontagemRelatorio).
    using AoAceitarLoja = std::function<void(ConexoesRelatorio&)>;
    bool iniciar(ParamRelatorio solicitacao, std::unique_ptr<DestinoRelatorio> destino,
                 AoAceitarLoja aoAceitarLoja = {});
    // The same, with where the result goes chosen while the month loads (the
    // window asks at `lojaAceita`) and given by `definirDestino`. The
    // output step waits for it once the run has written its figures; a run
    // that fails or is refused has nothing to output and does not.
    bool iniciarComDestinoAEscolher(ParamRelatorio solicitacao);
    // Where the result of the run under way goes: null, nowhere (the dialog
    // cancelled, the window closing). The last one given before the output
    // step begins counts (the window closing drops the one chosen);
    // afterwards, none.
    void definirDestino(std::unique_ptr<DestinoRelatorio> destino);
    bool destinoDefinido() const { return m_destinoDefinido; }
    // The run has written its figures, and its output step waits for where
    // they go.
    bool aguardaDestino() const { return m_terminou && !m_entregou && m_desfecho.temFiguras(); }
    bool emAndamento() const { return m_emAndamento; }
    // The run under way has ended on its thread, and its end waits for this
    // thread's event loop to be taken (how a test knows the moment has come
    // without waiting a fixed time).
    bool fimPendente() const
    {
        return m_emAndamento && !m_terminou && m_observador.future().isFinished();
    }
    // How the run and its output step ended, once `terminado` has been
    // signalled, until `liberar`.
    DesfechoRelatorio& desfecho() { return m_desfecho; }
    // The caller is done with the run's end: its result goes, and the next
    // request can run. Nothing, before `terminado`.
    void liberar();
    // Asks the run under way to stop: while it loads, consolidates or waits
    // for the reporting tables it stops within about a second, with nothing
    // written, and ends failed with ExecucaoCancelada; once its figures are
    // being saved, it goes on. Nothing without a run.
    void cancelar();
    // The run under way was asked to stop.
    bool cancelamentoPedido() const { return m_cancelar.load(); }
    // How long the next runs wait for the reporting tables while another
    // workstation or program writes them, in seconds (kEsperaMaximaPadrao
    // unless set).
    void definirEsperaMaxima(int segundos) { m_esperaMaxima = segundos; }

signals:
    // The run's progress panel and saving notice (Acompanhamento).
    void progressoMostrado(const QString& titulo, const QString& rotulo, int maximo);
    void progressoAvancado(int posicao, const QString& rotulo);
    void progressoOculto();
    void salvandoMostrado(bool visivel);
    // The run waits for the reporting tables, which another workstation or
    // program is writing: `segundos` so far, at most `limite`.
    void aguardandoTabelas(int segundos, int limite);
    // The request is accepted (its store, order type and orders): the run
    // loads the month now (once the report's tables are free), and where the
    // report goes can be asked meanwhile.
    void lojaAceita(const QString& loja);
    // The run and its output step have ended (desfecho).
    void terminado();

private:
    class SinaisDaExecucao;

    bool comecar(ParamRelatorio solicitacao, AoAceitarLoja aoAceitarLoja);
    void aoTerminar();
    // The output step, once the run has ended and, if it has figures to
    // output, where they go is known; then `terminado`.
    void entregarSePronto();
    // The run's end taken from its future: the connections back with the
    // controller, its end in `m_desfecho`, the clean-up it calls for begun.
    void receberFim();
    // The clean-up of the rows a run that ended replaced, if it replaced any.
    void limparApos(const DesfechoRelatorio& desfecho);
    // `passo` on the clean-up's connection, on the clean-up queue, after the
    // steps queued before it.
    void naConexaoDeLimpeza(std::function<void(Connection&)> passo);

    // A run's end, with the connections it hands back (the result reads on
    // them, so they go last).
    struct FimDaExecucao
    {
        std::unique_ptr<ConexoesRelatorio> conexoes;
        DesfechoRelatorio desfecho;
    };

    // The run and the connections' opening.
    QThreadPool m_pool;
    // The run's connections while the controller holds them: between runs,
    // and during a run's output step. Null while their opening or a run has
    // them.
    std::unique_ptr<ConexoesRelatorio> m_conexoes;
    bool m_conexoesAbertas = false;
    // The connections' opening ahead of the first run, which has them until
    // the run takes them from it.
    QFuture<std::unique_ptr<ConexoesRelatorio>> m_abertura;
    // The suite database once more, for the clean-ups, which go on while
    // the run's result reads on the run's connections; used only on the
    // clean-up queue, one thread, one clean-up at a time, in order: a run
    // never waits behind them.
    Connection m_conexaoDeLimpeza;
    QThreadPool m_filaDeLimpeza;
    QFutureWatcher<FimDaExecucao> m_observador;
    // Declared after the connections, whose result's readers point into
    // them: it goes first.
    DesfechoRelatorio m_desfecho;
    std::unique_ptr<DestinoRelatorio> m_destino;
    bool m_destinoDefinido = false;
    bool m_emAndamento = false;
    bool m_terminou = false; // aoTerminar has taken the run's end
    bool m_entregou = false; // the output step has begun
    bool m_acabou = false;   // `terminado` has been signalled
    // The user asked the run under way to stop; read on the run's thread.
    std::atomic<bool> m_cancelar{false};
    int m_esperaMaxima = kEsperaMaximaPadrao;
};

} // namespace zandoval
