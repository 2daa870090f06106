// The main window on Qt's offscreen platform against the private server:
// its size, title and menu, the activation checks, the parameters panel, what
// confirming and cancelling write, the requests refused (period, store), and
// one report at a time.
#include "BancosDoPrograma.h"
#include "Connection.h"
#include "Contexto.h"
#include "ControleRelatorio.h"
#include "DM.h"
#include "DM2.h"
#include "DetalheConsumo.h"
#include "FormSNGPC.h"
#include "Inicializacao.h"
#include "Modais.h"
#include "Pizza.h"
#include "PlataformaTeste.h"
#include "Precondicoes.h"
#include "TestServer.h"
#include "Transaction.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <thread>

using namespace zandoval;
using namespace zandoval::teste;

namespace {

class Janela : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_bancos = new BancosDoPrograma(200, "balconista");
        s_suite = s_bancos->suite.get();
        s_if = s_bancos->interface.get();
    }
    static void TearDownTestSuite() { delete s_bancos; }
    void SetUp() override
    {
        s_if->run("delete from PERIODO");
        s_suite->run("delete from RP_VENDAMP; delete from RP_CONSMP");
        plataforma.usuario = "balconista";
        plataforma.configurarServidor(TestServer::address());
        ASSERT_FALSE(iniciar(dm, dm2, contexto, plataforma).encerrar);
        criarJanela();
    }
    // The main window over what start-up found out.
    void criarJanela()
    {
        janela = std::make_unique<FormSNGPC>(contexto, plataforma, dm, dm2);
        // No printer here: the output step keeps what it was given.
        janela->passoDeSaida = [this](const ResultadoRelatorio& r) {
            ++saidas;
            mensagensNaSaida = plataforma.mensagens.size();
            papelPedido = r.solicitacao.layout.papel;
            lojaPedida = r.solicitacao.CNPJLoja;
            relatorio = r.gerarPaginas({});
        };
    }
    void TearDown() override
    {
        soltarCarga();
        QLocale::setDefault(QLocale::c());
    }
    // A control by the suite's component name.
    template <class W = QWidget> W* controle(const char* nome)
    {
        W* w = janela->findChild<W*>(QString::fromUtf8(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    QComboBox* combo(const char* nome) { return controle<QComboBox>(nome); }
    QLineEdit* edit(const char* nome) { return controle<QLineEdit>(nome); }
    // The user goes to another (non-modal) window of the program and comes
    // back: an activation.
    void voltarDeOutraJanela()
    {
        const int antes = janela->ativacoes();
        QWidget outra;
        outra.show();
        QApplication::setActiveWindow(&outra);
        esperar([&] { return QGuiApplication::focusWindow() == outra.windowHandle(); });
        EXPECT_EQ(QGuiApplication::focusWindow(), outra.windowHandle());
        outra.close();
        QApplication::setActiveWindow(janela.get());
        esperar([&] { return janela->ativacoes() > antes; });
    }
    void mostrar()
    {
        janela->show();
        QApplication::setActiveWindow(janela.get());
        esperar([&] { return janela->ativacoes() > 0; });
    }
    // The window shown and its panel open on March 2008.
    void abrirMarco()
    {
        mostrar();
        janela->abrirParametros();
        edit("DBEdit9")->setText("01/03/08");
        edit("DBEdit10")->setText("31/03/08");
    }
    // "Montar Relatório", then the event loop turns until the run has ended
    // and its output step has run.
    void montar()
    {
        janela->montarRelatorio();
        esperarFimDoRelatorio();
    }
    void esperarFimDoRelatorio()
    {
        QElapsedTimer relogio;
        relogio.start();
        while (janela->relatorioEmAndamento()) {
            if (relogio.elapsed() > 120000) {
                ADD_FAILURE() << "the run did not end in two minutes";
                return;
            }
            QTest::qWait(5);
        }
    }
    // Runs `sonda` once on the window's thread while the run is held in its
    // load: a transaction of the test has written RP_CONSMP, and the load's
    // writing transaction, which reserves that table, waits at its start for
    // the test's to end. The progress panel is up ("Carregando as vendas"),
    // nothing is written yet. After what `sonda` posted, the test's
    // transaction rolls back and the run goes on. Called before the request.
    template <class Sonda> void duranteACarga(bool& sondado, Sonda sonda)
    {
        reterCarga();
        auto* timer = new QTimer(janela.get());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [this, timer, &sondado, sonda] {
            if (!sondado && janela->relatorioEmAndamento() &&
                janela->findChild<QWidget*>(QStringLiteral("PainelTermometro"))->isVisible()) {
                sondado = true;
                timer->stop();
                sonda();
                soltarCargaEmSeguida();
            }
        });
        timer->start();
    }
    // The next run stops at the start of its load's writing until soltarCarga.
    void reterCarga()
    {
        conexaoRetencao = std::make_unique<Connection>(s_suite->suiteSettings());
        retencao = std::make_unique<Transaction>(*conexaoRetencao);
        retencao->execute("insert into RP_CONSMP (CODIGOCONSMP, CNPJ, NOMEINSUMO) "
                          "values (-1, '00000000000000', 'retida')");
    }
    // The held run goes on once the window's thread has done what is
    // posted before this.
    void soltarCargaEmSeguida()
    {
        QMetaObject::invokeMethod(
            janela.get(), [this] { soltarCarga(); }, Qt::QueuedConnection);
    }
    // The run held by duranteACarga or reterCarga goes on.
    void soltarCarga()
    {
        if (retencao) {
            retencao->rollback();
            retencao.reset();
        }
    }
    // RP_CONSMP refuses a run's totals while it lasts (not reterCarga's row,
    // of code -1): a run fails in its consolidation, after its load. Dropped
    // however the test ends.
    struct RecusaNaConsolidacao
    {
        RecusaNaConsolidacao()
            : admin(s_suite->suiteSettings())
        {
            executeDirect(admin, "create exception RECUSADO 'recusado'");
            try {
                executeDirect(admin, "create trigger RECUSA for RP_CONSMP before insert as begin "
                                     "if (new.CODIGOCONSMP >= 0) then exception RECUSADO; end");
            } catch (...) {
                soltar("drop exception RECUSADO");
                throw;
            }
        }
        ~RecusaNaConsolidacao()
        {
            soltar("drop trigger RECUSA");
            soltar("drop exception RECUSADO");
        }
        void soltar(const char* sql)
        {
            try {
                executeDirect(admin, sql);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
        Connection admin;
    };
    template <class Condicao> static void esperar(Condicao c, int ms = 3000)
    {
        for (int i = 0; i < ms / 10 && !c(); ++i) {
            QTest::qWait(10);
        }
    }
    // Turns the event loop until what was posted to this thread before the
    // call (queued signals, zero-time timers) has been delivered.
    static void esperarOQueFoiPostado()
    {
        auto chegou = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            qApp, [chegou] { *chegou = true; }, Qt::QueuedConnection);
        esperar([&] { return *chegou; });
        EXPECT_TRUE(*chegou);
    }
    static std::int64_t contar(const std::string& sql, bool interface = false)
    {
        Connection c(interface ? s_if->interfaceSettings() : s_suite->suiteSettings());
        return queryDirect(c, sql).rows[0][0].asInt();
    }

    static BancosDoPrograma* s_bancos;
    static ScratchDatabase* s_suite;
    static ScratchDatabase* s_if;
    PlataformaTeste plataforma{"test_janela"};
    std::string papelPedido;
    std::string lojaPedida;
    int saidas = 0;
    std::size_t mensagensNaSaida = 0; // messages shown when the output step began
    DocumentoRelatorio relatorio;
    Contexto contexto;
    DM dm;
    DM2 dm2;
    std::unique_ptr<FormSNGPC> janela;
    // Declared after the window: a run they hold is let go before the window
    // waits for it.
    std::unique_ptr<Connection> conexaoRetencao;
    std::unique_ptr<Transaction> retencao;
};

BancosDoPrograma* Janela::s_bancos = nullptr;
ScratchDatabase* Janela::s_suite = nullptr;
ScratchDatabase* Janela::s_if = nullptr;

} // namespace

// The run controller on its own: a run's signals in their order, one run at a
// time, a run over the rows of the last, a store refused, a run that fails,
// the controller destroyed while a run goes on; the run's connections taken
// from their opening and handed back from run to run.
TEST_F(Janela, TheRunControllerRunsOneRunAtATime)
{
    janela.reset();
    const auto solicitacao = [&](const std::string& loja) {
        EntradaRelatorio entrada;
        entrada.loja = loja;
        entrada.estacao = contexto.EstacaoLocal;
        entrada.tipoPedido = kTipoPedidoPadrao;
        entrada.inicio = lerData("01/03/08");
        entrada.fim = lerData("31/03/08");
        return *conferirSolicitacao(entrada).solicitacao;
    };
    // Where the result goes: a destination given with the request, or once
    // the month is saved (the output step waits for it), one that fails,
    // none at all (nowhere), or none given (a run with nothing to output
    // must not wait for one).
    enum class Destino { comASolicitacao, depoisDeSalvo, falhando, nenhum, naoDado };
    class DestinoDoTeste : public DestinoRelatorio
    {
    public:
        DestinoDoTeste(std::vector<std::string>& sinais, bool falhar)
            : m_sinais(sinais)
            , m_falhar(falhar)
        {
        }
        void entregar(const ResultadoRelatorio& r) override
        {
            m_sinais.push_back("entregue " + std::to_string(r.carga.linhas > 0));
            if (m_falhar) {
                throw std::runtime_error("disco cheio");
            }
        }

    private:
        std::vector<std::string>& m_sinais;
        bool m_falhar;
    };
    struct Caso
    {
        const char* nome;
        std::string loja;
        bool falha = false;
        Destino destino;
        std::vector<std::string> sinais;
        bool resultado = true;
        std::size_t mensagens = 0;
        bool falhaNaEntrega = false;
    };
    const Caso casos[] = {
        {"primeira",
         contexto.CNPJEstacao,
         false,
         Destino::comASolicitacao,
         {"lojaAceita", "entregue 1", "terminado"}},
        {"de novo, sobre as linhas da primeira, o destino dado depois de salvo o mês",
         contexto.CNPJEstacao,
         false,
         Destino::depoisDeSalvo,
         {"lojaAceita", "destino", "entregue 1", "terminado"}},
        {"saída que falha",
         contexto.CNPJEstacao,
         false,
         Destino::falhando,
         {"lojaAceita", "entregue 1", "terminado"},
         true,
         0,
         true},
        {"sem destino", contexto.CNPJEstacao, false, Destino::nenhum, {"lojaAceita", "terminado"}},
        {"loja recusada", "99888777000166", false, Destino::naoDado, {"terminado"}, true, 1},
        {"falha", contexto.CNPJEstacao, true, Destino::naoDado, {"lojaAceita", "terminado"}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::optional<RecusaNaConsolidacao> recusa;
        if (c.falha) {
            recusa.emplace();
        }
        std::vector<std::string> sinais;
        {
            ControleRelatorio controle(dm, dm2);
            // (queued to this thread: the run signals from its own)
            QObject::connect(&controle, &ControleRelatorio::lojaAceita, &controle,
                             [&] { sinais.push_back("lojaAceita"); });
            QObject::connect(&controle, &ControleRelatorio::terminado, &controle,
                             [&] { sinais.push_back("terminado"); });
            if (c.destino == Destino::comASolicitacao || c.destino == Destino::falhando) {
                ASSERT_TRUE(controle.iniciar(
                    solicitacao(c.loja),
                    std::make_unique<DestinoDoTeste>(sinais, c.destino == Destino::falhando)));
            } else if (c.destino == Destino::nenhum) {
                ASSERT_TRUE(controle.iniciar(solicitacao(c.loja), nullptr));
            } else {
                ASSERT_TRUE(controle.iniciarComDestinoAEscolher(solicitacao(c.loja)));
            }
            EXPECT_FALSE(controle.iniciarComDestinoAEscolher(solicitacao(c.loja)));
            if (c.destino == Destino::depoisDeSalvo) {
                // The month saved and the run's end taken on this thread: no
                // end said while where it goes is not known.
                esperar([&] { return controle.aguardaDestino(); }, 60000);
                ASSERT_TRUE(controle.aguardaDestino());
                esperarOQueFoiPostado();
                sinais.push_back("destino");
                controle.definirDestino(std::make_unique<DestinoDoTeste>(sinais, false));
            }
            esperar([&] { return !sinais.empty() && sinais.back() == "terminado"; }, 60000);
            EXPECT_EQ(sinais, c.sinais);
            const DesfechoRelatorio& d = controle.desfecho();
            EXPECT_EQ(d.resultado.has_value(), c.resultado);
            EXPECT_EQ(static_cast<bool>(d.falha), c.falha);
            EXPECT_EQ(static_cast<bool>(d.falhaNaEntrega), c.falhaNaEntrega);
            EXPECT_EQ(d.mensagens.size(), c.mensagens);
            if (d.resultado && !c.mensagens) {
                EXPECT_GT(d.resultado->carga.linhas, 0u);
            }
            controle.liberar();
        }
    }

    // Destroyed while a run goes on: it returns once the run (and its
    // clean-up) is over, the run committed.
    s_suite->run("delete from RP_VENDAMP");
    {
        ControleRelatorio controle(dm, dm2);
        controle.iniciarComDestinoAEscolher(solicitacao(contexto.CNPJEstacao));
    }
    Connection leitor(s_suite->suiteSettings());
    EXPECT_GT(queryDirect(leitor, "select count(*) from RP_VENDAMP where CNPJ = ?",
                          {contexto.CNPJEstacao})
                  .rows.at(0)
                  .at(0)
                  .asInt(),
              0);

    // One controller for several requests, the first made right after its
    // connections' opening began: each run takes the connections from where
    // they are (the opening, or the run before, which handed them back), and
    // its output step reads the month's detail and the register's stock on
    // them. Letting the run go before its end does nothing: not while it
    // runs, not in its output step.
    class Leitura : public DestinoRelatorio
    {
    public:
        struct Lido
        {
            std::uint64_t linhasDoDetalhe = 0;
            std::size_t materiasDoEstoque = 0;
            bool emAndamentoAposLiberar = false;
        };
        Leitura(ControleRelatorio& controle, std::optional<Lido>& lido)
            : m_controle(controle)
            , m_lido(lido)
        {
        }
        void entregar(const ResultadoRelatorio& r) override
        {
            m_controle.liberar();
            Lido lido;
            r.lerDetalhe([&](const LinhaDetalhe&) { ++lido.linhasDoDetalhe; });
            lido.materiasDoEstoque = r.lerEstoque(r.totais).materias.size();
            lido.emAndamentoAposLiberar = m_controle.emAndamento();
            m_lido = lido;
        }

    private:
        ControleRelatorio& m_controle;
        std::optional<Lido>& m_lido;
    };
    {
        ControleRelatorio controle(dm, dm2);
        controle.abrirConexoes();
        for (int vez = 1; vez <= 3; ++vez) {
            SCOPED_TRACE(vez);
            bool terminou = false;
            QObject::connect(
                &controle, &ControleRelatorio::terminado, &controle, [&] { terminou = true; },
                Qt::SingleShotConnection);
            std::optional<Leitura::Lido> lido;
            ASSERT_TRUE(controle.iniciar(solicitacao(contexto.CNPJEstacao),
                                         std::make_unique<Leitura>(controle, lido)));
            controle.liberar(); // (nothing while it runs)
            EXPECT_TRUE(controle.emAndamento());
            esperar([&] { return terminou; }, 60000);
            ASSERT_TRUE(terminou);
            const DesfechoRelatorio& d = controle.desfecho();
            EXPECT_FALSE(d.falha);
            EXPECT_FALSE(d.falhaNaEntrega);
            ASSERT_TRUE(d.resultado);
            EXPECT_GT(d.resultado->carga.linhas, 0u);
            ASSERT_TRUE(lido);
            EXPECT_EQ(lido->linhasDoDetalhe, d.resultado->carga.linhas);
            EXPECT_GT(lido->materiasDoEstoque, 0u);
            EXPECT_TRUE(lido->emAndamentoAposLiberar) << "let go in its output step";
            controle.liberar();
        }
    }

    // Destroyed while its connections are being opened (the window closed
    // right after its first activation): it returns, with no crash or hang,
    // and the set, which no run took, goes with the opening (the sanitizer's
    // leak check sees it if not).
    {
        ControleRelatorio controle(dm, dm2);
        controle.abrirConexoes();
    }
}

// The activation checks wait for the server off the window's thread: while
// another workstation holds INSUMOS, the window's event loop goes on.
TEST_F(Janela, TheActivationChecksWaitForTheServerOffTheWindowsThread)
{
    Connection outra(s_suite->suiteSettings());
    auto reserva = std::make_unique<Transaction>(outra, std::vector<std::string>{"INSUMOS"});
    // INSUMOS is let go once the event loop has turned while the checks are
    // under way (or after ten seconds, when it never did).
    std::atomic<bool> girouAntesDeSoltar{false};
    std::atomic<bool> soltando{false};
    std::thread soltar([&] {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!girouAntesDeSoltar && std::chrono::steady_clock::now() < limite) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        soltando = true;
        reserva->commit();
    });
    QTimer sonda;
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        if (janela->ocupada() && !soltando) {
            girouAntesDeSoltar = true;
        }
    });
    sonda.start(10);
    mostrar();
    esperar([&] { return !janela->ocupada(); }, 30000);
    sonda.stop();
    soltar.join();
    EXPECT_TRUE(girouAntesDeSoltar);
    EXPECT_GT(combo("ComboBox4")->count(), 1);
}

TEST_F(Janela, SizeTitleMenuAndHiddenSurfaces)
{
    mostrar();
    // The frame included (the offscreen platform draws a frame of 2 pixels),
    // centred with it.
    esperar([&] { return janela->frameGeometry().size() == QSize(940, 600); });
    EXPECT_EQ(janela->frameGeometry().size(), QSize(940, 600));
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((janela->frameGeometry().center() - tela.center()).manhattanLength(), 2);
    EXPECT_EQ(janela->windowTitle().toStdString(),
              " VEK SISTEMAS - RELATÓRIOS     Usuário: \"balconista\"     Estação: 01     Loja: "
              "11.222.333/0001-81");
    const auto entradas = janela->menuBar()->actions();
    ASSERT_EQ(entradas.size(), 2);
    EXPECT_EQ(entradas[0]->text(), "Montar Relatório");
    EXPECT_EQ(entradas[1]->text(), "Sair");
    EXPECT_EQ(entradas[1]->menu(), nullptr);
    const auto sub = entradas[0]->menu()->actions();
    ASSERT_EQ(sub.size(), 1);
    EXPECT_EQ(sub[0]->text(), "Matérias Primas");
    const auto comandos = sub[0]->menu()->actions();
    ASSERT_EQ(comandos.size(), 1);
    EXPECT_EQ(comandos[0]->text(), "Consumo de Matérias Primas");
    EXPECT_FALSE(controle("PainelConfig")->isVisible());
    EXPECT_FALSE(controle("PainelTermometro")->isVisible());
    EXPECT_FALSE(controle("PainelSalvando")->isVisible());
}

TEST_F(Janela, ActivationRunsAtFirstShowAndOnReturnButNotAfterAMessageBox)
{
    mostrar();
    ASSERT_EQ(janela->ativacoes(), 1);
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_EQ(combo("ComboBox4")->itemText(0), "Todas as matérias primas");
    EXPECT_GT(combo("ComboBox4")->count(), 30);
    EXPECT_EQ(combo("ComboBox4")->currentIndex(), 0);
    EXPECT_EQ(combo("ComboBox2")->currentText(), "11222333000181");
    EXPECT_EQ(combo("ComboBox1")->currentText(), "Pedido");
    EXPECT_GT(contar("select count(*) from INSUMOS"), 30);

    // A modal message box closing hands the focus back: no activation.
    quandoModal<QMessageBox>([](QMessageBox* m) { m->accept(); });
    QMessageBox::information(janela.get(), "ZANDOVAL", "aviso");
    esperar([&] { return janela->isActiveWindow(); });
    esperarOQueFoiPostado();
    EXPECT_EQ(janela->ativacoes(), 1);

    // Coming back from a non-modal window of the program is an activation.
    combo("ComboBox4")->setCurrentIndex(3);
    voltarDeOutraJanela();
    EXPECT_EQ(janela->ativacoes(), 2);
    EXPECT_EQ(combo("ComboBox4")->currentIndex(), 0); // selections reset
}

TEST_F(Janela, ALateFirstActivationDoesNotRunTheChecksAgain)
{
    // A slow window manager: the first display's activation is held back
    // until the fallback of the first display has run the checks.
    struct Retida : QObject
    {
        QWidget* janela = nullptr;
        bool reter = true;
        bool eventFilter(QObject* alvo, QEvent* e) override
        {
            return reter && alvo == janela && e->type() == QEvent::WindowActivate;
        }
    } retida;
    retida.janela = janela.get();
    qApp->installEventFilter(&retida);
    janela->show();
    QApplication::setActiveWindow(janela.get());
    esperar([&] { return janela->ativacoes() > 0; });
    ASSERT_EQ(janela->ativacoes(), 1);
    retida.reter = false;
    QEvent tardia(QEvent::WindowActivate);
    QApplication::sendEvent(janela.get(), &tardia);
    esperarOQueFoiPostado();
    EXPECT_EQ(janela->ativacoes(), 1);
    qApp->removeEventFilter(&retida);

    // Activations after that run as before.
    voltarDeOutraJanela();
    EXPECT_EQ(janela->ativacoes(), 2);
}

TEST_F(Janela, ThePanelsDefaultsTabOrderAndEnterKey)
{
    mostrar();
    janela->abrirParametros();
    ASSERT_TRUE(controle("PainelConfig")->isVisible());
    EXPECT_EQ(controle("PainelConfig")->geometry(), QRect(8, 8, 657, 417));
    const std::pair<QComboBox*, const char*> combos[] = {{combo("ComboBox15"), "60"},
                                                         {combo("ComboBox7"), "A4"},
                                                         {combo("ComboBox9"), "Lucida Console"},
                                                         {combo("ComboBox10"), "13"},
                                                         {combo("ComboBox6"), "S"},
                                                         {combo("ComboBox8"), "S"},
                                                         {combo("ComboBox13"), "S"},
                                                         {combo("ComboBox14"), "N"},
                                                         {combo("ComboBox11"), "Lucida Console"},
                                                         {combo("ComboBox12"), "10"},
                                                         {combo("FormatoNumeros"), "1.234,56"},
                                                         {combo("ComboBox3"), "S"},
                                                         {combo("ComboBox1"), "Pedido"}};
    for (const auto& [c, texto] : combos) {
        EXPECT_EQ(c->currentText().toStdString(), texto);
    }
    EXPECT_EQ(combo("ComboBox15")->count(), 71);
    EXPECT_EQ(combo("ComboBox10")->count(), 28);
    EXPECT_EQ(combo("ComboBox9")->itemText(1), "Courrier New");
    EXPECT_EQ(combo("ComboBox1")->itemText(4), "Próprio");
    // Margins in centimetres, with a decimal comma.
    EXPECT_EQ(edit("Edit2")->text(), "2,9");
    EXPECT_EQ(edit("Edit4")->text(), "2,2");
    EXPECT_EQ(edit("Edit3")->text(), "2,9");
    EXPECT_FALSE(combo("ComboBox3")->toolTip().isEmpty());
    // The store field with the store's name beside it; the list names each.
    EXPECT_EQ(controle<QLabel>("NomeLoja")->text(), "Farmácia de Manipulação Fórmula Certa");
    EXPECT_EQ(combo("ComboBox2")->itemData(0, FormSNGPC::kPapelNomeLoja).toString(),
              "Farmácia de Manipulação Fórmula Certa");

    // Tab walks the 22 controls in their order.
    const auto ordem = janela->ordemTabulacao();
    ASSERT_EQ(ordem.size(), 22);
    ordem[0]->setFocus();
    for (int i = 1; i < ordem.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QWidget* f = QApplication::focusWidget();
        EXPECT_TRUE(f == ordem[i] || f->parentWidget() == ordem[i]) << i;
    }

    // Enter walks store, first day, last day, order type, then the button,
    // without pressing it.
    combo("ComboBox2")->setFocus();
    const QWidget* esperado[] = {edit("DBEdit9"), edit("DBEdit10"), combo("ComboBox1"),
                                 controle("BitBtn1")};
    for (const QWidget* w : esperado) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const QWidget* f = QApplication::focusWidget();
        EXPECT_TRUE(f == w || f->parentWidget() == w);
    }
    EXPECT_TRUE(controle("PainelConfig")->isVisible());
    EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), 0);
}

TEST_F(Janela, ConfirmingStoresThePeriodAndBuildsTheTotals)
{
    abrirMarco();
    montar();
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_FALSE(controle("PainelConfig")->isVisible());
    EXPECT_FALSE(controle("PainelTermometro")->isVisible());
    EXPECT_EQ(contar("select count(*) from PERIODO where DATAINICIAL = '2008-03-01' and "
                     "DATAFINAL = '2008-03-31'",
                     true),
              1);
    EXPECT_GT(contar("select count(*) from RP_VENDAMP"), 300);
    EXPECT_GT(contar("select count(*) from RP_CONSMP"), 30);
    // The gauge went round once per order.
    EXPECT_EQ(controle<Pizza>("Pizza")->progress(), controle<Pizza>("Pizza")->maximum());
    // The output step got the listing of these totals, on the chosen paper.
    EXPECT_EQ(papelPedido, "A4");
    ASSERT_FALSE(relatorio.paginas.empty());
    EXPECT_EQ(relatorio.paginas[0].textos[0].texto, "Consumo de Matérias Primas");
    EXPECT_EQ(relatorio.paginas[0].textos[1].texto.rfind(
                  "Período: 01/03/08 a 31/03/08    Data Emissão: ", 0),
              0u);
    // Whose report it is: the store's name in the register, its CNPJ, the type.
    EXPECT_EQ(relatorio.paginas[0].textos[2].texto,
              "Loja: Farmácia de Manipulação Fórmula Certa (CNPJ 11.222.333/0001-81)");
    EXPECT_EQ(relatorio.paginas[0].textos[3].texto, "Tipo de pedido: Pedido");

    // Opening again shows the stored period.
    janela->abrirParametros();
    EXPECT_EQ(edit("DBEdit9")->text(), "01/03/08");
    EXPECT_EQ(edit("DBEdit10")->text(), "31/03/08");
}

// What the figures leave out is said once, in one box, after the output step.
TEST_F(Janela, TheRunsAccountIsOneMessageAfterTheOutput)
{
    Connection c(s_suite->suiteSettings());
    executeDirect(c,
                  "insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values "
                  "('01', 990003, ?, 'Pedido')",
                  {Date{std::chrono::year{2008}, std::chrono::month{5}, std::chrono::day{15}}});
    executeDirect(c, "insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, QDECAPSULAS, "
                     "QDEROTULOS) values ('01', 990003, 1, 'Cápsula', 30, 1)");
    for (const char* nome : {"Finasterida", "Minoxidil"}) {
        executeDirect(c,
                      "insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, QDE, UNID) "
                      "values ('01', 990003, 1, ?, 1, '')",
                      {nome});
    }
    mostrar();
    janela->abrirParametros();
    edit("DBEdit9")->setText("15/05/08");
    edit("DBEdit10")->setText("15/05/08");
    const auto antes = plataforma.mensagens.size();
    montar();
    s_suite->run("delete from COMPEDID where NPEDIDO = 990003; delete from PEDIFORM where "
                 "NPEDIDO = 990003; delete from PEDIDOS where NPEDIDO = 990003");
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    ASSERT_EQ(saidas, 1);
    EXPECT_EQ(mensagensNaSaida, antes);
    ASSERT_EQ(plataforma.mensagens.size(), antes + 1);
    // The sample's own notes (its CONVUNID) may follow.
    EXPECT_EQ(plataforma.mensagens.back().rfind(
                  "Observações sobre os totais:\r\r2 linhas de fórmula sem unidade de medida "
                  "ficaram fora dos totais (1 de Finasterida e 1 de Minoxidil): informe a unidade "
                  "do insumo na fórmula e gere o relatório de novo.",
                  0),
              0u)
        << plataforma.mensagens.back();
}

// The program's own output step: "Output Options" opens while the month
// loads; cancelled, nothing is output, and the run ends all the same, with
// its figures written and its account said.
TEST_F(Janela, TheOutputDialogOpensDuringTheLoadAndCancellingItEndsTheRun)
{
    janela->passoDeSaida = nullptr;
    bool perguntou = false;
    bool carregando = false;
    reterCarga(); // until the dialog is answered
    quandoModal<QDialog>(
        [&](QDialog* d) {
            perguntou = true;
            carregando =
                janela->relatorioEmAndamento() && contar("select count(*) from RP_CONSMP") == 0;
            d->reject();
            soltarCargaEmSeguida();
        },
        QStringLiteral("Output Options"));
    abrirMarco();
    const auto antes = plataforma.mensagens.size();
    montar();
    EXPECT_TRUE(perguntou);
    EXPECT_TRUE(carregando);
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_GT(contar("select count(*) from RP_CONSMP"), 30);
    // The sample month's account (its CONVUNID has a row against a fixed
    // factor), saying first that the month was saved without an output.
    ASSERT_EQ(plataforma.mensagens.size(), antes + 1);
    EXPECT_EQ(plataforma.mensagens.back().rfind(
                  "Nenhuma listagem foi gerada, mas os totais do período foram gravados.\r\r"
                  "Observações sobre os totais:",
                  0),
              0u)
        << plataforma.mensagens.back();
    EXPECT_EQ(janela->statusBar()->currentMessage(),
              "Nenhuma listagem foi gerada, mas os totais do período foram gravados.");
    // The window takes the next request.
    EXPECT_TRUE(controle("PainelConfig")->isEnabled());
    EXPECT_TRUE(janela->menuBar()->isEnabled());
}

// The dialog answered with a file while the month loads: the file is
// written once the month is saved. Left open, with "Preview Setup" opened over
// it, while the run fails: the window closes both, says why, and takes the
// next request. The run is held in its load until the dialog is up.
TEST_F(Janela, TheOutputDialogAnsweredOrLeftOpenWhileTheMonthLoads)
{
    janela->passoDeSaida = nullptr;
    struct Caso
    {
        const char* nome;
        bool falha;
    };
    for (const Caso c : {Caso{"arquivo", false}, Caso{"falha com o diálogo aberto", true}}) {
        SCOPED_TRACE(c.nome);
        const auto arquivo = std::filesystem::temp_directory_path() / "consumo-janela.txt";
        std::filesystem::remove(arquivo);
        std::optional<RecusaNaConsolidacao> recusa;
        if (c.falha) {
            recusa.emplace();
        }
        reterCarga(); // until the dialog is up
        bool perguntou = false;
        bool respondidoCarregando = false;
        bool configurando = false;
        quandoModal<QDialog>(
            [&, falha = c.falha](QDialog* d) {
                perguntou = true;
                if (falha) {
                    // Left for the window to close; should it not, the test
                    // fails instead of hanging.
                    QTimer::singleShot(30000, d, [] {
                        ADD_FAILURE() << "the output dialog stayed open";
                        fecharModais();
                    });
                    quandoModal<QDialog>(
                        [&](QDialog*) {
                            configurando = true;
                            soltarCargaEmSeguida(); // the run goes on, and fails
                        },
                        QStringLiteral("Preview Setup"));
                    QTimer::singleShot(0, d, [d] {
                        for (auto* b : d->findChildren<QPushButton*>()) {
                            if (b->text() == "Preview Setup") {
                                b->click();
                            }
                        }
                    });
                    return;
                }
                for (auto* r : d->findChildren<QRadioButton*>()) {
                    if (r->text() == "File") {
                        r->setChecked(true);
                    }
                }
                auto* formato = d->findChild<QComboBox*>();
                formato->setCurrentIndex(formato->findText("Plain Text (TXT)"));
                d->findChild<QLineEdit*>(QStringLiteral("arquivo"))
                    ->setText(QString::fromStdString(arquivo.string()));
                respondidoCarregando = contar("select count(*) from RP_CONSMP") == 0;
                d->accept();
                soltarCargaEmSeguida();
            },
            QStringLiteral("Output Options"));
        abrirMarco();
        const auto mensagens = plataforma.mensagens.size();
        const auto erros = plataforma.erros.size();
        montar();
        EXPECT_TRUE(perguntou);
        if (c.falha) {
            EXPECT_TRUE(configurando);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            ASSERT_EQ(plataforma.erros.size(), erros + 1);
            EXPECT_NE(plataforma.erros.back().find("recusado"), std::string::npos)
                << plataforma.erros.back();
            EXPECT_EQ(plataforma.mensagens.size(), mensagens); // no account: nothing was written
            EXPECT_FALSE(std::filesystem::exists(arquivo));
        } else {
            EXPECT_TRUE(respondidoCarregando);
            EXPECT_EQ(plataforma.erros.size(), erros) << plataforma.erros.back();
            ASSERT_TRUE(std::filesystem::exists(arquivo));
            EXPECT_GT(std::filesystem::file_size(arquivo), 1000u); // the month's listing
            ASSERT_EQ(plataforma.mensagens.size(), mensagens + 1);
            EXPECT_EQ(plataforma.mensagens.back().rfind("Observações sobre os totais:", 0), 0u);
        }
        EXPECT_FALSE(janela->relatorioEmAndamento());
        EXPECT_TRUE(controle("PainelConfig")->isEnabled());
        EXPECT_TRUE(janela->menuBar()->isEnabled());
    }
}

TEST_F(Janela, CancellingOrAnInvalidDateWritesNothing)
{
    mostrar();
    janela->abrirParametros();
    edit("DBEdit9")->setText("01/03/08");
    janela->cancelarParametros();
    EXPECT_FALSE(controle("PainelConfig")->isVisible());
    EXPECT_EQ(contar("select count(*) from PERIODO", true), 0);

    janela->abrirParametros();
    controle<QComboBox>("ComboBox2")->setEditText("44555666000172");
    edit("DBEdit9")->setText("31/02/08");
    edit("DBEdit10")->setText("31/03/08");
    montar();
    ASSERT_EQ(plataforma.avisos.size(), 1u);
    EXPECT_EQ(plataforma.avisos.back(),
              "\"31/02/08\" não é uma data: digite dia/mês/ano, como 1/3/08 ou 01/03/2008.");
    EXPECT_TRUE(controle("PainelConfig")->isVisible());
    // A refused request leaves the store in force as it was.
    EXPECT_EQ(janela->lojaEmVigor(), "11222333000181");
    EXPECT_EQ(contar("select count(*) from PERIODO", true), 0);
    EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), 0);
}

TEST_F(Janela, TheWindowLeavesTheNumberFormatsAsTheDeskHasThem)
{
    // Neither Qt's default format nor the C library's: the files and texts
    // write their numbers without them.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ZANDOVAL_EXIGIR(faltaLocalBrasileiroDoAmbiente());
    mostrar();
    EXPECT_EQ(QLocale().decimalPoint(), ",");
    EXPECT_EQ(std::string(std::localeconv()->decimal_point), ",");
    controle<QAction>("Sair2")->trigger();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(QLocale().decimalPoint(), ",");
    QLocale::setDefault(QLocale::c());
}

TEST_F(Janela, OneReportAtATimeWhateverIsAskedWhileItLoads)
{
    abrirMarco();
    const std::string outraLoja = "44555666000172";
    bool sondado = false;
    duranteACarga(sondado, [&] {
        auto* pizza = controle<Pizza>("Pizza");
        EXPECT_TRUE(janela->relatorioEmAndamento());
        EXPECT_TRUE(controle("PainelTermometro")->isVisible());
        // Held in the load, with the window live: the run says it waits
        // for the report's tables, the orders not counted yet.
        auto* rotulo = controle<QLabel>("LabelCarrega");
        esperar([&] { return rotulo->text().contains(QStringLiteral("Aguardando há")); }, 10000);
        EXPECT_TRUE(rotulo->text().contains(QStringLiteral("Aguardando há")));
        EXPECT_TRUE(controle("PainelTermometro")->isVisible());
        EXPECT_EQ(pizza->maximum(), 0);
        // The menu and the panel are disabled, visibly.
        EXPECT_FALSE(janela->menuBar()->isEnabled());
        EXPECT_FALSE(controle("PainelConfig")->isEnabled());
        // A second request, as a user would make it: the panel again, another
        // store, "Montar Relatório".
        controle<QAction>("Sada2")->trigger();
        janela->abrirParametros();
        EXPECT_FALSE(controle("PainelConfig")->isVisible());
        combo("ComboBox2")->setEditText(QString::fromStdString(outraLoja));
        janela->montarRelatorio();
        const int ativacoes = janela->ativacoes();
        janela->ativar(); // and the activation checks
        EXPECT_EQ(janela->ativacoes(), ativacoes);
    });
    montar();
    ASSERT_TRUE(sondado);
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_FALSE(janela->relatorioEmAndamento());
    EXPECT_TRUE(janela->menuBar()->isEnabled());
    EXPECT_TRUE(controle("PainelConfig")->isEnabled());
    // Only the first request ran, for its own store, whole.
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(lojaPedida, "11222333000181");
    EXPECT_GT(contar("select count(*) from RP_VENDAMP where CNPJ = '11222333000181'"), 300);
    EXPECT_EQ(contar("select count(*) from RP_VENDAMP where CNPJ <> '11222333000181'"), 0);
    EXPECT_EQ(contar("select count(*) from RP_CONSMP where CNPJ <> '11222333000181'"), 0);
    EXPECT_EQ(relatorio.paginas.size() > 0, true);
    EXPECT_EQ(controle<Pizza>("Pizza")->progress(), controle<Pizza>("Pizza")->maximum());
}

TEST_F(Janela, ClosingDuringAReportCancelsItAndWaitsForItsEnd)
{
    abrirMarco();
    bool fechou = true;
    bool avisou = false;
    const QString aviso = "Aguarde: o relatório em andamento é cancelado (ou, se já estava "
                          "salvando, termina de ser gravado); a janela fecha em seguida.";
    bool sondado = false;
    duranteACarga(sondado, [&] {
        EXPECT_TRUE(janela->relatorioEmAndamento());
        auto* fechando = controle<QLabel>("PainelFechando");
        ASSERT_NE(fechando, nullptr);
        EXPECT_FALSE(fechando->isVisible());
        fechou = janela->close(); // the frame's close button
        EXPECT_TRUE(janela->isVisible());
        // The window says why it stays.
        EXPECT_TRUE(fechando->isVisible());
        EXPECT_EQ(fechando->text(), aviso);
        EXPECT_TRUE(janela->centralWidget()->rect().contains(fechando->geometry()));
        // Still there while the report goes on.
        QMetaObject::invokeMethod(
            qApp,
            [&, fechando] { avisou = janela->relatorioEmAndamento() && fechando->isVisible(); },
            Qt::QueuedConnection);
    });
    montar();
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(avisou);
    // The report was cancelled, with nothing written, and the window closed
    // without an error box.
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), 0);
    EXPECT_EQ(contar("select count(*) from RP_CONSMP"), 0);
    EXPECT_EQ(saidas, 0);
    EXPECT_FALSE(janela->isVisible());
}

// While another workstation or program holds the report's tables, the
// progress panel says how long the run has waited; its "Cancelar" ends the
// run within about a second with nothing written, the status bar says so,
// and the window takes the next request.
TEST_F(Janela, TheProgressPanelSaysAWaitAndItsCancelStopsTheRun)
{
    abrirMarco();
    montar();
    ASSERT_EQ(saidas, 1);
    const auto detalhe = contar("select count(*) from RP_VENDAMP");
    const auto totais = contar("select count(*) from RP_CONSMP");
    ASSERT_GT(detalhe, 300);
    janela->abrirParametros();
    edit("DBEdit9")->setText("01/03/08");
    edit("DBEdit10")->setText("31/03/08");
    reterCarga();
    janela->montarRelatorio();
    auto* rotulo = controle<QLabel>("LabelCarrega");
    auto* cancelar = controle<QPushButton>("BotaoCancelarCarga");
    ASSERT_NE(rotulo, nullptr);
    ASSERT_NE(cancelar, nullptr);
    esperar([&] { return rotulo->text().contains(QStringLiteral("Aguardando há")); }, 10000);
    EXPECT_TRUE(rotulo->text().startsWith(
        QStringLiteral("Outra estação ou outro programa está gravando o relatório de consumo. "
                       "Aguardando há ")))
        << rotulo->text().toStdString();
    EXPECT_TRUE(rotulo->text().endsWith(QStringLiteral("(no máximo 60 s).")));
    EXPECT_TRUE(cancelar->isVisible() && cancelar->isEnabled());
    QElapsedTimer relogio;
    relogio.start();
    QTest::mouseClick(cancelar, Qt::LeftButton);
    esperarFimDoRelatorio();
    EXPECT_LT(relogio.elapsed(), 3000);
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_EQ(janela->statusBar()->currentMessage(),
              QStringLiteral("Relatório cancelado: nada foi gravado; os números gravados antes "
                             "ficam como estavam."));
    EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), detalhe);
    EXPECT_EQ(saidas, 1);

    // The next request runs.
    soltarCarga();
    EXPECT_EQ(contar("select count(*) from RP_CONSMP"), totais);
    janela->abrirParametros();
    edit("DBEdit9")->setText("01/03/08");
    edit("DBEdit10")->setText("31/03/08");
    montar();
    EXPECT_EQ(saidas, 2);
    EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), detalhe);
}

TEST_F(Janela, TheOutputStepIsPartOfTheRun)
{
    // The output step turns the event loop (its status window, its preview),
    // and its result reads the detail on the runs' connections: a further
    // request, the activation checks and closing act there as during the run.
    abrirMarco();
    const auto saidaDoTeste = janela->passoDeSaida;
    bool sondado = false;
    bool emAndamento = false;
    bool menuDesativado = false;
    int ativacoes = -1;
    int ativacoesDepois = -1;
    bool fechou = true;
    bool visivel = false;
    janela->passoDeSaida = [&](const ResultadoRelatorio& r) {
        if (!sondado) {
            sondado = true;
            emAndamento = janela->relatorioEmAndamento();
            menuDesativado = !janela->menuBar()->isEnabled();
            ativacoes = janela->ativacoes();
            janela->ativar();
            ativacoesDepois = janela->ativacoes();
            combo("ComboBox2")->setEditText("44555666000172");
            janela->montarRelatorio();
            fechou = janela->close();
            QTest::qWait(300); // as the status window does at every page
            visivel = janela->isVisible();
        }
        saidaDoTeste(r);
    };
    montar();
    ASSERT_TRUE(sondado);
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_TRUE(emAndamento);
    EXPECT_TRUE(menuDesativado);
    EXPECT_EQ(ativacoesDepois, ativacoes);
    // The window stayed through the output step and closed once it returned.
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(visivel);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(janela->relatorioEmAndamento());
    EXPECT_TRUE(janela->menuBar()->isEnabled());
    // No second run: one output, of the first store, whose rows alone are there.
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(lojaPedida, "11222333000181");
    EXPECT_EQ(janela->lojaEmVigor(), "11222333000181");
    EXPECT_GT(contar("select count(*) from RP_VENDAMP where CNPJ = '11222333000181'"), 300);
    EXPECT_EQ(contar("select count(*) from RP_VENDAMP where CNPJ <> '11222333000181'"), 0);
    EXPECT_EQ(contar("select count(*) from RP_CONSMP where CNPJ <> '11222333000181'"), 0);
}

TEST_F(Janela, AWindowDestroyedDuringARunWaitsForItsEnd)
{
    mostrar();
    // A run with a message to show (a store DADOSGER lacks), the window
    // destroyed before showing it: the message waits for no box any more, the
    // run ends.
    const auto mensagens = plataforma.mensagens.size();
    janela->abrirParametros();
    combo("ComboBox2")->setEditText("99888777000166");
    edit("DBEdit9")->setText("01/03/08");
    edit("DBEdit10")->setText("31/03/08");
    janela->montarRelatorio();
    ASSERT_TRUE(janela->relatorioEmAndamento());
    // The run keeps its message for its end; the window's thread, not
    // turning its event loop, never hears of that end before it goes.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!janela->fimDoRelatorioPendente() && std::chrono::steady_clock::now() < limite) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(janela->fimDoRelatorioPendente()) << "the run did not end in a minute";
    janela.reset();
    EXPECT_EQ(plataforma.mensagens.size(), mensagens);
    EXPECT_EQ(contar("select count(*) from PERIODO", true), 0);

    // Destroyed while loading: the run is saved whole, and nothing more shown.
    criarJanela();
    abrirMarco();
    bool sondado = false;
    duranteACarga(sondado, [&] {
        soltarCarga();
        // Posted before the run can post its end.
        QMetaObject::invokeMethod(
            qApp, [&] { janela.reset(); }, Qt::QueuedConnection);
    });
    janela->montarRelatorio();
    esperar([&] { return janela == nullptr; }, 120000);
    ASSERT_EQ(janela, nullptr);
    // The run went on to its end without the window, and showed nothing more.
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_EQ(saidas, 0);
    EXPECT_GT(contar("select count(*) from RP_VENDAMP"), 300);
    EXPECT_GT(contar("select count(*) from RP_CONSMP"), 30);
}

TEST_F(Janela, TheWindowStaysLiveDuringARunAndItsGaugeIsPaintedAtMostTenTimesASecond)
{
    abrirMarco();
    auto* pizza = controle<Pizza>("Pizza");
    // The gauge's paints, and a timer of the window's thread with the
    // positions it finds, while the run is under way.
    struct Pinturas : QObject
    {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            n += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } pinturas;
    pizza->installEventFilter(&pinturas);
    int voltas = 0;
    std::set<int> posicoes;
    QTimer relogio;
    relogio.setInterval(5);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (janela->relatorioEmAndamento()) {
            ++voltas;
            posicoes.insert(pizza->progress());
        }
    });
    relogio.start();
    QElapsedTimer duracao;
    duracao.start();
    montar();
    const double segundos = static_cast<double>(duracao.elapsed()) / 1000;
    relogio.stop();
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_EQ(saidas, 1);
    // The window's thread was free: its timer kept firing and saw the gauge move.
    EXPECT_GE(voltas, 5);
    EXPECT_GE(posicoes.size(), 2u);
    // At most ten paints a second, besides the showing and the end of each
    // phase (the load's and the consolidation's).
    EXPECT_LE(pinturas.n, 10 * segundos + 6) << "in " << segundos << " s";
    EXPECT_EQ(pizza->progress(), pizza->maximum());
}

TEST_F(Janela, ABadLayoutOptionIsRefusedBeforeTheDatabase)
{
    mostrar();
    const struct
    {
        const char* controle;
        const char* texto;
        const char* erro;
    } casos[] = {{"Edit2", "1,5x",
                  "O campo \"Margem esq. do título (cm)\" não aceita \"1,5x\": informe um "
                  "número, como 1,5."},
                 {"ComboBox15", "60.5",
                  "O campo \"Linhas por página\" não aceita \"60.5\": informe um número inteiro, "
                  "como 60."},
                 {"FormatoNumeros", "1,234.56",
                  "O campo \"Números\" não aceita \"1,234.56\": escolha 1.234,56 ou 1234.56."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.controle);
        janela->abrirParametros();
        edit("DBEdit9")->setText("01/03/08");
        edit("DBEdit10")->setText("31/03/08");
        if (auto* caixa = janela->findChild<QComboBox*>(c.controle)) {
            caixa->setEditText(c.texto);
        } else {
            edit(c.controle)->setText(c.texto);
        }
        plataforma.avisos.clear();
        montar();
        // Something to correct: a warning, not an error.
        EXPECT_TRUE(plataforma.erros.empty());
        ASSERT_EQ(plataforma.avisos.size(), 1u);
        EXPECT_EQ(plataforma.avisos[0], c.erro);
        const QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(foco && (foco->objectName() == c.controle ||
                             foco->parentWidget()->objectName() == c.controle));
        // Nothing ran: no period stored, no detail, no output; the panel keeps
        // what was typed.
        EXPECT_EQ(contar("select count(*) from PERIODO", true), 0);
        EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), 0);
        EXPECT_EQ(saidas, 0);
        EXPECT_TRUE(controle("PainelConfig")->isVisible());
    }
}

TEST(PizzaGauge, ThePercentageStandsOutWhereverItLies)
{
    // The gauge drawn to an image: every part of the percentage (left and
    // right of the centre) must differ from what lies under it, navy slice or
    // white rest, at every value.
    Pizza pizza;
    pizza.resize(200, 200);
    QFont fonte = pizza.font();
    fonte.setPointSize(20);
    pizza.setFont(fonte);
    fonte.setBold(true);
    const QColor marinho(0, 0, 128);
    const double centroX = 100;
    const double centroY = 100;
    const double pi = std::acos(-1.0);
    for (const int pct : {0, 25, 45, 55, 75, 100}) {
        SCOPED_TRACE(pct);
        pizza.setMaximum(100);
        pizza.setProgress(pct);
        const QImage imagem = pizza.grab().toImage();
        const QRect caixa =
            QFontMetrics(fonte).boundingRect(QString::number(pct) + QStringLiteral(" %"));
        const int largura = caixa.width();
        const int altura = caixa.height();
        const double fimFatia = pct * 3.6; // degrees clockwise from twelve o'clock
        int visiveis[2] = {0, 0};          // left of the centre, right of it
        for (int y = static_cast<int>(centroY) - altura / 2; y <= centroY + altura / 2; ++y) {
            for (int x = static_cast<int>(centroX) - largura / 2; x <= centroX + largura / 2; ++x) {
                const double dx = x + 0.5 - centroX;
                const double dy = y + 0.5 - centroY;
                double angulo = std::atan2(dx, -dy) * 180 / pi;
                if (angulo < 0) {
                    angulo += 360;
                }
                // Away from the slice's straight edges, drawn in black.
                const double r = std::hypot(dx, dy);
                const auto longeDaBorda = [&](double graus) {
                    const double a = graus * pi / 180;
                    const double ax = std::sin(a), ay = -std::cos(a);
                    const double ao = dx * ax + dy * ay;
                    return ao < 0 ? r > 2.5 : std::abs(dx * ay - dy * ax) > 2.5;
                };
                if (!longeDaBorda(0) || !longeDaBorda(fimFatia)) {
                    continue;
                }
                const QColor fundo = angulo < fimFatia ? marinho : QColor(Qt::white);
                const QColor c = imagem.pixelColor(x, y);
                const int diferenca = std::abs(c.red() - fundo.red()) +
                                      std::abs(c.green() - fundo.green()) +
                                      std::abs(c.blue() - fundo.blue());
                if (diferenca > 200) {
                    ++visiveis[x < centroX ? 0 : 1];
                }
            }
        }
        EXPECT_GT(visiveis[0], 20) << "left part of \"" << pct << " %\" hardly visible";
        EXPECT_GT(visiveis[1], 20) << "right part of \"" << pct << " %\" hardly visible";
    }
}

TEST_F(Janela, AnUnknownStoreIsRefusedAndChangesNothingTheRegisteredOneRunsNext)
{
    mostrar();
    const std::string titulo = janela->windowTitle().toStdString();
    const auto confirmar = [&](const char* loja) {
        janela->abrirParametros();
        controle<QComboBox>("ComboBox2")->setEditText(loja);
        edit("DBEdit9")->setText("01/03/08");
        edit("DBEdit10")->setText("31/03/08");
        montar();
    };
    // A typo.
    confirmar("99888777000100");
    ASSERT_EQ(plataforma.mensagens.size(), 1u);
    EXPECT_EQ(plataforma.mensagens.back(),
              "(5) Não foi encontrado o registro da loja \"99.888.777/0001-00\" no sistema. "
              "Entre em contato com o suporte da VEK SISTEMAS e solicite a inclusão do registro "
              "na tabela \"DADOS GERAIS\" antes de continuar.");
    // Nothing changed: no output, nothing written, the store in force, the
    // indicator and the caption as they were; the panel keeps what was typed,
    // the store in focus.
    EXPECT_EQ(saidas, 0);
    EXPECT_EQ(contar("select count(*) from PERIODO", true), 0);
    EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), 0);
    EXPECT_EQ(janela->lojaEmVigor(), "11222333000181");
    EXPECT_FALSE(janela->lojaAusente());
    EXPECT_EQ(janela->windowTitle().toStdString(), titulo);
    EXPECT_TRUE(controle("PainelConfig")->isVisible());
    EXPECT_EQ(combo("ComboBox2")->currentText(), "99888777000100");
    EXPECT_EQ(QApplication::focusWidget(), combo("ComboBox2"));
    // The next activation finds the store in force, silently.
    voltarDeOutraJanela();
    EXPECT_EQ(plataforma.mensagens.size(), 1u);
    EXPECT_EQ(combo("ComboBox2")->currentText(), "11222333000181");

    // The registered store runs at once, also typed punctuated as the caption
    // shows it; its rows carry its digits.
    confirmar("11.222.333/0001-81");
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(lojaPedida, "11.222.333/0001-81");
    EXPECT_GT(contar("select count(*) from RP_VENDAMP where CNPJ = '11222333000181'"), 300);
    EXPECT_GT(contar("select count(*) from RP_CONSMP"), 30);

    // The other store typed punctuated: in force, and chosen in the list as
    // the list writes it at the next activation.
    confirmar("44.555.666/0001-72");
    EXPECT_EQ(saidas, 2);
    voltarDeOutraJanela();
    EXPECT_EQ(combo("ComboBox2")->currentText(), "44555666000172");
}

// An order type the suite does not have, or a request with no orders, is
// said and changes nothing: the month saved before stays, the panel keeps
// what was typed, with the field to correct in focus.
TEST_F(Janela, ARequestThatWouldReadNoOrderIsRefusedAndChangesNothing)
{
    mostrar();
    janela->abrirParametros();
    edit("DBEdit9")->setText("01/03/08");
    edit("DBEdit10")->setText("31/03/08");
    montar();
    ASSERT_EQ(saidas, 1);
    const auto detalhe = contar("select count(*) from RP_VENDAMP");
    const struct
    {
        const char* tipo;
        const char* de;
        const char* mensagem;
        const char* foco;
    } casos[] = {
        {"Venda", "01/03/08", "O tipo de pedido \"Venda\" não é um dos tipos do sistema (",
         "ComboBox1"},
        {"pedido", "01/03/07",
         "Nenhum pedido do tipo \"Pedido\" da loja 11.222.333/0001-81 de 01/03/07 a 31/03/07: "
         "nada foi gravado; os números gravados antes ficam como estavam.",
         "DBEdit9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        janela->abrirParametros();
        combo("ComboBox1")->setEditText(QString::fromUtf8(c.tipo));
        edit("DBEdit9")->setText(QString::fromUtf8(c.de));
        edit("DBEdit10")->setText(QString::fromUtf8(c.de).replace("01/", "31/"));
        const auto antes = plataforma.mensagens.size();
        montar();
        ASSERT_EQ(plataforma.mensagens.size(), antes + 1);
        EXPECT_EQ(plataforma.mensagens.back().rfind(c.mensagem, 0), 0u)
            << plataforma.mensagens.back();
        EXPECT_EQ(saidas, 1);
        EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), detalhe);
        EXPECT_TRUE(controle("PainelConfig")->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), controle(c.foco));
    }
}

// Dates typed key by key as people type them: leading zeros or not, years of
// one, two or four digits.
TEST_F(Janela, DatesAreTakenAsTyped)
{
    mostrar();
    janela->abrirParametros();
    for (auto [campo, texto] : {std::pair{"DBEdit9", "1/3/8"}, {"DBEdit10", "31/3/2008"}}) {
        edit(campo)->clear();
        edit(campo)->setFocus();
        QTest::keyClicks(edit(campo), texto);
        EXPECT_EQ(edit(campo)->text(), texto);
    }
    montar();
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_EQ(contar("select count(*) from PERIODO where DATAINICIAL = '2008-03-01' and "
                     "DATAFINAL = '2008-03-31'",
                     true),
              1);
    EXPECT_EQ(saidas, 1);
    EXPECT_GT(contar("select count(*) from RP_VENDAMP"), 300);
}

TEST_F(Janela, APeriodThatCannotGiveAReportIsRefusedBeforeTheDatabase)
{
    mostrar();
    struct Caso
    {
        const char* de;
        const char* ate;
        const char* mensagem;
        const char* foco;
    };
    const Caso casos[] = {
        {"31/03/08", "01/03/08", "A data final (01/03/08) é anterior à data inicial (31/03/08).",
         "DBEdit10"},
        // The years as typed.
        {"31/03/2008", "01/03/2008",
         "A data final (01/03/2008) é anterior à data inicial (31/03/2008).", "DBEdit10"},
        {"31/3/2008", "1/3/8", "A data final (01/03/08) é anterior à data inicial (31/03/2008).",
         "DBEdit10"},
        {"", "31/03/08", "Informe o período do relatório.", "DBEdit9"},
        {"01/03/08", "", "Informe o período do relatório.", "DBEdit10"},
        {"", "", "Informe o período do relatório.", "DBEdit9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.de) + " a " + c.ate);
        janela->abrirParametros();
        edit("DBEdit9")->setText(c.de);
        edit("DBEdit10")->setText(c.ate);
        montar();
        ASSERT_FALSE(plataforma.avisos.empty());
        EXPECT_EQ(plataforma.avisos.back(), c.mensagem);
        // The panel stays with what was typed; nothing reached the database.
        EXPECT_TRUE(controle("PainelConfig")->isVisible());
        EXPECT_EQ(edit("DBEdit9")->text().remove('/'), QString(c.de).remove('/'));
        EXPECT_EQ(edit("DBEdit10")->text().remove('/'), QString(c.ate).remove('/'));
        EXPECT_EQ(QApplication::focusWidget(), edit(c.foco));
        EXPECT_EQ(contar("select count(*) from PERIODO", true), 0);
        EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), 0);
        EXPECT_EQ(saidas, 0);
    }
    // Put right, it runs.
    edit("DBEdit9")->setText("01/03/08");
    edit("DBEdit10")->setText("31/03/08");
    montar();
    EXPECT_EQ(saidas, 1);
}

TEST_F(Janela, AWorkstationStoreMissingHoldsUpNoRequestForARegisteredOne)
{
    // The workstation's store is not in DADOSGER: the activation says so and
    // fills no list; a request for a registered store runs all the same.
    contexto.CNPJEstacao = "99888777000166";
    criarJanela();
    const auto antes = plataforma.mensagens.size();
    mostrar();
    ASSERT_EQ(plataforma.mensagens.size(), antes + 1);
    EXPECT_EQ(plataforma.mensagens.back().rfind("(2) Não foi encontrado o registro da loja "
                                                "\"99.888.777/0001-66\"",
                                                0),
              0u);
    EXPECT_TRUE(janela->lojaAusente());
    EXPECT_EQ(combo("ComboBox2")->count(), 0);

    janela->abrirParametros();
    combo("ComboBox2")->setEditText("44555666000172");
    edit("DBEdit9")->setText("01/03/08");
    edit("DBEdit10")->setText("31/03/08");
    montar();
    EXPECT_TRUE(plataforma.erros.empty()) << plataforma.erros.front();
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(lojaPedida, "44555666000172");
    EXPECT_GT(contar("select count(*) from RP_VENDAMP where CNPJ = '44555666000172'"), 300);
    // That store is in force now: the next activation finds it and fills the
    // lists, and says nothing.
    const auto depois = plataforma.mensagens.size();
    voltarDeOutraJanela();
    EXPECT_EQ(plataforma.mensagens.size(), depois);
    EXPECT_FALSE(janela->lojaAusente());
    EXPECT_EQ(combo("ComboBox2")->currentText(), "44555666000172");
}
