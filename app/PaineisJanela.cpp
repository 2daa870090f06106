// The main window's panels: the parameters panel with its layout options,
// the progress panel with the pie gauge, and the notices over the client area.
#include "FormSNGPC.h"

#include "FormatarCNPJ.h"
#include "ParamRelatorio.h"
#include "Pizza.h"
#include "TextosQt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace zandoval {

using textosQt::itens;
using textosQt::q;
using textosQt::s;

namespace {

QComboBox* combo(QWidget* pai, const QString& nome, const QStringList& itens)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    // Editable with NoInsert: typed text becomes the field's value but is never added to the list.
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
    // Built hidden, so the window decides when each panel appears.
    f->hide();
    return f;
}

// The store list shows each store's name beside its CNPJ; the field keeps
// the CNPJ alone, as typed or chosen.
class LojaComNome : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Only the drawn text gains the name held under kPapelNomeLoja. The item's own text, which the
    // edit field takes when it is chosen, stays the CNPJ alone.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const QString nome = indice.data(FormSNGPC::kPapelNomeLoja).toString();
        if (!nome.isEmpty()) {
            opcao->text += QStringLiteral("  —  ") + nome;
        }
    }
};

} // namespace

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

    // The store list is created with no items. Each item's name is read under kPapelNomeLoja, both
    // by the delegate and by mostrarNomeLoja.
    m_loja = combo(pai, QStringLiteral("ComboBox2"), {});
    m_loja->view()->setItemDelegate(new LojaComNome(m_loja));
    m_loja->view()->setMinimumWidth(420);
    m_nomeLoja = new QLabel(pai);
    m_nomeLoja->setObjectName(QStringLiteral("NomeLoja"));
    m_nomeLoja->setStyleSheet(QStringLiteral("color: navy;"));
    // Every change of the typed or chosen text looks the name up again, so the label follows the
    // field.
    connect(m_loja, &QComboBox::currentTextChanged, this, [this] { mostrarNomeLoja(); });
    m_dataInicial = new QLineEdit(pai);
    m_dataInicial->setObjectName(QStringLiteral("DBEdit9"));
    m_dataFinal = new QLineEdit(pai);
    m_dataFinal->setObjectName(QStringLiteral("DBEdit10"));
    // Dates as people type them (1/3/08, 01/03/2008): digits and slashes,
    // read when the report is asked for (lerData).
    for (QLineEdit* e : {m_dataInicial, m_dataFinal}) {
        // Up to twelve characters of digits, slashes and spaces. "01/03/2008" takes ten, and
        // anything else is refused as it is typed.
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9/ ]{0,12}")), e));
        e->setPlaceholderText(QStringLiteral("dd/mm/aa"));
        e->setMaximumWidth(90);
    }
    m_tipoPedido = combo(pai, QStringLiteral("ComboBox1"), itens(tiposDePedido()));
    m_botaoMontar = new QPushButton(QStringLiteral("Montar Relatório"), pai);
    m_botaoMontar->setObjectName(QStringLiteral("BitBtn1"));
    m_botaoMontar->setAutoDefault(true);
    m_botaoCancelar = new QPushButton(QStringLiteral("Cancelar"), pai);
    m_botaoCancelar->setObjectName(QStringLiteral("BitBtn2"));
    m_botaoCancelar->setAutoDefault(true);
    m_materia = combo(pai, QStringLiteral("ComboBox4"), {});
    // Options with no choices get a free-text field, the others an editable combo. Each widget is
    // kept with its option, and restaurarLayout and layoutDoPainel later walk these pairs.
    for (const auto& o : opcoesLayout()) {
        QWidget* w = nullptr;
        if (o.escolhas.empty()) {
            w = new QLineEdit(pai);
            w->setObjectName(q(o.controle));
        } else {
            w = combo(pai, q(o.controle), itens(o.escolhas));
        }
        if (!o.dica.empty()) {
            w->setToolTip(q(o.dica));
        }
        m_controlesLayout.emplace_back(&o, w);
    }

    const auto rotulo = [pai](const std::string& texto) { return new QLabel(q(texto), pai); };
    // Report selection on the left, layout on the right.
    g->addWidget(rotulo("Loja (CNPJ):"), 0, 0);
    g->addWidget(m_loja, 0, 1, 1, 3);
    g->addWidget(m_nomeLoja, 1, 1, 1, 3);
    g->addWidget(rotulo("Período:"), 2, 0);
    g->addWidget(m_dataInicial, 2, 1);
    g->addWidget(rotulo("a"), 2, 2, Qt::AlignCenter);
    g->addWidget(m_dataFinal, 2, 3);
    g->addWidget(rotulo("Tipo de Pedido"), 3, 0);
    g->addWidget(m_tipoPedido, 3, 1, 1, 3);
    g->addWidget(rotulo("Matéria Prima"), 4, 0);
    g->addWidget(m_materia, 4, 1, 1, 3);
    // Rows 0 to 4 on the left hold the fixed selection fields, so layout options on the left start
    // at row 5, while options on the right fill columns 5 and 6 from row 0.
    int esquerda = 5;
    int direita = 0;
    for (const auto& [o, w] : m_controlesLayout) {
        QLabel* r = rotulo(o->rotulo);
        r->setToolTip(w->toolTip());
        if (o->naSelecao) {
            g->addWidget(r, esquerda, 0);
            g->addWidget(w, esquerda, 1, 1, 3);
            if (!o->dica.empty()) {
                // Said beside it, too: what it changes.
                auto* dica = new QLabel(q(o->dica), pai);
                dica->setWordWrap(true);
                dica->setStyleSheet(QStringLiteral("color: gray;"));
                // The hint takes its own full-width row. Example: an option on row 5 with a hint
                // puts the hint on row 6 and the next option on row 7.
                g->addWidget(dica, ++esquerda, 0, 1, 4);
            }
            ++esquerda;
        } else {
            // Narrow fields, so that the labels show whole.
            w->setMaximumWidth(110);
            g->addWidget(r, direita, 5);
            g->addWidget(w, direita++, 6);
        }
    }
    // The buttons go one row below the last left-hand row, leaving an empty row between. With no
    // left-hand options, esquerda stays 5 and the buttons sit on row 6.
    g->addWidget(m_botaoMontar, esquerda + 1, 0, 1, 2);
    g->addWidget(m_botaoCancelar, esquerda + 1, 2, 1, 2);
    // Column 4 stays empty as a gap between the selection and the layout columns.
    g->setColumnMinimumWidth(4, 24);
    // The selection on the left keeps to its width so the layout labels show
    // whole; the material list opens wider for long names.
    for (QComboBox* c : {m_loja, m_tipoPedido, m_materia}) {
        c->setMaximumWidth(250);
    }
    m_materia->view()->setMinimumWidth(420);

    const auto ordem = ordemTabulacao();
    // Each widget is chained to the next, so Tab follows ordemTabulacao's list from start to end.
    for (int i = 0; i + 1 < ordem.size(); ++i) {
        setTabOrder(ordem[i], ordem[i + 1]);
    }
    // Enter moves on from these four, as Tab would.
    for (QWidget* w : {static_cast<QWidget*>(m_loja), static_cast<QWidget*>(m_dataInicial),
                       static_cast<QWidget*>(m_dataFinal), static_cast<QWidget*>(m_tipoPedido)}) {
        w->installEventFilter(this);
    }
    // Typing in an editable combo goes to its line edit, so Enter must be caught there as well as
    // on the combo itself.
    m_loja->lineEdit()->installEventFilter(this);
    m_tipoPedido->lineEdit()->installEventFilter(this);
    connect(m_botaoMontar, &QPushButton::clicked, this, [this] { montarRelatorio(); });
    connect(m_botaoCancelar, &QPushButton::clicked, this, [this] { cancelarParametros(); });
    m_tipoPedido->setCurrentIndex(0);
}

void FormSNGPC::mostrarNomeLoja()
{
    QString nome;
    const std::string texto = s(m_loja->currentText());
    // The first item that mesmaLoja matches gives the name. With no match, the label is cleared.
    for (int i = 0; i < m_loja->count(); ++i) {
        if (mesmaLoja(s(m_loja->itemText(i)), texto)) {
            nome = m_loja->itemData(i, kPapelNomeLoja).toString();
            break;
        }
    }
    m_nomeLoja->setText(nome);
}

QList<QWidget*> FormSNGPC::ordemTabulacao() const
{
    // Tab goes through the selection fields and Montar first, then the right-hand layout fields,
    // Cancelar, the left-hand layout fields and finally the material list.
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
    m_rotuloProgresso->setWordWrap(true);
    // Stops the run while it loads or waits: nothing is written.
    m_botaoCancelarCarga = new QPushButton(QStringLiteral("Cancelar"), m_painelProgresso);
    m_botaoCancelarCarga->setObjectName(QStringLiteral("BotaoCancelarCarga"));
    connect(m_botaoCancelarCarga, &QPushButton::clicked, this, [this] { cancelarCarga(); });
    c->addWidget(m_tituloProgresso);
    c->addWidget(m_pizza, 1);
    c->addWidget(m_rotuloProgresso);
    c->addWidget(m_botaoCancelarCarga, 0, Qt::AlignHCenter);

    // The saving notice, with a bar that moves and the seconds elapsed, so
    // that a save of some seconds does not look frozen: ten steps a second.
    m_avisoSalvando = new QFrame(centralWidget());
    m_avisoSalvando->setObjectName(QStringLiteral("PainelSalvando"));
    m_avisoSalvando->setAutoFillBackground(true);
    m_avisoSalvando->setFrameShape(QFrame::Panel);
    auto* salvando = new QVBoxLayout(m_avisoSalvando);
    salvando->setContentsMargins(6, 3, 6, 4);
    salvando->setSpacing(2);
    auto* textoSalvando =
        new QLabel(QStringLiteral("Salvando as informações no Banco de Dados. Favor aguardar..."),
                   m_avisoSalvando);
    textoSalvando->setAlignment(Qt::AlignCenter);
    textoSalvando->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
    m_barraSalvando = new QProgressBar(m_avisoSalvando);
    m_barraSalvando->setObjectName(QStringLiteral("BarraSalvando"));
    // The bar runs from 0 to kPassosBarraSalvando and is stepped by avancarSalvando on each timer
    // tick.
    m_barraSalvando->setRange(0, kPassosBarraSalvando);
    m_barraSalvando->setTextVisible(true);
    m_barraSalvando->setMaximumHeight(14);
    salvando->addWidget(textoSalvando);
    salvando->addWidget(m_barraSalvando);
    m_avisoSalvando->hide();
    m_relogioSalvando = new QTimer(this);
    m_relogioSalvando->setInterval(100);
    connect(m_relogioSalvando, &QTimer::timeout, this, [this] { avancarSalvando(); });

    // Shown when the window is closed during a report: it closes at the end.
    m_avisoFechando = new QLabel(QStringLiteral("Aguarde: o relatório em andamento é cancelado "
                                                "(ou, se já estava salvando, termina de ser "
                                                "gravado); a janela fecha em seguida."),
                                 centralWidget());
    m_avisoFechando->setObjectName(QStringLiteral("PainelFechando"));
    m_avisoFechando->setAlignment(Qt::AlignCenter);
    m_avisoFechando->setWordWrap(true);
    m_avisoFechando->setAutoFillBackground(true);
    m_avisoFechando->setFrameShape(QFrame::Panel);
    m_avisoFechando->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold;"));
    m_avisoFechando->hide();
}

void FormSNGPC::mostrarSalvando(bool visivel)
{
    // The notice's position is fixed and set again on every call, and raise keeps it above the
    // panels.
    m_avisoSalvando->setGeometry(192, 104, 417, 48);
    m_avisoSalvando->setVisible(visivel);
    m_avisoSalvando->raise();
    if (visivel) {
        // Each showing restarts the elapsed time and the bar, so a second save counts from 0 s.
        m_inicioSalvando.start();
        m_barraSalvando->setValue(0);
        m_barraSalvando->setFormat(QStringLiteral("0 s"));
        m_relogioSalvando->start();
    } else {
        m_relogioSalvando->stop();
    }
}

void FormSNGPC::avancarSalvando()
{
    // The value wraps: at kPassosBarraSalvando, the next tick gives 0, so the bar keeps moving
    // however long the save takes.
    m_barraSalvando->setValue((m_barraSalvando->value() + 1) % (kPassosBarraSalvando + 1));
    // Whole seconds only: 2500 ms elapsed shows "2 s".
    m_barraSalvando->setFormat(QStringLiteral("%1 s").arg(m_inicioSalvando.elapsed() / 1000));
}

void FormSNGPC::restaurarLayout()
{
    for (const auto& [o, w] : m_controlesLayout) {
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            // findText gives -1 when the default is not among the items, and setCurrentIndex(-1)
            // leaves the combo with no current item.
            c->setCurrentIndex(c->findText(q(o->padrao), Qt::MatchExactly));
        } else {
            // Every option without a combo was built as a QLineEdit, which the static_cast relies
            // on.
            static_cast<QLineEdit*>(w)->setText(q(o->padrao));
        }
    }
}

LayoutListagem FormSNGPC::layoutDoPainel() const
{
    LayoutListagem l;
    for (const auto& [o, w] : m_controlesLayout) {
        if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            // Each option names, through a pointer to member, the LayoutListagem field its text
            // goes into. Fields that no option names keep their default values.
            l.*o->campo = s(c->currentText());
        } else {
            l.*o->campo = s(static_cast<const QLineEdit*>(w)->text());
        }
    }
    return l;
}

} // namespace zandoval
