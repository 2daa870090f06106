#include "FormSNGPC.h"

#include "Acompanhamento.h"
#include "Contexto.h"
#include "ControleRelatorio.h"
#include "DM.h"
#include "DM2.h"
#include "ErroNoSlot.h"
#include "ForaDaJanela.h"
#include "FormatarCNPJ.h"
#include "IdentificacaoEstacao.h"
#include "MontagemRelatorio.h"
#include "MotorRelatorio.h"
#include "Pizza.h"
#include "Plataforma.h"
#include "PoliticaAtivacao.h"
#include "TextosQt.h"
#include "VerificacoesAtivacao.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

namespace zandoval {

using textosQt::itens;
using textosQt::q;
using textosQt::s;

namespace {

// The text of a date field: dd/mm/yy, or the empty mask.
QString textoData(const std::optional<Date>& d)
{
    return d ? q(formatarData(*d)) : QString();
}

// The output step a test puts in place of the engine's.
class DestinoDoPasso : public DestinoRelatorio
{
public:
    explicit DestinoDoPasso(std::function<void(const ResultadoRelatorio&)> passo)
        : m_passo(std::move(passo))
    {
    }
    void entregar(const ResultadoRelatorio& resultado) override { m_passo(resultado); }

private:
    std::function<void(const ResultadoRelatorio&)> m_passo;
};

// The messages of the activation checks, kept while they run off the
// window's thread, to be shown once they are done.
class MensagensGuardadas : public Acompanhamento
{
public:
    void mensagem(const std::string& texto) override { textos.push_back(texto); }
    std::vector<std::string> textos;
};

} // namespace

// While the window's thread waits for work on the server done off it (the
// activation checks, the stored period's read): the window is painted and
// takes no request (ocupada), its menu and panel closed.
struct FormSNGPC::Ocupacao
{
    explicit Ocupacao(FormSNGPC& janela)
        : f(janela)
    {
        f.m_ativando = true;
        f.menuBar()->setEnabled(false);
        f.m_painelParametros->setEnabled(false);
    }
    ~Ocupacao()
    {
        f.m_ativando = false;
        f.menuBar()->setEnabled(true);
        f.m_painelParametros->setEnabled(true);
    }
    Ocupacao(const Ocupacao&) = delete;
    Ocupacao& operator=(const Ocupacao&) = delete;
    FormSNGPC& f;
};

// The window's side of a run under way: the paper its output dialog opens
// with, the dialog while it is open (asked while the month loads,
// perguntarDestino), and whether the window closes at the run's end.
struct FormSNGPC::Execucao
{
    std::string papel;
    std::string nomeArquivo; // proposed by the output dialog's file chooser
    bool fecharAoTerminar = false;
    SaidaDoRelatorio* dialogoAberto = nullptr;
    // `terminado` came while the dialog was open (a run that failed, or the
    // window closing): the run's end waits for the dialog to close
    // (terminarRelatorio).
    bool terminou = false;
    // The user cancelled the output dialog: the figures are saved all the same.
    bool saidaCancelada = false;
    // The output chosen, which the controller holds until the run is let go.
    const SaidaDoRelatorio* saida = nullptr;
};

FormSNGPC::FormSNGPC(const Contexto& contexto, Plataforma& plataforma, DM& dm, DM2& dm2,
                     QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint)
    , m_contexto(contexto)
    , m_plataforma(plataforma)
    , m_dm(dm)
    , m_dm2(dm2)
    , m_lojaEmVigor(contexto.CNPJEstacao)
    , m_controle(std::make_unique<ControleRelatorio>(dm, dm2))
{
    setObjectName(QStringLiteral("FormSNGPC"));
    setWindowTitle(
        m_contexto.EstacaoLocal.empty()
            ? QString::fromUtf8(kTitulo)
            : q(identificacao::caption(m_contexto.UsuarioWindows, m_contexto.EstacaoLocal,
                                       m_contexto.CNPJEstacao)));
    // Scroll-bar track grey, the toolkit's "MS Sans Serif" 8 where it exists.
    auto* fundo = new QWidget(this);
    fundo->setObjectName(QStringLiteral("fundo"));
    fundo->setAutoFillBackground(true);
    QPalette p = fundo->palette();
    p.setColor(QPalette::Window, QColor(0xc8, 0xc8, 0xc8));
    fundo->setPalette(p);
    setCentralWidget(fundo);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    setFont(f);
    criarMenu();
    criarPainelParametros();
    criarPainelProgresso();
    new PoliticaAtivacao(
        *this, [this] { ativar(); }, [this] { return m_ativacoes > 0; });
    seguirControle();
    // 940 by 600 with the frame, centred with it. The frame is the window
    // manager's and known only once the window is on screen (ajustarMoldura);
    // until then, and where there is none, the whole window is the client area.
    resize(kLargura, kAltura);
    centralizar();
}

void FormSNGPC::centralizar()
{
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        // A top-level widget is moved by its frame's corner.
        move(area.x() + (area.width() - kLargura) / 2, area.y() + (area.height() - kAltura) / 2);
    }
}

void FormSNGPC::ajustarMoldura()
{
    if (m_molduraAjustada || !isVisible() || !windowHandle()) {
        return;
    }
    const QMargins moldura = windowHandle()->frameMargins();
    if (moldura.isNull()) {
        return; // not known yet, or no frame at all
    }
    m_molduraAjustada = true;
    resize(kLargura - moldura.left() - moldura.right(), kAltura - moldura.top() - moldura.bottom());
    centralizar();
}

FormSNGPC::~FormSNGPC()
{
    // A run still under way goes on to its end without the window, which no
    // longer hears of it; the controller waits for it, and it waits for
    // nothing here. (Closing the window, closeEvent, cancels it first.)
    m_controle->disconnect(this);
    m_controle.reset();
}

bool FormSNGPC::fimDoRelatorioPendente() const
{
    return m_execucao && m_controle->fimPendente();
}

void FormSNGPC::seguirControle()
{
    ControleRelatorio* c = m_controle.get();
    connect(c, &ControleRelatorio::progressoMostrado, this,
            [this](const QString& titulo, const QString& rotulo, int maximo) {
                m_tituloProgresso->setText(titulo);
                m_painelProgresso->setGeometry(218, 72, 275, 256);
                m_pizza->setMinimum(0);
                m_pizza->setMaximum(maximo);
                m_pizza->setProgress(0);
                m_rotuloProgresso->setText(
                    m_controle->cancelamentoPedido() ? QStringLiteral("Cancelando...") : rotulo);
                m_rotuloProgresso->show();
                m_botaoCancelarCarga->setEnabled(!m_controle->cancelamentoPedido());
                m_painelProgresso->show();
                m_painelProgresso->raise();
            });
    connect(c, &ControleRelatorio::progressoAvancado, this,
            [this](int posicao, const QString& rotulo) {
                m_pizza->setProgress(posicao);
                if (!m_controle->cancelamentoPedido()) {
                    m_rotuloProgresso->setText(rotulo);
                }
            });
    connect(c, &ControleRelatorio::progressoOculto, this, [this] { m_painelProgresso->hide(); });
    // Another workstation or program holds the reporting tables: the panel
    // says for how long the run has waited, and its Cancel stays at hand.
    connect(c, &ControleRelatorio::aguardandoTabelas, this, [this](int segundos, int limite) {
        if (m_controle->cancelamentoPedido()) {
            return;
        }
        m_tituloProgresso->setText(QStringLiteral("Aguardando"));
        m_rotuloProgresso->setText(
            QStringLiteral("Outra estação ou outro programa está gravando o relatório de "
                           "consumo. Aguardando há %1 s (no máximo %2 s).")
                .arg(segundos)
                .arg(limite));
    });
    connect(c, &ControleRelatorio::salvandoMostrado, this,
            [this](bool visivel) { mostrarSalvando(visivel); });
    // The request accepted: its store is in force from now on, for the
    // activation checks; the panel makes way for the progress, and the
    // output dialog opens while the month loads.
    connect(c, &ControleRelatorio::lojaAceita, this, [this](const QString& loja) {
        m_lojaEmVigor = s(loja);
        m_lojaAusente = false;
        m_painelParametros->hide();
        perguntarDestino();
    });
    connect(c, &ControleRelatorio::terminado, this, [this] { terminarRelatorio(); });
}

void FormSNGPC::relatarErro(const std::string& texto)
{
    m_plataforma.relatarErro(texto);
}

void FormSNGPC::criarMenu()
{
    QMenu* montar = menuBar()->addMenu(QStringLiteral("Montar Relatório"));
    QMenu* materias = montar->addMenu(QStringLiteral("Matérias Primas"));
    m_acaoConsumo = materias->addAction(QString::fromUtf8(kTituloRelatorio));
    m_acaoConsumo->setObjectName(QStringLiteral("Sada2"));
    connect(m_acaoConsumo, &QAction::triggered, this, [this] { abrirParametros(); });
    m_acaoSair = menuBar()->addAction(QStringLiteral("Sair"));
    m_acaoSair->setObjectName(QStringLiteral("Sair2"));
    connect(m_acaoSair, &QAction::triggered, this, [this] { close(); });
}

bool FormSNGPC::event(QEvent* e)
{
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize ||
        e->type() == QEvent::WindowActivate) {
        ajustarMoldura();
    }
    return QMainWindow::event(e);
}

void FormSNGPC::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    QTimer::singleShot(0, this, [this] { ajustarMoldura(); });
}

void FormSNGPC::ativar()
{
    if (ocupada()) {
        return; // the report under way reads nothing of what this would change
    }
    ++m_ativacoes;
    if (!lerData("28/12/07")) {
        m_plataforma.mostrarMensagem(
            "Favor configurar a data do seu computador no formato \"dd/mm/aa\".");
        close();
        return;
    }
    executarNoSlot([this](const std::string& t) { relatarErro(t); },
                   [this] {
                       // The checks' database work off the window's thread:
                       // the window is painted meanwhile and takes no
                       // request; their messages come once they are done.
                       MensagensGuardadas mensagens;
                       ResultadoAtivacao achado;
                       Ocupacao ocupacao(*this);
                       motor::foraDaJanela([&] {
                           achado = executarAtivacao(m_dm, m_dm2, m_lojaEmVigor, mensagens);
                       });
                       for (const auto& texto : mensagens.textos) {
                           m_plataforma.mostrarMensagem(texto);
                       }
                       m_lojaAusente = achado.lojaAusente;
                       if (m_lojaAusente) {
                           return;
                       }
                       m_materia->clear();
                       m_materia->addItems(itens(achado.materias));
                       m_materia->setCurrentIndex(0);

                       m_loja->clear();
                       for (std::size_t i = 0; i < achado.lojas.size(); ++i) {
                           m_loja->addItem(q(achado.lojas[i]));
                           m_loja->setItemData(static_cast<int>(i), q(achado.nomesLojas[i]),
                                               kPapelNomeLoja);
                       }
                       // The store in force as the list writes it, however it was typed.
                       int loja = m_loja->count() > 0 ? 0 : -1;
                       for (int i = 0; i < m_loja->count(); ++i) {
                           if (mesmaLoja(s(m_loja->itemText(i)), m_lojaEmVigor)) {
                               loja = i;
                               break;
                           }
                       }
                       m_loja->setCurrentIndex(loja);
                       mostrarNomeLoja();
                       m_tipoPedido->setCurrentIndex(0);
                       // Opened now, so that the first click on "Montar Relatório" does
                       // not wait for them.
                       m_controle->abrirConexoes();
                   });
}

void FormSNGPC::preencherPeriodo()
{
    // The period last confirmed on this workstation; confirming stores it
    // again. Read off the window's thread: a server that does not answer
    // leaves the window painted, and its menu closed, until the read ends.
    PeriodoGuardado periodo;
    {
        Ocupacao ocupacao(*this);
        motor::foraDaJanela([&] { periodo = m_dm2.periodoGuardado(); });
    }
    m_dataInicial->setText(textoData(periodo.inicio));
    m_dataFinal->setText(textoData(periodo.fim));
}

void FormSNGPC::abrirParametros()
{
    if (ocupada()) {
        return;
    }
    executarNoSlot([this](const std::string& t) { relatarErro(t); },
                   [this] {
                       restaurarLayout();
                       preencherPeriodo();
                       m_painelParametros->setGeometry(8, 8, 657, 417);
                       m_painelParametros->show();
                       m_painelParametros->raise();
                       m_loja->setFocus();
                   });
}

bool FormSNGPC::lerPeriodo(std::optional<Date>& de, std::optional<Date>& ate)
{
    std::optional<Date>* datas[2] = {&de, &ate};
    QLineEdit* campos[2] = {m_dataInicial, m_dataFinal};
    for (int i = 0; i < 2; ++i) {
        const QString texto = campos[i]->text().trimmed();
        const QString digitos = QString(texto).remove('/').trimmed();
        if (digitos.isEmpty()) {
            *datas[i] = std::nullopt; // an empty field clears the date
            continue;
        }
        *datas[i] = lerData(s(texto));
        if (!*datas[i]) {
            m_plataforma.mostrarAviso("\"" + s(texto) +
                                      "\" não é uma data: digite dia/mês/ano, como 1/3/08 ou "
                                      "01/03/2008.");
            campos[i]->setFocus();
            return false;
        }
    }
    return true;
}

void FormSNGPC::montarRelatorio()
{
    if (ocupada()) {
        return; // one report at a time
    }
    executarNoSlot([this](const std::string& t) { relatarErro(t); },
                   [this] {
                       // The request, captured once: nothing the run reads changes after this.
                       EntradaRelatorio entrada;
                       entrada.loja = s(m_loja->currentText());
                       entrada.estacao = m_contexto.EstacaoLocal;
                       entrada.tipoPedido = s(m_tipoPedido->currentText());
                       entrada.materia = s(m_materia->currentText());
                       entrada.layout = layoutDoPainel();
                       // A request refused leaves everything as it was: the panel stays with
                       // what was typed, nothing is written and the store in force stays.
                       if (!lerPeriodo(entrada.inicio, entrada.fim)) {
                           return;
                       }
                       entrada.inicioDigitado = s(m_dataInicial->text().trimmed());
                       entrada.fimDigitado = s(m_dataFinal->text().trimmed());
                       SolicitacaoConferida conferida = conferirSolicitacao(entrada);
                       if (!conferida.solicitacao) {
                           m_plataforma.mostrarAviso(conferida.recusa);
                           if (conferida.recusaDoPeriodo) {
                               (entrada.inicio ? m_dataFinal : m_dataInicial)->setFocus();
                           }
                           for (const auto& [o, w] : m_controlesLayout) {
                               if (conferida.campoRecusado && o->campo == conferida.campoRecusado) {
                                   w->setFocus(); // the option to correct
                               }
                           }
                           return;
                       }
                       m_execucao = std::make_unique<Execucao>();
                       m_execucao->papel = conferida.solicitacao->layout.papel;
                       m_execucao->nomeArquivo = nomeArquivoProposto(*conferida.solicitacao);
                       const bool iniciado =
                           passoDeSaida
                               ? m_controle->iniciar(std::move(*conferida.solicitacao),
                                                     std::make_unique<DestinoDoPasso>(passoDeSaida))
                               : m_controle->iniciarComDestinoAEscolher(
                                     std::move(*conferida.solicitacao));
                       if (!iniciado) {
                           // (the last run not let go: no `terminado` would come to
                           // give the window back)
                           m_execucao.reset();
                           return;
                       }
                       menuBar()->setEnabled(false);
                       m_painelParametros->setEnabled(false);
                   });
}

void FormSNGPC::perguntarDestino()
{
    Execucao* e = m_execucao.get();
    if (!e || e->dialogoAberto || m_controle->destinoDefinido()) {
        return;
    }
    // The run goes on meanwhile, its progress shown behind the dialog.
    std::unique_ptr<SaidaDoRelatorio> destino;
    bool escolhido = false;
    executarNoSlot([this](const std::string& t) { relatarErro(t); },
                   [this, e, &destino, &escolhido] {
                       destino = std::make_unique<SaidaDoRelatorio>(this, e->papel);
                       destino->proporNome(e->nomeArquivo);
                       e->dialogoAberto = destino.get();
                       escolhido = destino->escolher();
                   });
    e->dialogoAberto = nullptr;
    e->saidaCancelada = !escolhido;
    e->saida = escolhido && !e->fecharAoTerminar ? destino.get() : nullptr;
    if (e->terminou) {
        concluirRelatorio(); // the run failed meanwhile: nothing to output
        return;
    }
    // The output step runs now if the month is saved already, later
    // otherwise; the run state may be over when this returns.
    m_controle->definirDestino(escolhido && !e->fecharAoTerminar ? std::move(destino) : nullptr);
}

void FormSNGPC::terminarRelatorio()
{
    Execucao* e = m_execucao.get();
    if (e->dialogoAberto) {
        // The run ended with nothing to output while the dialog was open (it
        // failed; one with figures waits for the answer): the dialog closes,
        // and the run's end waits for it to.
        e->terminou = true;
        e->dialogoAberto->cancelar();
        return;
    }
    concluirRelatorio();
}

void FormSNGPC::concluirRelatorio()
{
    // The run state has lasted through the output step, which the controller
    // ran before `terminado`: its status window and preview turn the event
    // loop, and the result reads its detail on the run's connections.
    // Meanwhile a further request and the activation checks did nothing, and
    // closing waited, as during the run.
    Execucao* e = m_execucao.get();
    DesfechoRelatorio& d = m_controle->desfecho();
    // What the run had to say (a store refused), now that it has ended.
    // A request refused has something to correct: a warning.
    const bool recusada = d.resultado && d.resultado->recusa != ResultadoRelatorio::Recusa::nenhuma;
    for (const auto& texto : d.mensagens) {
        recusada ? m_plataforma.mostrarAviso(texto) : m_plataforma.mostrarMensagem(texto);
    }
    // A run the user cancelled wrote nothing, and says so where she looks
    // next; one refused said why and leaves the panel as typed, with the
    // field to correct in focus.
    QWidget* corrigir = nullptr;
    if (d.cancelado()) {
        statusBar()->showMessage(q(ExecucaoCancelada().what()));
    } else {
        executarNoSlot([this](const std::string& t) { relatarErro(t); },
                       [this, &d, &corrigir] {
                           if (d.falha) {
                               std::rethrow_exception(d.falha);
                           }
                           switch (d.resultado->recusa) {
                           case ResultadoRelatorio::Recusa::loja:
                               corrigir = m_loja;
                               return;
                           case ResultadoRelatorio::Recusa::tipoPedido:
                               corrigir = m_tipoPedido;
                               return;
                           case ResultadoRelatorio::Recusa::semPedidos:
                               corrigir = m_dataInicial;
                               return;
                           case ResultadoRelatorio::Recusa::nenhuma:
                               break;
                           }
                           if (d.falhaNaEntrega) {
                               std::rethrow_exception(d.falhaNaEntrega);
                           }
                       });
    }
    // The figures were written whatever became of the output: what they
    // leave out is said all the same.
    if (d.temFiguras() && !e->fecharAoTerminar) {
        // Nothing output: the dialog cancelled, or later the generation or a
        // file that could not be written.
        const bool nadaSaiu = e->saidaCancelada || (e->saida && !e->saida->saiu());
        mostrarRessalvas(d.resultado->carga.ressalvas, nadaSaiu);
    }
    const bool fechar = e->fecharAoTerminar;
    m_controle->liberar();
    m_execucao.reset();
    menuBar()->setEnabled(true);
    m_painelParametros->setEnabled(true);
    if (corrigir) {
        corrigir->setFocus();
    }
    if (fechar) {
        close();
    }
}

void FormSNGPC::mostrarRessalvas(const RessalvasConsumo& ressalvas, bool saidaCancelada)
{
    if (saidaCancelada) {
        statusBar()->showMessage(q(kSaidaCancelada));
    }
    // Once, after the output: one box with the whole account.
    const std::vector<std::string> frases = textoRessalvas(ressalvas);
    if (frases.empty()) {
        return;
    }
    std::string texto = (saidaCancelada ? std::string(kSaidaCancelada) + "\r\r" : std::string()) +
                        kTituloRessalvas + ":";
    for (const auto& frase : frases) {
        texto += "\r\r" + frase;
    }
    m_plataforma.mostrarMensagem(texto);
}

void FormSNGPC::cancelarCarga()
{
    if (!m_execucao) {
        return;
    }
    m_controle->cancelar();
    m_botaoCancelarCarga->setEnabled(false);
    m_rotuloProgresso->setText(QStringLiteral("Cancelando..."));
}

void FormSNGPC::cancelarParametros()
{
    // Nothing was stored: what was typed is dropped.
    m_painelParametros->hide();
}

bool FormSNGPC::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QMainWindow::eventFilter(alvo, e);
}

void FormSNGPC::closeEvent(QCloseEvent* e)
{
    if (m_ativando) {
        e->ignore(); // the server work ends within the connection's timeout or the lock's limit
        return;
    }
    if (m_execucao) {
        // The report under way is cancelled (saved, if it was saving
        // already), and output nowhere unless its output step has begun; the
        // window closes at its end, and says so meanwhile.
        m_execucao->fecharAoTerminar = true;
        m_controle->definirDestino(nullptr);
        m_controle->cancelar();
        m_avisoFechando->setGeometry(118, 340, 475, 48);
        m_avisoFechando->show();
        m_avisoFechando->raise();
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace zandoval
