// The server stopped and started again while the program stays open (a
// restart overnight, a network drop): work asked for after it came back runs
// without starting the program again, and work that the server's absence
// broke or that is asked for while it is away says so, once, in Portuguese.
// The test runs a server of its own, so that stopping it disturbs no other
// test.
#include "BancosDoPrograma.h"
#include "Connection.h"
#include "Contexto.h"
#include "DM.h"
#include "DM2.h"
#include "DatabaseError.h"
#include "FormSNGPC.h"
#include "Inicializacao.h"
#include "PlataformaTeste.h"
#include "TestServer.h"
#include "Transaction.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

using namespace zandoval;
using namespace zandoval::teste;

namespace {

const char* const kConexaoPerdida =
    "A conexão com o servidor do banco de dados foi perdida: o servidor parou, deixou de "
    "responder ou foi reiniciado, ou a rede caiu, e o trabalho em andamento não foi concluído. "
    "Verifique se o servidor está ligado e peça de novo: o programa conecta outra vez.";

class Reconexao : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Old row versions are removed only by the reader that meets them,
        // as on a Classic server, also after a restart: what a run leaves
        // behind stays to be seen.
        setenv("FBSERVER_GCPOLICY", "cooperative", 1);
        s_servidor = new ServidorProprio("test_reconexao");
        s_bancos = new BancosDoPrograma(30, "balconista", s_servidor->address());
    }
    static void TearDownTestSuite()
    {
        delete s_bancos;
        delete s_servidor;
        unsetenv("FBSERVER_GCPOLICY");
    }
    // The suite's settings with the server checked every second and a
    // connection attempt that waits two, so that a hung server shows quickly.
    static ConnectionSettings vigiadaDeSegundoEmSegundo()
    {
        ConnectionSettings s = s_bancos->suite->suiteSettings();
        s.responseCheckSeconds = 1;
        s.connectTimeoutSeconds = 2;
        return s;
    }
    static void reiniciarServidor()
    {
        s_servidor->parar();
        s_servidor->iniciar();
    }

    static ServidorProprio* s_servidor;
    static BancosDoPrograma* s_bancos;
};

// The main window started against `servidor`, and its requests for March 2008.
struct JanelaDoTeste
{
    explicit JanelaDoTeste(const std::string& servidor)
    {
        plataforma.usuario = "balconista";
        plataforma.configurarServidor(servidor);
        if (iniciar(dm, dm2, contexto, plataforma).encerrar) {
            ADD_FAILURE() << "start-up failed";
            return;
        }
        janela = std::make_unique<FormSNGPC>(contexto, plataforma, dm, dm2);
        janela->passoDeSaida = [this](const ResultadoRelatorio&) { ++saidas; };
        janela->show();
        QApplication::setActiveWindow(janela.get());
        for (int i = 0; i < 300 && janela->ativacoes() == 0; ++i) {
            QTest::qWait(10);
        }
        EXPECT_GT(janela->ativacoes(), 0);
    }
    // "Montar Relatório", then the event loop turns until the run has ended.
    void montar()
    {
        janela->montarRelatorio();
        for (int i = 0; i < 12000 && janela->relatorioEmAndamento(); ++i) {
            QTest::qWait(10);
        }
        ASSERT_FALSE(janela->relatorioEmAndamento()) << "the run did not end in two minutes";
    }
    void pedir()
    {
        janela->abrirParametros();
        janela->findChild<QLineEdit*>(QStringLiteral("DBEdit9"))
            ->setText(QStringLiteral("01/03/08"));
        janela->findChild<QLineEdit*>(QStringLiteral("DBEdit10"))
            ->setText(QStringLiteral("31/03/08"));
        montar();
    }

    PlataformaTeste plataforma{"test_reconexao"};
    Contexto contexto;
    DM dm;
    DM2 dm2;
    std::unique_ptr<FormSNGPC> janela;
    int saidas = 0;
};

ServidorProprio* Reconexao::s_servidor = nullptr;
BancosDoPrograma* Reconexao::s_bancos = nullptr;

} // namespace

TEST_F(Reconexao, WorkCutByARestartSaysSoAndTheNextWorkConnectsAgain)
{
    Connection c(s_bancos->suite->suiteSettings());
    const auto pedidos = [&] {
        return queryDirect(c, "select count(*) from PEDIDOS").rows[0][0].asInt();
    };
    const auto antes = pedidos();
    {
        Transaction t(c);
        reiniciarServidor();
        try {
            t.query("select count(*) from PEDIDOS");
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.what();
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(kConexaoPerdida).size() + 10),
                      std::string(kConexaoPerdida) + "\nDetalhe: ");
        }
    }
    // Nothing under way on it: the next unit of work opens it again.
    EXPECT_EQ(pedidos(), antes);
    // And an idle connection whose server restarted, too.
    reiniciarServidor();
    EXPECT_EQ(pedidos(), antes);
}

TEST_F(Reconexao, WorkOnAServerThatStopsAnsweringIsCutOff)
{
    // Checked every second, a connection attempt waiting two: the work fails
    // within a few seconds, closing an idle connection does not hang either,
    // and the work after the server came back works.
    const ConnectionSettings s = vigiadaDeSegundoEmSegundo();
    Connection c(s);
    Connection ociosa(s);
    const auto pedidos = [&] {
        return queryDirect(c, "select count(*) from PEDIDOS").rows[0][0].asInt();
    };
    const auto antes = pedidos();
    ociosa.open();
    {
        Transaction t(c);
        s_servidor->suspender();
        struct Retomar
        {
            ~Retomar() { s_servidor->retomar(); }
        } retomar;
        auto inicio = std::chrono::steady_clock::now();
        try {
            t.query("select count(*) from PEDIDOS");
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.what();
            EXPECT_EQ(e.explicacao(), kConexaoPerdida);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(15));
        inicio = std::chrono::steady_clock::now();
        ociosa.close();
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(15));
    }
    EXPECT_EQ(pedidos(), antes);
}

TEST_F(Reconexao, WorkOnAServerThatAnswersIsLeftAlone)
{
    // Checked every second for three seconds of a transaction with nothing
    // sent: each check finds the server answering, and the work goes on.
    const ConnectionSettings s = vigiadaDeSegundoEmSegundo();
    Connection c(s);
    Transaction t(c);
    const auto antes = t.query("select count(*) from PEDIDOS").rows[0][0].asInt();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(t.query("select count(*) from PEDIDOS").rows[0][0].asInt(), antes);
    t.commit();
}

TEST_F(Reconexao, WorkOnTwoConnectionsLetsGoOfAServerThatStopsAnswering)
{
    // A run reads on one connection and writes on another, a transaction
    // under way on each. The server hangs: one connection's check cuts its
    // call, and the other's rollback, on the way out, must be cut as well
    // rather than wait forever.
    const ConnectionSettings s = vigiadaDeSegundoEmSegundo();
    Connection leitura(s);
    Connection escrita(s);
    auto lendo = std::make_unique<Transaction>(leitura);
    auto escrevendo = std::make_unique<Transaction>(escrita);
    lendo->query("select count(*) from PEDIDOS");
    escrevendo->query("select count(*) from PEDIDOS");
    s_servidor->suspender();
    struct Retomar
    {
        ~Retomar() { s_servidor->retomar(); }
    } retomar;
    const auto inicio = std::chrono::steady_clock::now();
    auto trabalho = std::async(std::launch::async, [&] {
        try {
            lendo->query("select count(*) from PEDIDOS");
        } catch (...) {
            // As the run unwinds: the later transaction goes first.
            escrevendo.reset();
            lendo.reset();
            throw;
        }
    });
    if (trabalho.wait_for(std::chrono::seconds(40)) != std::future_status::ready) {
        ADD_FAILURE() << "still waiting on the silent server after 40 seconds";
        s_servidor->retomar(); // lets the waiting call end
    }
    try {
        trabalho.get();
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(20));
}

TEST_F(Reconexao, TheWindowsNextRequestWorksAfterTheServerRestarted)
{
    JanelaDoTeste j(s_servidor->address());
    j.pedir();
    ASSERT_EQ(j.saidas, 1) << (j.plataforma.erros.empty() ? "" : j.plataforma.erros[0]);

    // Overnight the server restarted: all three connections are dead.
    reiniciarServidor();
    j.pedir();
    EXPECT_EQ(j.saidas, 2);
    EXPECT_TRUE(j.plataforma.erros.empty()) << j.plataforma.erros[0];

    // A request while the server is away: said once, and the request after
    // it came back works.
    s_servidor->parar();
    j.montar();
    EXPECT_EQ(j.saidas, 2);
    ASSERT_EQ(j.plataforma.erros.size(), 1u);
    const std::string conectar = "Não foi possível conectar ao servidor " + s_servidor->address() +
                                 ". Verifique se o servidor está ligado, se a rede está "
                                 "funcionando e se o endereço na linha do servidor do "
                                 "QUINDALE.INI está correto.\nDetalhe: ";
    EXPECT_EQ(j.plataforma.erros[0].substr(0, conectar.size()), conectar) << j.plataforma.erros[0];
    s_servidor->iniciar();
    j.pedir();
    EXPECT_EQ(j.saidas, 3);
    EXPECT_EQ(j.plataforma.erros.size(), 1u) << j.plataforma.erros.back();
}

TEST_F(Reconexao, TheWindowLeavesTheNextRequestNothingToCleanUpOfTheRowsItReplaced)
{
    JanelaDoTeste j(s_servidor->address());
    j.pedir();
    j.pedir(); // replaces the rows of the first
    ASSERT_EQ(j.saidas, 2) << (j.plataforma.erros.empty() ? "" : j.plataforma.erros[0]);
    j.janela.reset(); // once the clean-up after the last output step has ended
    EXPECT_EQ(versoesRecolhidasAoLer(s_bancos->suite->suiteSettings()), 0);
}
