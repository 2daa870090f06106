#include "FormSNGPC.h"

#include "Acompanhamento.h"
#include "Contexto.h"
#include "Cp1252.h"
#include "DM.h"
#include "DM2.h"
#include "ErroNoSlot.h"
#include "IdentificacaoEstacao.h"
#include "MontagemRelatorio.h"
#include "MotorRelatorio.h"
#include "Pizza.h"
#include "Plataforma.h"
#include "PoliticaAtivacao.h"
#include "VerificacoesAtivacao.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <chrono>
#include <future>
#include <mutex>

namespace zandoval {

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string s(const QString& q)
{
    return q.toStdString();
}

QComboBox* combo(QWidget* pai, const QString& nome, const QStringList& itens)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setEditable(true);
    c->addItems(itens);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLabel* barraTitulo(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(
        QStringLiteral("background-color: navy; color: white; font-weight: bold; padding: 3px;"));
    return l;
}

// A raised panel of the client area, hidden until shown.
QFrame* painel(QWidget* pai, const QString& nome)
{
    auto* f = new QFrame(pai);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

// The text of a date field: dd/mm/yy, or the empty mask.
QString textoData(const std::optional<Date>& d)
{
    return d ? q(formatarData(*d)) : QString();
}

QStringList itens(const std::vector<std::string>& lista)
{
    QStringList r;
    for (const auto& i : lista) {
        r << q(i);
    }
    return r;
}

// The messages of the activation checks, shown at once: they run on the
// window's thread.
class MensagensDaJanela : public Acompanhamento
{
public:
    explicit MensagensDaJanela(Plataforma& plataforma)
        : m_plataforma(plataforma)
    {
    }
    void mensagem(const std::string& texto) override { m_plataforma.mostrarMensagem(texto); }

private:
    Plataforma& m_plataforma;
};

} // namespace

// What the run shows, called on the run's thread and carried to the window's
// by queued calls. A message box blocks the run until the user closes it. The
// gauge's advances reach the panel at most every 100 ms: a month has
// thousands of orders, and painting each would only keep the window busy. The
// last position held back is shown before the panel changes, so a phase ends
// with its gauge where it stopped.
class FormSNGPC::AcompanhamentoExecucao : public Acompanhamento
{
public:
    explicit AcompanhamentoExecucao(FormSNGPC& f)
        : m_f(f)
    {
    }

    // Runs `trabalho` on the window's thread, in order with the rest; nothing
    // once the window is going away.
    bool postar(std::function<void()> trabalho)
    {
        const std::lock_guard trava(m_trava);
        if (m_abandonado) {
            return false;
        }
        QMetaObject::invokeMethod(&m_f, std::move(trabalho), Qt::QueuedConnection);
        return true;
    }
    // The window is going away: nothing more is posted, and a message waiting
    // for its box goes on without it (the posted call is dropped unrun).
    void abandonar()
    {
        const std::lock_guard trava(m_trava);
        m_abandonado = true;
    }

    void mensagem(const std::string& texto) override
    {
        enviarPendente();
        // The posted call holds the promise: run, it fulfils it; dropped, it
        // breaks it. Either way the wait ends.
        auto feito = std::make_shared<std::promise<void>>();
        std::future<void> fim = feito->get_future();
        if (!postar([this, texto, feito] {
                m_f.m_plataforma.mostrarMensagem(texto);
                feito->set_value();
            })) {
            return;
        }
        feito.reset();
        fim.wait();
    }
    void mostrarProgresso(const std::string& titulo, const std::string& rotulo, int maximo) override
    {
        enviarPendente();
        postar([this, titulo, rotulo, maximo] {
            m_f.m_tituloProgresso->setText(q(titulo));
            m_f.m_painelProgresso->setGeometry(218, 72, 275, 256);
            m_f.m_pizza->setMinimum(0);
            m_f.m_pizza->setMaximum(maximo);
            m_f.m_pizza->setProgress(0);
            m_f.m_rotuloProgresso->setText(q(rotulo));
            m_f.m_rotuloProgresso->show();
            m_f.m_painelProgresso->show();
            m_f.m_painelProgresso->raise();
        });
    }
    void avancarProgresso(int posicao, const std::string& rotulo) override
    {
        m_pendente = Posicao{posicao, rotulo};
        const auto agora = std::chrono::steady_clock::now();
        if (agora - m_ultimoEnvio >= kIntervalo) {
            enviarPendente();
        }
    }
    void ocultarProgresso() override
    {
        enviarPendente();
        postar([this] { m_f.m_painelProgresso->hide(); });
    }
    void mostrarSalvando(bool visivel) override
    {
        enviarPendente();
        postar([this, visivel] {
            m_f.m_avisoSalvando->setGeometry(192, 104, 417, 41);
            m_f.m_avisoSalvando->setVisible(visivel);
            m_f.m_avisoSalvando->raise();
        });
    }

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
        postar([this, p = std::move(*m_pendente)] {
            m_f.m_pizza->setProgress(p.posicao);
            m_f.m_rotuloProgresso->setText(q(p.rotulo));
        });
        m_pendente.reset();
        m_ultimoEnvio = std::chrono::steady_clock::now();
    }

    FormSNGPC& m_f;
    std::mutex m_trava;
    bool m_abandonado = false;
    // The run's thread alone touches these.
    std::optional<Posicao> m_pendente;
    std::chrono::steady_clock::time_point m_ultimoEnvio;
};

// A run under way: the run itself, its thread, what it showed, how it ended,
// and whether the window closes at its end.
struct FormSNGPC::Execucao
{
    Execucao(FormSNGPC& f, ParamRelatorio solicitacao, std::shared_ptr<ConexoesRelatorio> conexoes)
        : montagem(std::move(solicitacao), std::move(conexoes))
        , acompanhamento(f)
    {
    }

    MontagemRelatorio montagem;
    AcompanhamentoExecucao acompanhamento;
    std::unique_ptr<QThread> linha;
    std::optional<ResultadoRelatorio> resultado;
    std::exception_ptr falha;
    bool fecharAoTerminar = false;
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
    saida = [this](const ResultadoRelatorio& r) { ExecuteReport(this, r); };
    new PoliticaAtivacao(
        *this, [this] { ativar(); }, [this] { return m_ativacoes > 0; });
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
    if (m_execucao) {
        // The run goes on to its end without the window: nothing more is
        // shown, and what it had posted is dropped (a message it waits on
        // with it).
        m_execucao->acompanhamento.abandonar();
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
        m_execucao->linha->wait();
    }
}

void FormSNGPC::relatarErro(const std::string& texto)
{
    m_plataforma.relatarErro(texto);
}

void FormSNGPC::criarMenu()
{
    QMenu* montar = menuBar()->addMenu(QStringLiteral("Montar Relatório"));
    QMenu* materias = montar->addMenu(QStringLiteral("Matérias Primas"));
    m_acaoConsumo = materias->addAction(QStringLiteral("Consumo de Matérias Primas"));
    m_acaoConsumo->setObjectName(QStringLiteral("Sada2"));
    connect(m_acaoConsumo, &QAction::triggered, this, [this] { abrirParametros(); });
    m_acaoSair = menuBar()->addAction(QStringLiteral("Sair"));
    m_acaoSair->setObjectName(QStringLiteral("Sair2"));
    connect(m_acaoSair, &QAction::triggered, this, [this] { close(); });
}

void FormSNGPC::criarPainelParametros()
{
    m_painelParametros = painel(centralWidget(), QStringLiteral("PainelConfig"));
    QWidget* pai = m_painelParametros;
    auto* coluna = new QVBoxLayout(pai);
    coluna->setContentsMargins(2, 2, 2, 2);
    coluna->addWidget(
        barraTitulo(pai, QStringLiteral("Panel1"), QStringLiteral("Parâmetros do relatório")));
    auto* g = new QGridLayout;
    coluna->addLayout(g);
    coluna->addStretch();

    m_loja = combo(pai, QStringLiteral("ComboBox2"), {});
    m_dataInicial = new QLineEdit(pai);
    m_dataInicial->setObjectName(QStringLiteral("DBEdit9"));
    m_dataFinal = new QLineEdit(pai);
    m_dataFinal->setObjectName(QStringLiteral("DBEdit10"));
    // dd/mm/yy, or dd/mm/yyyy when the year is typed whole.
    for (QLineEdit* e : {m_dataInicial, m_dataFinal}) {
        e->setInputMask(QStringLiteral("99/99/9900;_"));
        e->setMaximumWidth(90);
    }
    m_tipoPedido =
        combo(pai, QStringLiteral("ComboBox1"), {"Pedido", "Orçam", "Repos", "Cancel", "Próprio"});
    m_botaoMontar = new QPushButton(QStringLiteral("Montar Relatório"), pai);
    m_botaoMontar->setObjectName(QStringLiteral("BitBtn1"));
    m_botaoMontar->setAutoDefault(true);
    m_botaoCancelar = new QPushButton(QStringLiteral("Cancelar"), pai);
    m_botaoCancelar->setObjectName(QStringLiteral("BitBtn2"));
    m_botaoCancelar->setAutoDefault(true);
    m_materia = combo(pai, QStringLiteral("ComboBox4"), {});
    for (const auto& o : opcoesLayout()) {
        QWidget* w = nullptr;
        if (o.escolhas.empty()) {
            w = new QLineEdit(pai);
            w->setObjectName(q(o.controle));
        } else {
            w = combo(pai, q(o.controle), itens(o.escolhas));
        }
        m_controlesLayout.emplace_back(&o, w);
    }

    const auto rotulo = [pai](const std::string& texto) { return new QLabel(q(texto), pai); };
    // Report selection on the left, layout on the right.
    g->addWidget(rotulo("Loja (CNPJ):"), 0, 0);
    g->addWidget(m_loja, 0, 1, 1, 3);
    g->addWidget(rotulo("Período:"), 1, 0);
    g->addWidget(m_dataInicial, 1, 1);
    g->addWidget(rotulo("a"), 1, 2, Qt::AlignCenter);
    g->addWidget(m_dataFinal, 1, 3);
    g->addWidget(rotulo("Tipo de Pedido"), 2, 0);
    g->addWidget(m_tipoPedido, 2, 1, 1, 3);
    g->addWidget(rotulo("Matéria Prima"), 3, 0);
    g->addWidget(m_materia, 3, 1, 1, 3);
    int esquerda = 4;
    int direita = 0;
    for (const auto& [o, w] : m_controlesLayout) {
        if (o->naSelecao) {
            g->addWidget(rotulo(o->rotulo), esquerda, 0);
            g->addWidget(w, esquerda++, 1);
        } else {
            g->addWidget(rotulo(o->rotulo), direita, 5);
            g->addWidget(w, direita++, 6);
        }
    }
    g->addWidget(m_botaoMontar, esquerda + 1, 0, 1, 2);
    g->addWidget(m_botaoCancelar, esquerda + 1, 2, 1, 2);
    g->setColumnMinimumWidth(4, 24);
    // The selection on the left keeps to its width so the layout labels show
    // whole; the material list opens wider for long names.
    for (QComboBox* c : {m_loja, m_tipoPedido, m_materia}) {
        c->setMaximumWidth(250);
    }
    m_materia->view()->setMinimumWidth(420);

    const auto ordem = ordemTabulacao();
    for (int i = 0; i + 1 < ordem.size(); ++i) {
        setTabOrder(ordem[i], ordem[i + 1]);
    }
    // Enter moves on from these four, as Tab would.
    for (QWidget* w : {static_cast<QWidget*>(m_loja), static_cast<QWidget*>(m_dataInicial),
                       static_cast<QWidget*>(m_dataFinal), static_cast<QWidget*>(m_tipoPedido)}) {
        w->installEventFilter(this);
    }
    m_loja->lineEdit()->installEventFilter(this);
    m_tipoPedido->lineEdit()->installEventFilter(this);
    connect(m_botaoMontar, &QPushButton::clicked, this, [this] { montarRelatorio(); });
    connect(m_botaoCancelar, &QPushButton::clicked, this, [this] { cancelarParametros(); });
    m_tipoPedido->setCurrentIndex(0);
}

QList<QWidget*> FormSNGPC::ordemTabulacao() const
{
    QList<QWidget*> ordem = {m_loja, m_dataInicial, m_dataFinal, m_tipoPedido, m_botaoMontar};
    for (const auto& [o, w] : m_controlesLayout) {
        if (!o->naSelecao) {
            ordem << w;
        }
    }
    ordem << m_botaoCancelar;
    for (const auto& [o, w] : m_controlesLayout) {
        if (o->naSelecao) {
            ordem << w;
        }
    }
    ordem << m_materia;
    return ordem;
}

void FormSNGPC::criarPainelProgresso()
{
    m_painelProgresso = painel(centralWidget(), QStringLiteral("PainelTermometro"));
    auto* c = new QVBoxLayout(m_painelProgresso);
    c->setContentsMargins(2, 2, 2, 6);
    m_tituloProgresso = barraTitulo(m_painelProgresso, QStringLiteral("Panel33"),
                                    QStringLiteral("Transferência de dados"));
    m_pizza = new Pizza(m_painelProgresso);
    m_pizza->setObjectName(QStringLiteral("Pizza"));
    m_rotuloProgresso = new QLabel(m_painelProgresso);
    m_rotuloProgresso->setObjectName(QStringLiteral("LabelCarrega"));
    m_rotuloProgresso->setAlignment(Qt::AlignCenter);
    QFont f = m_rotuloProgresso->font();
    f.setBold(true);
    f.setPointSize(10);
    m_rotuloProgresso->setFont(f);
    m_rotuloProgresso->setStyleSheet(QStringLiteral("color: navy;"));
    c->addWidget(m_tituloProgresso);
    c->addWidget(m_pizza, 1);
    c->addWidget(m_rotuloProgresso);

    m_avisoSalvando =
        new QLabel(QStringLiteral("Salvando as informações no Banco de Dados. Favor aguardar..."),
                   centralWidget());
    m_avisoSalvando->setObjectName(QStringLiteral("PainelSalvando"));
    m_avisoSalvando->setAlignment(Qt::AlignCenter);
    m_avisoSalvando->setAutoFillBackground(true);
    m_avisoSalvando->setFrameShape(QFrame::Panel);
    m_avisoSalvando->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    m_avisoSalvando->hide();

    // Shown when the window is closed during a report: it closes at the end.
    m_avisoFechando = new QLabel(QStringLiteral("Aguarde: o relatório em andamento está sendo "
                                                "gravado; a janela fecha quando ele terminar."),
                                 centralWidget());
    m_avisoFechando->setObjectName(QStringLiteral("PainelFechando"));
    m_avisoFechando->setAlignment(Qt::AlignCenter);
    m_avisoFechando->setWordWrap(true);
    m_avisoFechando->setAutoFillBackground(true);
    m_avisoFechando->setFrameShape(QFrame::Panel);
    m_avisoFechando->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    m_avisoFechando->hide();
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
    if (m_execucao) {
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
                       MensagensDaJanela mensagens(m_plataforma);
                       const ResultadoAtivacao achado =
                           executarAtivacao(m_dm, m_dm2, m_lojaEmVigor, mensagens);
                       m_lojaAusente = achado.lojaAusente;
                       if (m_lojaAusente) {
                           return;
                       }
                       m_materia->clear();
                       m_materia->addItems(itens(achado.materias));
                       m_materia->setCurrentIndex(0);

                       m_loja->clear();
                       m_loja->addItems(itens(achado.lojas));
                       const int loja = m_loja->findText(q(m_lojaEmVigor), Qt::MatchExactly);
                       m_loja->setCurrentIndex(loja >= 0 ? loja : (m_loja->count() > 0 ? 0 : -1));
                       m_tipoPedido->setCurrentIndex(0);
                   });
}

void FormSNGPC::restaurarLayout()
{
    for (const auto& [o, w] : m_controlesLayout) {
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->setCurrentIndex(c->findText(q(o->padrao), Qt::MatchExactly));
        } else {
            static_cast<QLineEdit*>(w)->setText(q(o->padrao));
        }
    }
}

LayoutListagem FormSNGPC::layoutDoPainel() const
{
    LayoutListagem l;
    for (const auto& [o, w] : m_controlesLayout) {
        if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            l.*o->campo = s(c->currentText());
        } else {
            l.*o->campo = s(static_cast<const QLineEdit*>(w)->text());
        }
    }
    return l;
}

void FormSNGPC::preencherPeriodo()
{
    // The period last confirmed on this workstation; confirming stores it again.
    const PeriodoGuardado periodo = m_dm2.periodoGuardado();
    m_dataInicial->setText(textoData(periodo.inicio));
    m_dataFinal->setText(textoData(periodo.fim));
}

void FormSNGPC::abrirParametros()
{
    if (m_execucao) {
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
        const QString texto = campos[i]->text();
        const QString digitos = QString(texto).remove('/').trimmed();
        if (digitos.isEmpty()) {
            *datas[i] = std::nullopt; // an empty field clears the date
            continue;
        }
        *datas[i] = lerData(s(texto));
        if (!*datas[i]) {
            m_plataforma.mostrarMensagem("'" + s(texto) + "' não é uma data válida.");
            campos[i]->setFocus();
            return false;
        }
    }
    return true;
}

void FormSNGPC::montarRelatorio()
{
    if (m_execucao) {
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
                       SolicitacaoConferida conferida = conferirSolicitacao(entrada);
                       if (!conferida.solicitacao) {
                           if (conferida.recusaDoPeriodo) {
                               m_plataforma.mostrarMensagem(conferida.recusa);
                               (entrada.inicio ? m_dataFinal : m_dataInicial)->setFocus();
                           } else {
                               relatarErro(conferida.recusa);
                           }
                           return;
                       }
                       if (!m_conexoesRelatorio) {
                           m_conexoesRelatorio = std::make_shared<ConexoesRelatorio>(m_dm, m_dm2);
                       }
                       auto execucao = std::make_unique<Execucao>(
                           *this, std::move(*conferida.solicitacao), m_conexoesRelatorio);
                       Execucao* e = execucao.get();
                       // A registered store: in force from now on, for the activation
                       // checks; the panel makes way for the progress.
                       e->montagem.aoAceitarLoja = [this, e,
                                                    loja = e->montagem.solicitacao().CNPJLoja] {
                           e->acompanhamento.postar([this, loja] {
                               m_lojaEmVigor = loja;
                               m_lojaAusente = false;
                               m_painelParametros->hide();
                           });
                       };
                       e->linha.reset(QThread::create([this, e] {
                           try {
                               e->resultado = e->montagem.montar(e->acompanhamento);
                           } catch (...) {
                               e->falha = std::current_exception();
                           }
                           e->acompanhamento.postar([this] { terminarRelatorio(); });
                       }));
                       m_execucao = std::move(execucao);
                       menuBar()->setEnabled(false);
                       m_painelParametros->setEnabled(false);
                       e->linha->start();
                   });
}

void FormSNGPC::terminarRelatorio()
{
    const std::unique_ptr<Execucao> e = std::move(m_execucao);
    e->linha->wait();
    menuBar()->setEnabled(true);
    m_painelParametros->setEnabled(true);
    executarNoSlot([this](const std::string& t) { relatarErro(t); },
                   [this, &e] {
                       if (e->falha) {
                           std::rethrow_exception(e->falha);
                       }
                       if (e->resultado->lojaRecusada) {
                           m_loja->setFocus(); // the run said so; the panel keeps what was typed
                           return;
                       }
                       if (!e->fecharAoTerminar) {
                           saida(*e->resultado);
                       }
                   });
    if (e->fecharAoTerminar) {
        close();
    }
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
    if (m_execucao) {
        // The report under way is saved first; the window closes at its end,
        // and says so meanwhile.
        m_execucao->fecharAoTerminar = true;
        m_avisoFechando->setGeometry(118, 340, 475, 48);
        m_avisoFechando->show();
        m_avisoFechando->raise();
        e->ignore();
        return;
    }
    e->accept();
}

} // namespace zandoval
