// The database link against the private server: texts, parameters, numbers,
// dates, transactions and the errors a user may meet.
#include "BulkInsert.h"
#include "Connection.h"
#include "DatabaseError.h"
#include "Statement.h"
#include "TestServer.h"
#include "Transaction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace zandoval;
using namespace zandoval::teste;
using namespace std::chrono;

namespace {

class Banco : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_db = new ScratchDatabase("test_banco", ScratchDatabase::Schema::Suite);
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        m_c = std::make_unique<Connection>(s_db->suiteSettings());
        executeDirect(*m_c, "delete from FORNECED");
        executeDirect(*m_c, "delete from RP_VENDAMP");
        executeDirect(*m_c, "delete from PEDIDOS");
    }

    // What isql-fb reads from the database, byte for byte.
    static std::string isql(const std::string& sql)
    {
        const std::string arquivo = TestServer::root() + "/isql.out";
        const std::string comando = "echo \"" + sql +
                                    "\" | isql-fb -q -user SYSDBA -password plumtrees '" +
                                    s_db->database() + "' > " + arquivo;
        EXPECT_EQ(std::system(comando.c_str()), 0);
        std::FILE* f = std::fopen(arquivo.c_str(), "rb");
        std::string s;
        char b[4096];
        std::size_t n;
        while ((n = std::fread(b, 1, sizeof b, f)) > 0) {
            s.append(b, n);
        }
        std::fclose(f);
        return s;
    }

    static ScratchDatabase* s_db;
    std::unique_ptr<Connection> m_c;
};

ScratchDatabase* Banco::s_db = nullptr;

} // namespace

TEST_F(Banco, TextsAreStoredAsWindows1252AndReadBackAsText)
{
    executeDirect(*m_c, "insert into FORNECED (CODIGO, NOME, NOMEFANTASIA) values (?, ?, ?)",
                  {"1", "Ácido Fólico", "Orçam"});
    // Another program of the suite sees the Windows-1252 bytes: 12 and 5 of them.
    const std::string tamanhos = isql("select octet_length(NOME) || '/' || "
                                      "octet_length(NOMEFANTASIA) from FORNECED;");
    EXPECT_NE(tamanhos.find("12/5"), std::string::npos) << tamanhos;
    const std::string bytes = isql("select NOME, NOMEFANTASIA from FORNECED;");
    EXPECT_NE(bytes.find("\xC1"
                         "cido F\xF3lico"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("Or\xE7"
                         "am"),
              std::string::npos)
        << bytes;

    const RowSet r = queryDirect(*m_c, "select NOME, NOMEFANTASIA from FORNECED");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.at(0, "NOME").asString(), "Ácido Fólico");
    EXPECT_EQ(r.at(0, "nomefantasia").asString(), "Orçam");
}

TEST_F(Banco, AQuoteInsideAValueNeitherBreaksNorChangesTheStatement)
{
    executeDirect(*m_c, "insert into FORNECED (CODIGO, NOMEFANTASIA, CNPJ) values (?, ?, ?)",
                  {"1", "D'Ávila Insumos", "11222333000181"});
    executeDirect(*m_c, "insert into FORNECED (CODIGO, NOMEFANTASIA, CNPJ) values (?, ?, ?)",
                  {"2", "Outro", "99888777000166"});
    const std::string sql = "select CNPJ from FORNECED where NOMEFANTASIA = ?";
    EXPECT_EQ(queryDirect(*m_c, sql, {"D'Ávila Insumos"}).at(0, "CNPJ").asString(),
              "11222333000181");
    EXPECT_TRUE(queryDirect(*m_c, sql, {"x' or '1'='1"}).empty());
}

TEST_F(Banco, ComparisonsSeeTheWholeValueWritesCutItToTheColumn)
{
    // CNPJ is 20 characters wide: a longer value compared through a wider cast
    // must not match a row by its prefix.
    executeDirect(*m_c, "insert into FORNECED (CODIGO, CNPJ) values ('1', '12345678901234567890')");
    EXPECT_TRUE(queryDirect(*m_c, "select CODIGO from FORNECED where CNPJ = cast(? as varchar(25))",
                            {"12345678901234567890EXTRA"})
                    .empty());
    // Without the cast the server refuses the value rather than cut it.
    EXPECT_THROW(queryDirect(*m_c, "select CODIGO from FORNECED where CNPJ = ?",
                             {"12345678901234567890EXTRA"}),
                 DatabaseError);

    Transaction t(*m_c);
    Statement ins(t, "insert into FORNECED (CODIGO, NOMEFANTASIA) values (?, ?)");
    ins.setCutText(true);
    ins.execute(t, {"2", std::string(50, 'x') + "ção"});
    t.commit();
    EXPECT_EQ(queryDirect(*m_c, "select NOMEFANTASIA from FORNECED where CODIGO = '2'")
                  .at(0, "NOMEFANTASIA")
                  .asString(),
              std::string(40, 'x'));
}

TEST_F(Banco, NumbersDatesAndNulls)
{
    const Date dia{year{2008}, month{3}, day{31}};
    executeDirect(*m_c,
                  "insert into RP_VENDAMP (CODIGOVENDA, DATAVENDA, QDEPORUNID, QDETOTAL, "
                  "COMISSAO, PRECOTOTAL) values (?, ?, ?, ?, ?, ?)",
                  {1, dia, 0.0000005, Decimal{1234567, -6}, 2.345, Value()});
    const RowSet r = queryDirect(*m_c, "select * from RP_VENDAMP");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.at(0, "CODIGOVENDA").asInt(), 1);
    EXPECT_EQ(r.at(0, "DATAVENDA").asDate(), dia);
    EXPECT_EQ(r.at(0, "QDEPORUNID").asString(), "0.000001");
    EXPECT_EQ(r.at(0, "QDETOTAL").asString(), "1.234567");
    EXPECT_EQ(r.at(0, "COMISSAO").asString(), "2.35");
    EXPECT_TRUE(r.at(0, "PRECOTOTAL").isNull());
    EXPECT_TRUE(r.at(0, "CNPJ").isNull());
    // A text compared with an integer column is converted by the server.
    EXPECT_EQ(queryDirect(*m_c, "select CODIGOVENDA from RP_VENDAMP where CODIGOVENDA = ?", {"1"})
                  .rows.size(),
              1u);
}

TEST_F(Banco, AnUncommittedTransactionLeavesNothingBehind)
{
    {
        Transaction t(*m_c);
        t.execute("insert into FORNECED (CODIGO) values ('1')");
        t.execute("insert into FORNECED (CODIGO) values ('2')");
        EXPECT_THROW(t.execute("insert into FORNECED (CODIGO) values ('1')"), DatabaseError);
        // destroyed without commit
    }
    EXPECT_TRUE(queryDirect(*m_c, "select * from FORNECED").empty());
}

TEST_F(Banco, ErrorsCarryTheServersText)
{
    // The failures a user can act on come with one sentence saying what
    // happened and what to do, then the server's own text once; the others
    // with the server's text alone.
    struct Caso
    {
        const char* nome;
        std::function<void()> acao;
        const char* trecho;
        std::string explicacao;
    };
    const std::string endereco = TestServer::address();
    const std::string porta = endereco.substr(endereco.find('/') + 1);
    const SoqueteMudo mudo;
    const PortaFechada fechada;
    const Caso casos[] = {
        {"missing table", [&] { queryDirect(*m_c, "select * from TABELA_QUE_NAO_EXISTE"); },
         "TABELA_QUE_NAO_EXISTE", ""},
        {"duplicate key",
         [&] {
             executeDirect(*m_c, "insert into FORNECED (CODIGO) values ('7')");
             executeDirect(*m_c, "insert into FORNECED (CODIGO) values ('7')");
         },
         "PK_FORNECED", ""},
        {"refused login",
         [&] {
             ConnectionSettings s = s_db->suiteSettings();
             s.password = "errada";
             Connection c(s);
             c.open();
         },
         "password",
         "O servidor " + endereco +
             " recusou o usuário e a senha do programa. Verifique se o usuário SYSDBA do "
             "servidor tem a senha que os programas da suíte usam."},
        {"unreachable server",
         [&] {
             ConnectionSettings s = s_db->suiteSettings();
             s.database = fechada.address() + ":C:\\quindale\\dados\\quindale.bd";
             Connection c(s);
             queryDirect(c, "select 1 from RDB$DATABASE");
         },
         "Unable to complete network request to host \"127.0.0.1\"",
         "Não foi possível conectar ao servidor " + fechada.address() +
             ". Verifique se o servidor está ligado, se a rede está funcionando e se o "
             "endereço na linha do servidor do QUINDALE.INI está correto."},
        {"missing database",
         [&] {
             ConnectionSettings s = s_db->suiteSettings();
             s.database = endereco + ":C:\\quindale\\naoexiste\\quindale.bd";
             Connection c(s);
             c.open();
         },
         "database",
         "O servidor " + endereco +
             " não conseguiu abrir o banco de dados C:\\quindale\\naoexiste\\quindale.bd. "
             "Verifique se o arquivo existe no servidor e se o servidor tem acesso a ele."},
        {"a server that accepts and never answers",
         [&] {
             ConnectionSettings s = s_db->suiteSettings();
             s.database = mudo.address() + ":C:\\quindale\\dados\\quindale.bd";
             s.connectTimeoutSeconds = 2;
             Connection c(s);
             const auto inicio = steady_clock::now();
             try {
                 c.open();
             } catch (...) {
                 EXPECT_LT(steady_clock::now() - inicio, seconds(8));
                 throw;
             }
         },
         "connection rejected by remote interface",
         "O servidor " + mudo.address() +
             " não respondeu ao pedido de conexão em 2 segundos. Verifique se o servidor do "
             "banco de dados está ligado e funcionando nesse endereço e porta (linha do "
             "servidor do QUINDALE.INI)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            c.acao();
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            const std::string texto = e.what();
            EXPECT_NE(texto.find(c.trecho), std::string::npos) << texto;
            EXPECT_EQ(e.explicacao(), c.explicacao);
            const std::string detalhe = c.explicacao.empty() ? "" : c.explicacao + "\nDetalhe: ";
            EXPECT_EQ(texto, detalhe + e.serverMessage());
        }
    }
}

TEST_F(Banco, TextFromAFileIsShownWithItsControlCharactersEscaped)
{
    // A server line with a tab and an escape sequence in it, as a connection
    // error shows it: nothing reaches a terminal or a message box raw.
    const DatabaseError e =
        DatabaseError("host \"srv\t01\x1b[2J\"\n-Failed", {335544721})
            .aoConectar("srv\t01\x1b[2J:C:\\quindale\\dados\\quindale.bd", 20, 0.1);
    EXPECT_EQ(std::string(e.what()),
              "Não foi possível conectar ao servidor srv\\x0901\\x1b[2J. Verifique se o "
              "servidor está ligado, se a rede está funcionando e se o endereço na linha do "
              "servidor do QUINDALE.INI está correto.\nDetalhe: host \"srv\\x0901\\x1b[2J\"\n"
              "-Failed");
}

TEST_F(Banco, ARejectedConnectionIsCalledATimeoutOnlyWhenItTookTheTimeout)
{
    // The client library gives the same code when the connect timeout runs
    // out and when the server refuses at once (another protocol, wire
    // encryption required on one side only).
    const std::string recusou =
        "O servidor 127.0.0.1/3050 recusou a conexão. Verifique se nesse endereço e porta "
        "(linha do servidor do QUINDALE.INI) está o servidor do banco de dados da suíte e se a "
        "configuração dele aceita a conexão do programa.";
    const std::string esgotou =
        "O servidor 127.0.0.1/3050 não respondeu ao pedido de conexão em 20 segundos. Verifique "
        "se o servidor do banco de dados está ligado e funcionando nesse endereço e porta (linha "
        "do servidor do QUINDALE.INI).";
    const struct
    {
        double esperou;
        std::string explicacao;
    } casos[] = {{0.02, recusou}, {15.0, recusou}, {19.9, esgotou}, {20.4, esgotou}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperou);
        const DatabaseError e =
            DatabaseError("connection rejected by remote interface", {335544421})
                .aoConectar("127.0.0.1/3050:C:\\quindale\\dados\\quindale.bd", 20, c.esperou);
        EXPECT_EQ(std::string(e.what()),
                  c.explicacao + "\nDetalhe: connection rejected by remote interface");
        EXPECT_TRUE(e.isServerUnreachable());
    }
}

TEST_F(Banco, ADuplicateKeyIsRecognisedAsSuch)
{
    executeDirect(*m_c, "insert into FORNECED (CODIGO) values ('7')");
    try {
        executeDirect(*m_c, "insert into FORNECED (CODIGO) values ('7')");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.what();
        EXPECT_EQ(e.sqlState(), "23000");
        EXPECT_FALSE(e.isNetworkError());
    }
}

TEST_F(Banco, ARequestToEndTheProgramStillEndsIt)
{
    // The client library installs, with a connection, SIGINT and SIGTERM
    // handlers that keep the process running; the program's own dispositions
    // must stand. (The helper that created the test database let the library
    // install them already: start from the defaults.)
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // Another thread opens a connection at the same time, to a server that
    // never answers: this one opens meanwhile, without waiting for it.
    // (It gives up when the socket closes, after the check, not on a timer
    // that a slow machine could outrun.)
    auto mudo = std::make_unique<SoqueteMudo>();
    ConnectionSettings silencioso = s_db->suiteSettings();
    silencioso.database = mudo->address() + ":C:\\quindale\\dados\\quindale.bd";
    silencioso.connectTimeoutSeconds = 120;
    std::atomic<bool> desistiu = false;
    std::thread outra([&] {
        Connection m(silencioso);
        EXPECT_THROW(m.open(), DatabaseError);
        desistiu = true;
    });
    // Once the other has sent its request it waits for the answer.
    EXPECT_TRUE(mudo->esperarPedido(seconds(30)));
    Connection c(s_db->suiteSettings());
    c.open();
    EXPECT_FALSE(desistiu) << "the opening waited for the other thread's";
    mudo.reset();
    outra.join();
    for (const int sinal : {SIGINT, SIGTERM}) {
        struct sigaction agora
        {
        };
        sigaction(sinal, nullptr, &agora);
        EXPECT_EQ(agora.sa_handler, SIG_DFL) << sinal;
    }
}

TEST_F(Banco, AConnectionThatFailedToOpenIsTriedAgain)
{
    // The server is off when the connection is first opened; once it is on
    // again, the same connection opens, with nothing changed in it. (A server
    // of the test's own, which stopping disturbs no other test.)
    ServidorProprio servidor("test_banco");
    const auto db = ScratchDatabase::at(servidor.address() + ":C:\\quindale\\dados\\quindale.bd",
                                        ScratchDatabase::Schema::Suite);
    Connection c(db->suiteSettings());
    servidor.parar();
    EXPECT_THROW(c.open(), DatabaseError);
    EXPECT_FALSE(c.connected());
    servidor.iniciar();
    ASSERT_NO_THROW(c.open());
    EXPECT_TRUE(c.connected());
    EXPECT_EQ(queryDirect(c, "select 1 as UM from RDB$DATABASE").at(0, "UM").asInt(), 1);
}

TEST_F(Banco, BulkInsertWritesEveryRowOnceInBlocks)
{
    Transaction t(*m_c);
    BulkInsert b(t, "RP_VENDAMP",
                 {"CODIGOVENDA", "NOMEINSUMO", "NUMLOTE", "QDETOTAL", "DATAVENDA"});
    EXPECT_GT(b.rowsPerBlock(), 20u);
    const int n = static_cast<int>(b.rowsPerBlock()) * 3 + 7; // full blocks and a remainder
    for (int i = 1; i <= n; ++i) {
        b.add({i, "Ácido Fólico " + std::to_string(i), std::string(30, 'L'),
               i % 2 ? Value(0.0000005 * i) : Value(), Date{year{2008}, month{3}, day{1}}});
    }
    b.flush();
    t.commit();
    EXPECT_EQ(b.rowsWritten(), static_cast<std::uint64_t>(n));
    const RowSet r = queryDirect(*m_c, "select count(*) as N, count(QDETOTAL) as Q, "
                                       "max(char_length(NUMLOTE)) as L, sum(CODIGOVENDA) as S "
                                       "from RP_VENDAMP");
    EXPECT_EQ(r.at(0, "N").asInt(), n);
    EXPECT_EQ(r.at(0, "Q").asInt(), (n + 1) / 2);
    EXPECT_EQ(r.at(0, "L").asInt(), 20); // cut to the column
    EXPECT_EQ(r.at(0, "S").asInt(), n * (n + 1) / 2);
    EXPECT_EQ(queryDirect(*m_c, "select NOMEINSUMO, QDETOTAL from RP_VENDAMP where CODIGOVENDA = 1")
                  .at(0, "QDETOTAL")
                  .asString(),
              "0.000001");
}

TEST_F(Banco, BulkInsertFillsColumnsFromAnotherTablesRow)
{
    executeDirect(*m_c,
                  "insert into PEDIDOS (ESTACAO, NPEDIDO, NOME, FONE, CONSELHOPROFISSIONAL) values "
                  "('01', 7, 'José', ?, 'crm-ção')",
                  {std::string(30, '9')});
    executeDirect(*m_c, "insert into PEDIDOS (ESTACAO, NPEDIDO, NOME) values ('02', 7, 'Ana')");
    Transaction t(*m_c);
    BulkInsert b(t, "RP_VENDAMP", {"CODIGOVENDA"}, {{"CNPJ", "11222333000181"}},
                 {"PEDIDOS",
                  {"ESTACAO", "NPEDIDO"},
                  {{"PEDIDO", "o.ESTACAO || '.' || o.NPEDIDO"},
                   {"NOMECOMPRADOR", "o.NOME"},
                   {"FONEDOPACIENTE", "o.FONE"},
                   {"CONSELHOPROFISSIONAL", "upper(o.CONSELHOPROFISSIONAL)"}}});
    // Keys that change in either column, one with no row (01.8, twice in a
    // row), back to an earlier one, across a full block and a remainder.
    const std::pair<const char*, int> chaves[] = {{"01", 7}, {"01", 8}, {"01", 8},
                                                  {"02", 7}, {"02", 7}, {"01", 7}};
    const int n = static_cast<int>(b.rowsPerBlock()) + 3;
    std::vector<std::string> esperado;
    for (int i = 1; i <= n; ++i) {
        const auto& [estacao, numero] = chaves[static_cast<std::size_t>(i - 1) % std::size(chaves)];
        b.add({i, estacao, numero});
        esperado.push_back(numero == 8 ? "" : std::string(estacao) + "." + std::to_string(numero));
    }
    b.flush();
    const std::int64_t semPedido = (n + 4) / 6 + (n + 3) / 6; // the second and third of six
    EXPECT_EQ(b.rowsWithoutSource(), semPedido);
    t.commit();
    const RowSet r = queryDirect(*m_c, "select CODIGOVENDA, CNPJ, PEDIDO, NOMECOMPRADOR, "
                                       "FONEDOPACIENTE, CONSELHOPROFISSIONAL from RP_VENDAMP "
                                       "order by CODIGOVENDA");
    ASSERT_EQ(r.rows.size(), static_cast<std::size_t>(n));
    std::vector<std::string> pedidos;
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        pedidos.push_back(r.at(i, "PEDIDO").asString());
        EXPECT_EQ(r.at(i, "NOMECOMPRADOR").isNull(), pedidos.back().empty()) << i;
    }
    EXPECT_EQ(pedidos, esperado);
    EXPECT_EQ(r.at(0, "CNPJ").asString(), "11222333000181");
    EXPECT_EQ(r.at(0, "NOMECOMPRADOR").asString(), "José");
    EXPECT_EQ(r.at(3, "NOMECOMPRADOR").asString(), "Ana");
    EXPECT_EQ(r.at(0, "FONEDOPACIENTE").asString(), std::string(25, '9')); // cut to the column
    EXPECT_EQ(r.at(0, "CONSELHOPROFISSIONAL").asString(), "CRM-çãO");      // a to z only
}

TEST_F(Banco, ABulkInsertThatFailsLeavesNothingOnceRolledBack)
{
    executeDirect(*m_c, "insert into RP_VENDAMP (CODIGOVENDA) values (50)");
    {
        Transaction t(*m_c);
        BulkInsert b(t, "RP_VENDAMP", {"CODIGOVENDA"});
        EXPECT_THROW(
            {
                for (int i = 1; i <= 100; ++i) {
                    b.add({i});
                }
                b.flush();
            },
            DatabaseError);
    }
    EXPECT_EQ(queryDirect(*m_c, "select count(*) as N from RP_VENDAMP").at(0, "N").asInt(), 1);
}
