// Start-up against the private server, through the database paths the program
// builds itself: configuration file, client library, the two data modules and
// the workstation's identification.
#include "ClientLibrary.h"
#include "Contexto.h"
#include "DM.h"
#include "DM2.h"
#include "IdentificacaoEstacao.h"
#include "Inicializacao.h"
#include "PlataformaTeste.h"
#include "TestServer.h"
#include "TodasAsColunas.h"
#include "Transaction.h"

#include <gtest/gtest.h>

#include <fstream>

#include <dlfcn.h>
#include <link.h>

using namespace zandoval;
using namespace zandoval::teste;

namespace {

// Start-up is expected to point the suite connections at the server address, a colon, then this
// alias, so the scratch database is created under exactly this text.
const char* const kSuite = "C:\\quindale\\dados\\quindale.bd";
// The interface database of station "01": the workstation connection is expected at server plus
// this alias once the station is identified as "01".
const char* const kInterface01 = "C:\\quindale\\Interfac01\\quindale.bd";

// Both databases live for the whole suite; each test begins with an empty ESTACOES and a platform
// pointed at the test server, then inserts the rows it needs.
class Inicio : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // release() moves ownership into the raw statics, which TearDownTestSuite deletes once all
        // tests have run.
        s_suite = ScratchDatabase::atAlias(kSuite, ScratchDatabase::Schema::Suite).release();
        s_if01 =
            ScratchDatabase::atAlias(kInterface01, ScratchDatabase::Schema::Interface).release();
    }
    static void TearDownTestSuite()
    {
        delete s_suite;
        delete s_if01;
    }
    void SetUp() override
    {
        // Each test inserts its own workstation rows, so rows left by an earlier test must not
        // match its user.
        s_suite->run("delete from ESTACOES");
        plataforma.configurarServidor(TestServer::address());
    }
    // Inserts one ESTACOES row through a connection of its own. DATBASNAM defaults to a non-empty
    // value; passing "" gives a row that only partly identifies the station.
    static void estacao(const char* estacao, const char* usuario, const char* cnpj,
                        const char* datbasnam = "Area")
    {
        Connection c(s_suite->suiteSettings());
        executeDirect(
            c, "insert into ESTACOES (ESTACAO, USUARIO, CNPJ, DATBASNAM) values (?, ?, ?, ?)",
            {estacao, usuario, cnpj, datbasnam});
    }
    // Start-up on the fixture's own modules, context and platform, so the test can inspect them
    // afterwards.
    ResultadoInicio iniciarPrograma() { return iniciar(dm, dm2, contexto, plataforma); }
    // A start of its own, on another machine of the same server.
    static ResultadoInicio outroInicio(PlataformaTeste& p, Contexto& c)
    {
        p.configurarServidor(TestServer::address());
        DM d;
        DM2 d2;
        return iniciar(d, d2, c, p);
    }

    static ScratchDatabase* s_suite;
    static ScratchDatabase* s_if01;
    // Every separate start in these tests uses a PlataformaTeste of its own name.
    PlataformaTeste plataforma{"test_inicio"};
    Contexto contexto;
    DM dm;
    DM2 dm2;
};

ScratchDatabase* Inicio::s_suite = nullptr;

// The full path of the system's client library.
std::string bibliotecaDoSistema()
{
    // dlopen resolves the soname the way the loader does; the link map's l_name then holds the
    // file actually found, used below as a symlink target.
    void* h = dlopen("libfbclient.so.2", RTLD_NOW);
    link_map* mapa = nullptr;
    dlinfo(h, RTLD_DI_LINKMAP, &mapa);
    return mapa->l_name;
}
ScratchDatabase* Inicio::s_if01 = nullptr;

} // namespace

TEST_F(Inicio, IdentifiesTheWorkstationAndPointsTheConnections)
{
    // Station code "015" yields EstacaoLocal "01": only the first two characters are kept, and the
    // user matches despite the case difference.
    estacao("015", "MARIA", "11222333000181"); // the logon name differs in case only
    plataforma.usuario = "Maria";
    const ResultadoInicio r = iniciarPrograma();
    EXPECT_FALSE(r.encerrar);
    EXPECT_EQ(r.errosRelatados, 0) << (plataforma.erros.empty() ? "" : plataforma.erros[0]);
    EXPECT_TRUE(plataforma.mensagens.empty());
    EXPECT_EQ(contexto.IPServidorCentral, TestServer::address());
    EXPECT_EQ(contexto.UsuarioWindows, "Maria");
    EXPECT_EQ(contexto.EstacaoLocal, "01");
    EXPECT_EQ(contexto.CNPJEstacao, "11222333000181");
    // The caption formats the fourteen CNPJ digits 11222333000181 as 11.222.333/0001-81.
    EXPECT_EQ(identificacao::caption(contexto.UsuarioWindows, contexto.EstacaoLocal,
                                     contexto.CNPJEstacao),
              " VEK SISTEMAS - RELATÓRIOS     Usuário: \"Maria\"     Estação: 01"
              "     Loja: 11.222.333/0001-81");
    const std::string servidor = TestServer::address();
    // Both suite connections use the same database; only the workstation connection uses the
    // station's interface folder.
    EXPECT_EQ(dm.suite.settings().database, servidor + ":" + kSuite);
    EXPECT_EQ(dm2.reporting.settings().database, servidor + ":" + kSuite);
    EXPECT_EQ(dm2.workstation.settings().database, servidor + ":" + kInterface01);
    // Neither connection of the second module is opened by start-up.
    EXPECT_FALSE(dm2.reporting.connected());
    EXPECT_FALSE(dm2.workstation.connected());
    // The interface connection reaches the station's own database.
    EXPECT_EQ(dm2.periodoGuardado(), PeriodoGuardado{});
    EXPECT_EQ(dm2.reporting.statementsPrepared(), 0u);
}

TEST_F(Inicio, WithoutTheConfigurationFileNothingIsConnected)
{
    // The file is removed after SetUp's configurarServidor, so start-up must stop before preparing
    // any statement.
    std::filesystem::remove(plataforma.pastaExecutavel() / "QUINDALE.INI");
    const ResultadoInicio r = iniciarPrograma();
    EXPECT_TRUE(r.encerrar);
    EXPECT_TRUE(r.configuracaoAusente);
    EXPECT_EQ(plataforma.mensagens,
              std::vector<std::string>{"Arquivo QUINDALE.INI não encontrado. Execute o programa "
                                       "Holbrick.exe para criá-lo."});
    EXPECT_EQ(dm.suite.statementsPrepared(), 0u);
    EXPECT_FALSE(dm.suite.connected());
}

TEST_F(Inicio, AnUnknownUserEndsTheProgram)
{
    // The row is for "joao" while the logon is "ana": no row matches, and the long explanation is
    // followed by the closing message.
    estacao("01", "joao", "11222333000181");
    plataforma.usuario = "ana";
    const ResultadoInicio r = iniciarPrograma();
    EXPECT_TRUE(r.encerrar);
    EXPECT_TRUE(r.estacaoNaoIdentificada);
    const std::string esperado =
        "Não foi possível selecionar uma área de trabalho para o usuário \"ana\". \r\r"
        "Causas prováveis: \r\r"
        "  1) Na tabela \"Estacoes.db\" não foi incluída uma estação para o usuário \"ana\".\r"
        "     Obs: Criar também a área de trabalho física (pasta C:\\Quindale\\InterfacXX) para "
        "este usuário.\r"
        "  --> Favor contactar o suporte técnico da VEK SISTEMAS <--";
    EXPECT_EQ(plataforma.mensagens,
              (std::vector<std::string>{esperado, "O programa será fechado."}));
    // The second module was never prepared.
    EXPECT_NE(dm2.reporting.settings().database.find("c:\\quindale\\dados\\Quindale.bd"),
              std::string::npos);
}

TEST_F(Inicio, RowsThatOnlyPartlyIdentify)
{
    {
        SCOPED_TRACE("no DATBASNAM: the program ends without the long message");
        // An empty DATBASNAM ends start-up with only the closing message; the row is deleted
        // before the next scope so that scope sees its own row alone.
        estacao("01", "maria", "11222333000181", "");
        PlataformaTeste p("test_inicio_a");
        Contexto c;
        EXPECT_TRUE(outroInicio(p, c).encerrar);
        EXPECT_EQ(p.mensagens, std::vector<std::string>{"O programa será fechado."});
        s_suite->run("delete from ESTACOES");
    }
    {
        SCOPED_TRACE("no CNPJ: told once per data module, start-up goes on");
        // An empty CNPJ is warned about by each data module, hence the same text twice; the empty
        // CNPJ is formatted as "../-" in the caption.
        estacao("02", "maria", "");
        PlataformaTeste p("test_inicio_b");
        Contexto c;
        EXPECT_FALSE(outroInicio(p, c).encerrar);
        const std::string aviso = "Erro na configuração da tabela ESTACOES:\rO campo CNPJ tabela "
                                  "ESTACOES não foi preenchido para o a estação 02";
        EXPECT_EQ(p.mensagens, (std::vector<std::string>{aviso, aviso}));
        EXPECT_EQ(c.CNPJEstacao, "");
        EXPECT_EQ(identificacao::caption(c.UsuarioWindows, c.EstacaoLocal, c.CNPJEstacao),
                  " VEK SISTEMAS - RELATÓRIOS     Usuário: \"maria\"     Estação: 02"
                  "     Loja: ../-");
    }
}

TEST_F(Inicio, AServerThatDoesNotAnswerIsReportedOnceAndStartUpGoesOn)
{
    estacao("01", "maria", "11222333000181");
    // An address where nothing answers, so the connection attempt fails with the network error
    // from the client library.
    const PortaFechada fechada;
    plataforma.configurarServidor(fechada.address());
    const ResultadoInicio r = iniciarPrograma();
    EXPECT_FALSE(r.encerrar);
    // Once: the second data module does not repeat the identification that
    // just failed.
    ASSERT_EQ(plataforma.erros.size(), 1u);
    const std::string& erro = plataforma.erros[0];
    const std::string explicacao =
        "Não foi possível conectar ao servidor " + fechada.address() +
        ". Verifique se o servidor está ligado, se a rede está funcionando e se o endereço na "
        "linha do servidor do QUINDALE.INI está correto.\nDetalhe: ";
    // Compares only the prefix; the detail after "Detalhe: " comes from the client library.
    EXPECT_EQ(erro.substr(0, explicacao.size()), explicacao) << erro;
    const std::string servidor = "Unable to complete network request to host \"127.0.0.1\"";
    EXPECT_NE(erro.find(servidor), std::string::npos) << erro;
    // find equal to rfind means the library's error text appears exactly once in the report.
    EXPECT_EQ(erro.find(servidor), erro.rfind(servidor)) << erro;
    EXPECT_TRUE(plataforma.mensagens.empty());
    EXPECT_EQ(contexto.EstacaoLocal, "");
    // The second module's suite connection still points at the server.
    EXPECT_EQ(dm2.reporting.settings().database, fechada.address() + ":" + kSuite);
}

TEST_F(Inicio, AConfigurationFileThatNamesNoServerEndsTheProgram)
{
    const char* const mensagem =
        "O arquivo QUINDALE.INI não tem a linha do servidor central, ou ela está vazia, e o "
        "programa não sabe a qual servidor conectar. Execute o programa Holbrick.exe para "
        "informar o servidor (linha \"IP DO SERVIDOR CENTRAL\").";
    struct Caso
    {
        const char* nome;
        const char* conteudo;
    };
    // Each content lacks a usable server line; the line with only spaces after the dots counts as
    // empty.
    const Caso casos[] = {
        {"no server line", "LOG ATIVADO....................................: N\r\n"},
        {"an empty server line", "IP DO SERVIDOR CENTRAL.........................:    \r\n"},
        {"an empty file", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PlataformaTeste p("test_inicio_sem_servidor");
        // The temporary stream is written and closed at the end of this statement, before iniciar
        // reads the file; binary mode keeps the \r\n endings as given.
        std::ofstream(p.pastaExecutavel() / "QUINDALE.INI", std::ios::binary) << c.conteudo;
        Contexto ctx;
        DM d;
        DM2 d2;
        const ResultadoInicio r = iniciar(d, d2, ctx, p);
        EXPECT_TRUE(r.encerrar);
        EXPECT_TRUE(r.servidorAusente);
        EXPECT_EQ(p.mensagens, std::vector<std::string>{mensagem});
        EXPECT_TRUE(p.erros.empty());
        // Nothing was tried on a server of an empty name.
        EXPECT_FALSE(d.suite.connected());
        // An empty library path shows the client library was never loaded for a server of an empty
        // name.
        EXPECT_EQ(d.suite.clientLibraryPath(), "");
    }
}

TEST_F(Inicio, TheClientLibraryFileNamesTheFolderOfTwoOfTheThreeConnections)
{
    estacao("01", "maria", "11222333000181");
    const auto pastaLib = plataforma.pasta / "cliente";
    std::filesystem::create_directories(pastaLib);
    // The folder holds a link to the real system library, so loading from it succeeds.
    std::filesystem::create_symlink(bibliotecaDoSistema(), pastaLib / "libfbclient.so.2");
    // Only the first line of CaminhoGDS.txt is used; the second must be ignored.
    std::ofstream(plataforma.arquivoDaSuite("c:\\quindale\\CaminhoGDS.txt"))
        << pastaLib.string() << "\r\nsegunda linha ignorada\r\n";
    const ResultadoInicio r = iniciarPrograma();
    ASSERT_EQ(r.errosRelatados, 0) << plataforma.erros[0];
    // Two of the three connections record the folder plus "\GDS32.DLL"; the reporting connection
    // keeps "gds32.dll".
    const std::string esperado = pastaLib.string() + "\\GDS32.DLL";
    EXPECT_EQ(dm.suite.settings().vendorLib, esperado);
    EXPECT_EQ(dm2.workstation.settings().vendorLib, esperado);
    EXPECT_EQ(dm2.reporting.settings().vendorLib, "gds32.dll");
    EXPECT_EQ(dm.suite.clientLibraryPath(), (pastaLib / "libfbclient.so.2").string());
}

TEST_F(Inicio, AClientLibraryFolderWithoutTheLibraryIsReported)
{
    estacao("01", "maria", "11222333000181");
    // The folder as the file gives it, and as the report shows it: a control
    // character read from the file is not echoed raw.
    const std::pair<const char*, const char*> casos[] = {
        {"/nao/existe", "/nao/existe/libfbclient.so.2"},
        {"/nao/\x1b[2Jexiste", "/nao/\\x1b[2Jexiste/libfbclient.so.2"},
    };
    for (const auto& [linha, mostrado] : casos) {
        SCOPED_TRACE(mostrado);
        // A fresh platform per case, so files written for one case do not reach the next.
        PlataformaTeste p("test_inicio_biblioteca");
        p.usuario = "maria";
        p.configurarServidor(TestServer::address());
        std::ofstream(p.arquivoDaSuite("c:\\quindale\\CaminhoGDS.txt")) << linha;
        Contexto c;
        DM d;
        DM2 d2;
        const ResultadoInicio r = iniciar(d, d2, c, p);
        EXPECT_FALSE(r.encerrar);
        ASSERT_EQ(p.erros.size(), 1u);
        EXPECT_NE(p.erros[0].find(mostrado), std::string::npos) << p.erros[0];
        // No raw escape byte reaches the error text.
        EXPECT_EQ(p.erros[0].find('\x1b'), std::string::npos);
    }
}
