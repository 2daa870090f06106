#pragma once

#include "ResultadoRelatorio.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zandoval {

class DM;
class DM2;
class Pizza;
class ControleRelatorio;
class Plataforma;
struct Contexto;
struct OpcaoLayout;

// The main window: the menu, the parameters panel, the progress panel with its
// pie gauge, the saving notice and the closing notice, all hidden until the work shows them. It is
// built once start-up has identified the workstation, with the data modules it
// works on.
//
// Activation: the checks run as PoliticaAtivacao decides (at first display,
// and when the window comes back from a non-modal window of the program).
//
// One report at a time: the run controller (ControleRelatorio) runs it off
// the window's thread, on connections of its own, while the window stays live
// and shows its progress from the controller's signals. While it is under
// way, and until its output step returns, the menu and the parameters panel
// are disabled, a further request and the activation checks do nothing, and
// closing the window cancels the run (one already saving is saved) and waits
// for its end (the window says so meanwhile, then closes, without showing the
// listing). The progress panel's "Cancelar" stops the run the same way.
//
// The controls keep the suite's component names as object names ("ComboBox2",
// "BitBtn1", "PainelConfig", …).
class FormSNGPC : public QMainWindow
{
public:
    static constexpr const char* kTitulo =
        "Relatórios de movimentação de Matérias Primas e Produtos de Revenda";
    // The window's size when created, frame included.
    static constexpr int kLargura = 940;
    static constexpr int kAltura = 600;
    // Where the store list keeps each store's name.
    static constexpr int kPapelNomeLoja = Qt::UserRole + 1;

    FormSNGPC(const Contexto& contexto, Plataforma& plataforma, DM& dm, DM2& dm2,
              QWidget* parent = nullptr);
    ~FormSNGPC() override;

    // The activation checks: formats, store, INSUMOS and the panel's lists.
    void ativar();
    int ativacoes() const { return m_ativacoes; }
    // The store in force: the workstation's at start, then the one of the
    // last request that ran (a request for a store DADOSGER lacks is refused
    // and changes it not).
    const std::string& lojaEmVigor() const { return m_lojaEmVigor; }
    // The last activation found the store in force missing from DADOSGER and
    // left the panel's lists as they were. Each request checks its own store.
    bool lojaAusente() const { return m_lojaAusente; }
    // Menu command "Consumo de Matérias Primas": the panel with the layout's
    // defaults and the stored period.
    void abrirParametros();
    // Button "Montar Relatório": captures the request and checks it (its
    // period, its layout options), then starts the run (MontagemRelatorio: the
    // store check, the period stored, the load and the consolidation) on its
    // own thread and returns. When the run ends the output step runs. A
    // request refused is a message and changes nothing: the panel stays with
    // what was typed.
    void montarRelatorio();
    // Button "Cancelar": the period's edits dropped, the panel hidden.
    void cancelarParametros();
    // Button "Cancelar" of the progress panel: the run under way stops while
    // it waits for the reporting tables, loads or consolidates, with nothing
    // written.
    void cancelarCarga();
    // A run under way, or its output step.
    bool relatorioEmAndamento() const { return m_execucao != nullptr; }
    // The run under way has ended off the window's thread, and the window
    // hears of its end at its event loop's next turn.
    bool fimDoRelatorioPendente() const;
    // A report under way, or the activation checks: a further request, the
    // panel and the checks wait.
    bool ocupada() const { return m_execucao != nullptr || m_ativando; }

    // Where a run's result goes. Empty (the default), the report engine's:
    // its "Output Options" opens as soon as the run has accepted the request
    // (lojaAceita), while the month loads (where the report goes depends on
    // nothing of the figures), and the run's output step generates the
    // report and outputs it where chosen once the month is saved. Set (by tests), it is where the
    // result goes instead, given with the request.
    std::function<void(const ResultadoRelatorio&)> passoDeSaida;

    // The controls of the panel in their tab order.
    QList<QWidget*> ordemTabulacao() const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    struct Execucao;
    struct Ocupacao;

    void criarMenu();
    void criarPainelParametros();
    void criarPainelProgresso();
    void restaurarLayout();
    void preencherPeriodo();
    // The name of the store in the store field, beside it.
    void mostrarNomeLoja();
    // The run controller's signals, followed on the window's thread.
    void seguirControle();
    bool lerPeriodo(std::optional<Date>& de, std::optional<Date>& ate);
    LayoutListagem layoutDoPainel() const;
    void relatarErro(const std::string& texto);
    // The saving notice, and the step of its bar while it stands.
    void mostrarSalvando(bool visivel);
    void avancarSalvando();
    static constexpr int kPassosBarraSalvando = 20;
    // What the run's figures leave out or assume, in one message; nothing when
    // there is nothing to say. After the output dialog was cancelled, the
    // status bar and the message say that the figures were saved all the same.
    void mostrarRessalvas(const RessalvasConsumo& ressalvas, bool saidaCancelada);
    static constexpr const char* kSaidaCancelada =
        "Nenhuma listagem foi gerada, mas os totais do período foram gravados.";
    // The engine's "Output Options" while the run loads.
    void perguntarDestino();
    void terminarRelatorio();
    // The run's end said (its messages, its failure, its account) and the
    // run state over, once the run and its output step have ended.
    void concluirRelatorio();
    void ajustarMoldura();
    void centralizar();

    const Contexto& m_contexto;
    Plataforma& m_plataforma;
    DM& m_dm;
    DM2& m_dm2;
    std::string m_lojaEmVigor;
    bool m_lojaAusente = false;
    int m_ativacoes = 0;
    bool m_molduraAjustada = false;
    // The runs, off the window's thread, on their own connections (opened
    // after the first activation that found the store).
    std::unique_ptr<ControleRelatorio> m_controle;
    // The window's side of the run under way, if any.
    std::unique_ptr<Execucao> m_execucao;
    // The activation checks, or the stored period's read for the panel, are
    // under way off the window's thread.
    bool m_ativando = false;

    QAction* m_acaoConsumo = nullptr;
    QAction* m_acaoSair = nullptr;

    QFrame* m_painelParametros = nullptr;
    QComboBox* m_loja = nullptr;
    // The name of the store in m_loja, as the register gives it.
    QLabel* m_nomeLoja = nullptr;
    QLineEdit* m_dataInicial = nullptr;
    QLineEdit* m_dataFinal = nullptr;
    QComboBox* m_tipoPedido = nullptr;
    QPushButton* m_botaoMontar = nullptr;
    QPushButton* m_botaoCancelar = nullptr;
    QComboBox* m_materia = nullptr;
    // Each layout option with its control (a combo, or an edit for free text).
    std::vector<std::pair<const OpcaoLayout*, QWidget*>> m_controlesLayout;

    QFrame* m_painelProgresso = nullptr;
    QLabel* m_tituloProgresso = nullptr;
    Pizza* m_pizza = nullptr;
    QLabel* m_rotuloProgresso = nullptr;
    QPushButton* m_botaoCancelarCarga = nullptr;
    QFrame* m_avisoSalvando = nullptr;
    QProgressBar* m_barraSalvando = nullptr;
    QTimer* m_relogioSalvando = nullptr;
    QElapsedTimer m_inicioSalvando;
    QLabel* m_avisoFechando = nullptr;
};

} // namespace zandoval
