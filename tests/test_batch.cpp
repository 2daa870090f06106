// zandoval-batch as a user runs it: its exit status, what it writes to standard
// output and standard error, and what it leaves in the databases.
#include "BancosDoPrograma.h"
#include "Connection.h"
#include "DiscoPequeno.h"
#include "LeituraPlanilha.h"
#include "PaginaRelatorio.h"
#include "PlataformaTeste.h"
#include "Precondicoes.h"
#include "Renderizadores.h"
#include "TestServer.h"
#include "Transaction.h"
#include "Utf8.h"
#include "Utilitarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <tuple>

using namespace zandoval;
using namespace zandoval::teste;

namespace {

// One run of the batch program: its exit status and everything it wrote to standard output and
// standard error, each read back whole from the files the shell redirected them to.
struct Execucao
{
    // Stays -1 when the process did not end through exit, for example when a signal ended it. A
    // real exit status is always in 0..255, so -1 can never be mistaken for one.
    int status = -1;
    std::string saida;
    std::string erros;
};

// The databases are shared by the whole suite and built once. Each test gets its own
// PlataformaTeste, and so its own folder, because gtest constructs a new fixture object for every
// test. Tests that change shared rows put them back, since later tests compare against the same
// data.
class Batch : public ::testing::Test
{
protected:
    // s_suite and s_if point into objects owned by s_bancos. They are valid only between this call
    // and TearDownTestSuite, which deletes their owner. "balconista" is the same user name the
    // tests pass as --usuario.
    static void SetUpTestSuite()
    {
        s_bancos = new BancosDoPrograma(300, "balconista");
        s_suite = s_bancos->suite.get();
        s_if = s_bancos->interface.get();
    }
    static void TearDownTestSuite() { delete s_bancos; }
    // Runs before every test, so each test starts against the test server.
    // AServerThatDoesNotAnswerIsAStartUpFailureSaidOnce calls configurarServidor again afterwards
    // to point elsewhere.
    void SetUp() override { plataforma.configurarServidor(TestServer::address()); }

    // The arguments go to the shell as they are, so callers wrap paths in single quotes
    // themselves. Both output files sit in the test's folder and are overwritten by each call, so
    // the captured text belongs to the latest run only.
    Execucao rodar(const std::string& argumentos)
    {
        const auto saida = plataforma.pasta / "saida.txt";
        const auto erros = plataforma.pasta / "erros.txt";
        const std::string comando = std::string(ZANDOVAL_BATCH) + " " + argumentos + " > '" +
                                    saida.string() + "' 2> '" + erros.string() + "'";
        Execucao e;
        const int r = std::system(comando.c_str());
        // std::system returns a wait status, not the exit code. WIFEXITED/WEXITSTATUS turn it into
        // 0..255, and anything else (a signal) becomes -1.
        e.status = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
        e.saida = lerArquivo(saida);
        e.erros = lerArquivo(erros);
        return e;
    }
    // The --ini option for the configuration file in the platform's executable folder, already
    // quoted for the shell. Cases that test a missing or different configuration file build their
    // own --ini instead.
    std::string ini()
    {
        return "--ini '" + (plataforma.pastaExecutavel() / "QUINDALE.INI").string() + "'";
    }
    // Opens a fresh connection on every call, so it sees what the child process committed. It
    // reads row 0, column 0, so the query must yield a single-row result such as a count or a sum.
    static std::int64_t contar(const std::string& sql)
    {
        Connection c(s_suite->suiteSettings());
        return queryDirect(c, sql).rows[0][0].asInt();
    }

    // After a run with these arguments, what the month saved: detail rows,
    // totals and the stored period; without arguments, as it is now.
    std::string estadoDoMes(const std::string& execucao = {})
    {
        // An empty argument skips the run and only reads the current state. The refusal tests use
        // this after each case to compare against the reference taken once.
        if (!execucao.empty()) {
            const Execucao e = rodar(execucao);
            // EXPECT, not ASSERT, because gtest's ASSERT macros can only be used in functions
            // returning void, and this one returns a string.
            EXPECT_EQ(e.status, 0) << e.erros;
        }
        Connection i(s_if->interfaceSettings());
        // Every PERIODO row is appended, so a run that added a second period instead of replacing
        // the first would change the string even if the dates matched.
        const RowSet p = queryDirect(i, "select DATAINICIAL, DATAFINAL from PERIODO");
        std::string periodo;
        for (const Row& r : p.rows) {
            periodo += " " + r[0].asString() + " a " + r[1].asString();
        }
        // For example "1003 detalhe, 3 totais, período 01/03/08 a 31/03/08". Row counts and the
        // stored period are what two states are compared by.
        return std::to_string(contar("select count(*) from RP_VENDAMP")) + " detalhe, " +
               std::to_string(contar("select count(*) from RP_CONSMP")) + " totais, período" +
               periodo;
    }

    static BancosDoPrograma* s_bancos;
    static ScratchDatabase* s_suite;
    static ScratchDatabase* s_if;
    // Named per suite. Its pasta is where rodar writes saida.txt and erros.txt, and where tests
    // put their output files.
    PlataformaTeste plataforma{"test_batch"};
};

BancosDoPrograma* Batch::s_bancos = nullptr;
ScratchDatabase* Batch::s_suite = nullptr;
ScratchDatabase* Batch::s_if = nullptr;

} // namespace

// The first run mixes "--de=" with a four-digit year and "--ate" with a blank and a two-digit
// year. The summary shows both dates with two-digit years, "01/03/08 a 31/03/08", which is the
// form PERIODO holds as well.
TEST_F(Batch, AMonthEndToEnd)
{
    // Values after "=" as after a blank; the summary in the point format.
    const Execucao e = rodar(ini() + " --usuario=balconista --de=01/03/2008 --ate 31/03/08 "
                                     "--numeros=1234.56");
    ASSERT_EQ(e.status, 0) << e.erros;
    EXPECT_NE(e.saida.find("período 01/03/08 a 31/03/08\n"), std::string::npos) << e.saida;
    EXPECT_NE(e.saida.find("Pedidos lidos: "), std::string::npos) << e.saida;
    // Only the store 11222333000181 and station 01 are counted. The summary line must report
    // exactly this number, so the run writes just that store's and station's detail.
    const auto linhas =
        contar("select count(*) from RP_VENDAMP where CNPJ = '11222333000181' and ESTLOCAL = '01'");
    EXPECT_GT(linhas, 500);
    EXPECT_NE(e.saida.find("Linhas de detalhe gravadas: " + std::to_string(linhas) + "\n"),
              std::string::npos)
        << e.saida;
    EXPECT_GT(contar("select count(*) from RP_CONSMP"), 30);
    EXPECT_GT(contar("select count(*) from INSUMOS"), 30);
    // The period is stored as the parameters panel stores it.
    Connection i(s_if->interfaceSettings());
    const RowSet p = queryDirect(i, "select DATAINICIAL, DATAFINAL from PERIODO");
    // Exactly one row after a run, so the run replaces the stored period rather than adding
    // another.
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.at(0, "DATAINICIAL").asString(), "01/03/08");
    EXPECT_EQ(p.at(0, "DATAFINAL").asString(), "31/03/08");

    // An order type typed with its accent reaches the database as the suite stores it.
    const Execucao orcam =
        rodar(ini() + " --usuario balconista --de 01/03/08 --ate 31/03/08 --tipo Orçam");
    ASSERT_EQ(orcam.status, 0) << orcam.erros;
    // Only the zero count is ruled out: the accented type must match some orders, not merely be
    // accepted.
    EXPECT_EQ(orcam.saida.find("Pedidos lidos: 0\n"), std::string::npos) << orcam.saida;
    EXPECT_NE(orcam.saida.find("tipo \"Orçam\""), std::string::npos);

    // The listing as a file, in the format of its extension, with the panel's
    // defaults.
    const auto txt = plataforma.pasta / "consumo.txt";
    // The .txt extension alone picks the text format. --linhas 20 leaves 19 body rows per page, as
    // the comment at the form-feed check says, so the month's totals need more than one page.
    const Execucao listagem = rodar(ini() +
                                    " --usuario balconista --de 01/03/08 --ate 31/03/08 "
                                    "--saida '" +
                                    txt.string() + "' --linhas 20");
    ASSERT_EQ(listagem.status, 0) << listagem.erros;
    const std::string texto = lerArquivo(txt);
    // rfind(prefix, 0) == 0 is a starts-with test: the file opens with the title and the period
    // line.
    EXPECT_EQ(texto.rfind(
                  "Consumo de Matérias Primas\nPeríodo: 01/03/08 a 31/03/08    Data Emissão: ", 0),
              0u)
        << texto.substr(0, 200);
    EXPECT_NE(texto.find("\f"), std::string::npos); // 19 rows a page: more than one page

    // Its rows, page after page, are the totals the run wrote: name, quantity
    // with the listing's two places ("1.234,56"), and unit. (A total beyond
    // RP_CONSMP's column is the listing's only.)
    const std::regex linhaDoCorpo(R"(^(.+?) {3,}(-?[0-9]{1,3}(\.[0-9]{3})*,[0-9]{2}) +(\S+)$)");
    std::vector<std::tuple<std::string, double, std::string>> listadas;
    std::istringstream paginas(texto);
    for (std::string l; std::getline(paginas, l);) {
        // The notes below the totals are free text and could match the pattern, so reading stops
        // at their heading.
        if (l.starts_with("Observações sobre os totais")) {
            break;
        }
        std::smatch m;
        // The column heading repeats on each page and is skipped by its first words.
        if (!l.starts_with("Nome do Insumo") && std::regex_match(l, m, linhaDoCorpo)) {
            // "1.234,56" loses its dots to "1234,56", then the comma becomes a point, "1234.56".
            // std::stod reads that with the point as separator under the default C locale, which
            // this test never changes.
            std::string numero = m[2].str();
            std::erase(numero, '.');
            std::replace(numero.begin(), numero.end(), ',', '.');
            listadas.emplace_back(m[1].str(), std::stod(numero), m[4].str());
        }
    }
    Connection conexao(s_suite->suiteSettings());
    const RowSet totais = queryDirect(
        conexao,
        "select NOMEINSUMO, QDETOTAL, UNIDADEDEMEDIDA from RP_CONSMP order by CODIGOCONSMP");
    ASSERT_GT(totais.rows.size(), 30u);
    // k walks the listed rows in order while the totals are walked in CODIGOCONSMP order, so both
    // sequences must agree. A listed row whose name differs from the current total is passed over
    // only if its quantity is above 999999999.99, the listing-only totals the comment above
    // mentions.
    std::size_t k = 0;
    for (const Row& t : totais.rows) {
        SCOPED_TRACE(t[0].asString() + " " + t[2].asString());
        while (k < listadas.size() && std::get<0>(listadas[k]) != t[0].asString()) {
            EXPECT_GT(std::get<1>(listadas[k]), 999999999.99) << std::get<0>(listadas[k]);
            ++k;
        }
        // Reaching the end of the listing before a stored total has been matched means that total
        // was never printed.
        ASSERT_LT(k, listadas.size()) << "not in the listing";
        // The listing rounds to two places, so it may differ from the stored value by up to half a
        // hundredth. For example, 1.234 stored prints as 1,23, a difference of 0.004. The 1e-9
        // covers binary rounding of 0.005 itself.
        EXPECT_NEAR(std::get<1>(listadas[k]), t[1].asDouble(), 0.005 + 1e-9); // two places
        EXPECT_EQ(std::get<2>(listadas[k]), t[2].asString());
        ++k;
    }
    // Whatever remains after the last stored total must also be one of the oversized listing-only
    // totals.
    for (; k < listadas.size(); ++k) {
        EXPECT_GT(std::get<1>(listadas[k]), 999999999.99) << std::get<0>(listadas[k]);
    }
}

TEST_F(Batch, TheMonthAsSpreadsheets)
{
    const std::string mes = ini() + " --usuario balconista --de 01/03/08 --ate 31/03/08 --saida ";
    // The file names carry a non-ASCII letter, so the paths reach the program and the message as
    // UTF-8.
    const auto xlsx = plataforma.pasta / "consumo-março.xlsx";
    const auto csv = plataforma.pasta / "consumo-março.csv";
    const Execucao ex = rodar(mes + "'" + xlsx.string() + "'");
    ASSERT_EQ(ex.status, 0) << ex.erros;
    EXPECT_NE(ex.saida.find("Arquivo gravado em " + xlsx.string()), std::string::npos);
    const Execucao ec = rodar(mes + "'" + csv.string() + "'");
    ASSERT_EQ(ec.status, 0) << ec.erros;

    // The run's totals, in the listing's order, as the database holds them.
    Connection c(s_suite->suiteSettings());
    const RowSet totais = queryDirect(
        c, "select NOMEINSUMO, UNIDADEDEMEDIDA, QDETOTAL from RP_CONSMP order by CODIGOCONSMP");
    ASSERT_GT(totais.rows.size(), 30u);

    // Four sheets, in this order. The checks below read cells by "Sheet!Cell" names through the
    // reader's index operator.
    const Leitura x = lerXlsx(xlsx);
    EXPECT_EQ(x.folhas, (std::vector<std::string>{"Consumo", "Detalhe", "Gráfico", "Estoque"}));
    // Each sheet says whose report it is, the store as the register names it.
    for (const char* cabeca : {"Consumo!A2", "Detalhe!A1", "Gráfico!A2", "Estoque!A2"}) {
        EXPECT_EQ(x[cabeca].valor, "Loja: Farmácia de Manipulação Fórmula Certa (CNPJ "
                                   "11.222.333/0001-81)    Tipo de pedido: Pedido")
            << cabeca;
    }
    // B4 and B5 hold the period as ISO dates, as the reader renders them. For B6 only the cell
    // type is checked, not its value.
    EXPECT_EQ(x["Consumo!B3"].valor, "11.222.333/0001-81");
    EXPECT_EQ(x["Consumo!B4"].valor, "2008-03-01");
    EXPECT_EQ(x["Consumo!B5"].valor, "2008-03-31");
    EXPECT_EQ(x["Consumo!B6"].tipo, "datetime");
    const auto csvLido = registros("csv", csv);
    // The totals under their header, after the run's account when it has one.
    std::size_t cabecalhoCsv = 0;
    // The CSV header is the first record whose second field is "Matéria prima". Account lines may
    // come before it, so its index is searched, not fixed. If it is never found, the index equals
    // the size and the ASSERT below fails.
    while (cabecalhoCsv < csvLido.size() &&
           (csvLido[cabecalhoCsv].size() < 2 || csvLido[cabecalhoCsv][1] != "Matéria prima")) {
        ++cabecalhoCsv;
    }
    // The same header in the workbook is searched from row 7 up to row 39. If it is absent, the
    // loop stops at 40 and the name checks fail.
    int cabecalhoXlsx = 7;
    while (cabecalhoXlsx < 40 &&
           x["Consumo!A" + std::to_string(cabecalhoXlsx)].valor != "Matéria prima") {
        ++cabecalhoXlsx;
    }
    // After the header there is exactly one record per stored total and nothing else.
    ASSERT_EQ(csvLido.size(), cabecalhoCsv + 1 + totais.rows.size());
    EXPECT_EQ(csvLido[1],
              (std::vector<std::string>{"registro", "CNPJ da loja", "11.222.333/0001-81"}));
    for (std::size_t i = 0; i < totais.rows.size(); ++i) {
        const Row& t = totais.rows[i];
        const std::string nome = t[0].asString();
        // Six decimal places, the precision the totals are compared at. The CSV value is compared
        // at the same scale exactly, not with a tolerance.
        const Decimal quantidade = t[2].asDecimal(-6);
        SCOPED_TRACE(nome);
        // Rows are 1-based: the first total sits directly under the header row.
        const std::string linha = std::to_string(static_cast<std::size_t>(cabecalhoXlsx) + 1 + i);
        EXPECT_EQ(x["Consumo!A" + linha].valor, nome);
        const Celula& q = x["Consumo!B" + linha];
        // A whole quantity may be stored as an integer cell. Either way the value must equal the
        // stored total within EXPECT_DOUBLE_EQ's four ULPs.
        EXPECT_TRUE(q.tipo == "float" || q.tipo == "int") << q.tipo;
        EXPECT_DOUBLE_EQ(std::stod(q.valor), quantidade.toDouble());
        EXPECT_EQ(x["Consumo!C" + linha].valor, t[1].asString());

        // Each CSV data record has four fields. The first is not checked, and the quantity uses a
        // decimal comma, turned into a point before Value parses it.
        const auto& r = csvLido[cabecalhoCsv + 1 + i];
        ASSERT_EQ(r.size(), 4u);
        EXPECT_EQ(r[1], nome);
        std::string numero = r[2];
        std::replace(numero.begin(), numero.end(), ',', '.');
        EXPECT_EQ(Value(numero).asDecimal(-6), quantidade) << r[2];
        EXPECT_EQ(r[3], t[1].asString());
    }
    // The stock sheet: one row per total, after its header block and chart.
    EXPECT_EQ(x["Estoque!A39"].valor, "Matéria prima");
    // Multisets of "name unit" keys check that the stock sheet has each total exactly once without
    // tying it to the Consumo order.
    std::multiset<std::string> noEstoque, nosTotais;
    for (std::size_t i = 0; i < totais.rows.size(); ++i) {
        noEstoque.insert(x["Estoque!A" + std::to_string(40 + i)].valor + " " +
                         x["Estoque!B" + std::to_string(40 + i)].valor);
        nosTotais.insert(totais.rows[i][0].asString() + " " + totais.rows[i][1].asString());
    }
    EXPECT_EQ(noEstoque, nosTotais);
    // The row after the last total is empty, so the stock sheet has no extra rows.
    EXPECT_TRUE(x["Estoque!A" + std::to_string(40 + totais.rows.size())].valor.empty());

    // The detail: every row of the store and station, dates as dates, and
    // the charts, one per unit.
    const auto linhas =
        contar("select count(*) from RP_VENDAMP where CNPJ = '11222333000181' and ESTLOCAL = '01'");
    // Detalhe has its store line in row 1 and the header in row 2, so n detail rows fill rows 3 to
    // n+2, and row n+3 must be empty.
    const std::string ultima = std::to_string(linhas + 2);
    EXPECT_FALSE(x["Detalhe!A" + ultima].valor.empty()) << ultima;
    EXPECT_TRUE(x["Detalhe!A" + std::to_string(linhas + 3)].valor.empty());
    EXPECT_EQ(x["Detalhe!C" + ultima].tipo, "datetime");
    std::set<std::string> titulos;
    // Titles go into a set, so two charts with the same title would count once. The expected set
    // names four units plus the cover chart.
    for (const auto& [parte, g] : x.graficos) {
        titulos.insert(g.titulo);
    }
    // A unit the month keeps as written (UI) has its chart too.
    EXPECT_EQ(titulos, (std::set<std::string>{"Maiores consumos em g", "Maiores consumos em ml",
                                              "Maiores consumos em un", "Maiores consumos em UI",
                                              "O que comprar: dias de cobertura"}));

    // A folder that does not exist: refused before the run, with a message,
    // status 2, no file.
    const auto semPasta = plataforma.pasta / "não existe" / "consumo.xlsx";
    const Execucao falha = rodar(mes + "'" + semPasta.string() + "'");
    EXPECT_EQ(falha.status, 2);
    EXPECT_EQ(falha.erros, "zandoval-batch: --saida: não foi possível gravar o arquivo \"" +
                               semPasta.string() +
                               "\": a pasta não existe. Escolha outra pasta e grave de novo; "
                               "use --help\n");
    EXPECT_FALSE(std::filesystem::exists(semPasta.parent_path()));
}

// --saida in every format onto a full disk: the message names the file and
// the reason, the status is 1, the older file of that name stays byte for byte
// and nothing is left beside it. A read-only folder is refused before the run
// (status 2), and its older file stays too.
TEST_F(Batch, AFileThatCannotBeWrittenLeavesTheOlderFileAsItWas)
{
    // A small separate disk for this test. Its folder is where every file of this test is written.
    DiscoPequeno disco("zandoval_disco_batch", 1024);
    ZANDOVAL_EXIGIR(disco.motivo());
    // Only three days, so the files stay small on the small disk.
    const std::string mes = ini() + " --usuario balconista --de 01/03/08 --ate 03/03/08 --saida ";
    std::map<std::string, std::string> anteriores;
    // First, every format is written successfully while there is room. Its bytes are kept under
    // its file name as the reference for "as it was".
    for (const auto& f : formatosArquivo()) {
        const auto arquivo = disco.pasta() / ("consumo." + f.extensao);
        const Execucao e = rodar(mes + "'" + arquivo.string() + "' --linhas 15");
        ASSERT_EQ(e.status, 0) << e.erros;
        anteriores[arquivo.filename().string()] = lerArquivo(arquivo);
    }
    // Filling the disk adds exactly one file of its own beside the formats' files, as the size
    // check that follows shows. That listing becomes the reference for "nothing left beside it".
    disco.encher();
    const auto antes = disco.arquivos();
    ASSERT_EQ(antes.size(), formatosArquivo().size() + 1);
    // Checks each older file byte for byte and that the folder's listing is unchanged, so a run
    // left neither a half-written file nor a temporary one.
    const auto comoAntes = [&] {
        for (const auto& [nome, bytes] : anteriores) {
            EXPECT_TRUE(lerArquivo(disco.pasta() / nome) == bytes) << nome << " changed";
        }
        EXPECT_EQ(disco.arquivos(), antes);
    };

    // Each format again, now onto a full disk. The run itself goes ahead, so the failure comes at
    // writing and the status is 1, not 2.
    for (const auto& f : formatosArquivo()) {
        SCOPED_TRACE(f.nome);
        const auto arquivo = disco.pasta() / ("consumo." + f.extensao);
        const Execucao e = rodar(mes + "'" + arquivo.string() + "'");
        EXPECT_EQ(e.status, 1);
        // (The XLSX writer's library also prints its own line before it.)
        const std::string mensagem = "Erro: Não foi possível gravar o arquivo \"" +
                                     arquivo.string() +
                                     "\": o disco está cheio. Libere espaço ou escolha outro "
                                     "disco e grave de novo.\n";
        EXPECT_TRUE(e.erros.ends_with(mensagem)) << e.erros;
        // The first and the last "Erro:" are at the same place, so together with ends_with there
        // is exactly one such line.
        EXPECT_EQ(e.erros.find("Erro:"), e.erros.rfind("Erro:")) << e.erros;
        EXPECT_EQ(e.saida.find("Arquivo gravado"), std::string::npos) << e.saida;
        comoAntes();
    }

    // A read-only folder is detected before the run starts: status 2, and unlike the full disk,
    // nothing on standard output at all.
    ASSERT_TRUE(disco.somenteLeitura());
    const auto arquivo = disco.pasta() / "consumo.pdf";
    const Execucao e = rodar(mes + "'" + arquivo.string() + "'");
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(e.erros, "zandoval-batch: --saida: não foi possível gravar o arquivo \"" +
                           arquivo.string() +
                           "\": sem permissão para gravar nessa pasta. Escolha outra pasta e "
                           "grave de novo; use --help\n");
    EXPECT_TRUE(e.saida.empty()) << e.saida;
    comoAntes();
}

// A command line the batch runner refuses: status 2, one line on standard
// error naming the argument and what is wrong, nothing on standard output, and
// nothing written, in the database or in a file.
TEST_F(Batch, ARefusedArgumentIsOneLineAndNothingWritten)
{
    struct Caso
    {
        const char* nome;
        std::string argumentos;
        std::string linha; // after "zandoval-batch: ", before "; use --help"
    };
    // No dates here, so each case can give, omit or repeat them.
    const std::string base = ini() + " --usuario balconista";
    const std::string periodo = " --de 01/03/08 --ate 31/03/08";
    // Another period, so that a PERIODO written would show.
    const std::string outroPeriodo = " --de 02/03/08 --ate 30/03/08";
    const auto recusada = plataforma.pasta / "recusada.pdf";
    const std::string saida = " --saida '" + recusada.string() + "'";
    // The same message serves every case where --de has no value: the next word is another option,
    // or the line ends.
    const std::string faltaDe = "--de: falta o valor (a data inicial, como 01/03/2008)";
    const std::string diasInvalidos =
        "\" não é um número de dias (use um número inteiro de dias maior que zero)";
    // The cases include "--de --help", where --help is taken as the missing value of --de rather
    // than as the help request. The two "last day before the first" cases show the final date with
    // a two-digit year, "01/03/08" from "1/3/8", and the initial date exactly as typed. Only the
    // last case is refused after the suite is read, and it still ends with status 2 and nothing
    // written.
    const Caso casos[] = {
        {"no arguments", "", "--de: falta esta opção (a data inicial, como 01/03/2008)"},
        {"no last day", base + " --de 02/03/08",
         "--ate: falta esta opção (a data final, como 31/03/2008)"},
        {"an option as a date", base + " --de --help --ate 30/03/08", faltaDe},
        {"an option as a date, the other given with =", base + " --ate=30/03/08 --de --loja=1",
         faltaDe},
        {"no value at the end", base + " --ate 30/03/08 --de", faltaDe},
        {"a layout option without its value", base + outroPeriodo + " --numeros --linhas 20",
         "--numeros: falta o valor (1.234,56 ou 1234.56)"},
        {"a date that is no date", base + " --de 31/02/08 --ate 31/03/08",
         "--de: \"31/02/08\" não é uma data (use dd/mm/aa ou dd/mm/aaaa, como 01/03/2008)"},
        {"a date that is no date, with =", base + " --de 02/03/08 --ate=30-03-2008x",
         "--ate: \"30-03-2008x\" não é uma data (use dd/mm/aa ou dd/mm/aaaa, como 01/03/2008)"},
        {"an unknown option", base + outroPeriodo + " --formato pdf",
         "--formato: opção desconhecida"},
        {"an unknown option, with =", base + outroPeriodo + " --formato=pdf",
         "--formato: opção desconhecida"},
        {"a long option with one dash", base + " -de 02/03/08 --ate 30/03/08",
         "-de: opção desconhecida"},
        {"a value without its option", base + " --de 02/03/08 30/03/08",
         "30/03/08: valor sem opção"},
        {"an option given twice", base + outroPeriodo + " --de 01/03/08",
         "--de: informada mais de uma vez"},
        {"the help with a value", base + outroPeriodo + " --help=sim", "--help: não leva valor"},
        {"a name that is no UTF-8", base + outroPeriodo + " --materia 'Cafe\xe7'",
         "Cafe\\xe7: não é texto em UTF-8"},
        {"a layout option the listing cannot read, without a file",
         base + " --materia Cafeína --linhas abc" + outroPeriodo,
         "--linhas: o campo \"Linhas por página\" não aceita \"abc\": informe um número inteiro, "
         "como 60"},
        {"a layout option the listing cannot read, with a file",
         base + " --tamanho-titulo=grande" + saida + outroPeriodo,
         "--tamanho-titulo: o campo \"Tam. Fonte Título\" não aceita \"grande\": informe um "
         "número, como 1,5"},
        {"a number format that is none", base + outroPeriodo + " --numeros 1,234.56",
         "--numeros: o campo \"Números\" não aceita \"1,234.56\": escolha 1.234,56 ou 1234.56"},
        {"an unknown output format", base + outroPeriodo + " --saida x.doc",
         "--saida: \"x.doc\" não tem a extensão de um formato conhecido (use .ndr, .prn, .pdf, "
         ".html, .htm, .txt, .rtf, .xlsx ou .csv)"},
        {"days of cover that are no number", base + outroPeriodo + " --cobertura trinta",
         "--cobertura: \"trinta" + diasInvalidos},
        {"no days of cover", base + outroPeriodo + " --cobertura 0",
         "--cobertura: \"0" + diasInvalidos},
        {"negative days of cover", base + outroPeriodo + " --cobertura -5",
         "--cobertura: \"-5" + diasInvalidos},
        {"days of cover with a fraction", base + outroPeriodo + " --cobertura 4,5",
         "--cobertura: \"4,5" + diasInvalidos},
        {"days of cover beyond an integer", base + outroPeriodo + " --cobertura 99999999999",
         "--cobertura: \"99999999999" + diasInvalidos},
        {"days of cover without a file", base + outroPeriodo + " --cobertura 45",
         "--cobertura: só vale com --saida de uma planilha .xlsx"},
        {"days of cover with a file that is no workbook",
         base + outroPeriodo + " --cobertura 45" + saida,
         "--cobertura: só vale com --saida de uma planilha .xlsx"},
        {"a wait that is no number of seconds", base + outroPeriodo + " --espera muito",
         "--espera: \"muito\" não é um número de segundos (use de 1 a 3.600)"},
        {"a wait too long", base + outroPeriodo + " --espera 3601",
         "--espera: \"3601\" não é um número de segundos (use de 1 a 3.600)"},
        {"a folder that does not exist", base + " --saida /nao/existe/consumo.pdf" + outroPeriodo,
         "--saida: não foi possível gravar o arquivo \"/nao/existe/consumo.pdf\": a pasta não "
         "existe. Escolha outra pasta e grave de novo"},
        {"a last day before the first", base + " --de 31/03/08 --ate 01/03/08",
         "--ate: a data final (01/03/08) é anterior à data inicial (31/03/08)"},
        {"a last day before the first, with the years as typed",
         base + " --de 31/03/2008 --ate 1/3/8",
         "--ate: a data final (01/03/08) é anterior à data inicial (31/03/2008)"},
        // Refused once the suite's types are read.
        {"an order type the suite does not have", base + " --tipo Venda" + outroPeriodo,
         "--tipo: o tipo de pedido \"Venda\" não é um dos tipos do sistema (Pedido, Orçam, "
         "Repos, Cancel ou Próprio). Escolha um deles; nada foi gravado"},
    };
    // One valid full-month run fixes the reference state. Every case uses another period or no
    // period, so a refused case that still wrote PERIODO, or the detail, would change it.
    const auto mes = estadoDoMes(ini() + " --usuario balconista" + periodo);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Execucao e = rodar(c.argumentos);
        EXPECT_EQ(e.status, 2);
        // The whole of standard error is compared: the program's name, the case's line, "; use
        // --help" and a single newline.
        EXPECT_EQ(e.erros, "zandoval-batch: " + c.linha + "; use --help\n");
        EXPECT_EQ(e.saida, "");
        EXPECT_EQ(estadoDoMes(), mes);
    }
    // The one file name the cases give to --saida is never created, including when a layout option
    // is refused before the file could be written.
    EXPECT_FALSE(std::filesystem::exists(recusada));
}

// Failures after the arguments are accepted: status 3 for start-up and configuration problems, 4
// for an unregistered store, and 5 for a period without orders. Only a part of each message is
// matched.
TEST_F(Batch, ExitStatusAndMessages)
{
    struct Caso
    {
        const char* nome;
        std::string argumentos;
        int status;
        const char* emErros;
    };
    // Another period, so that a PERIODO written would show.
    const std::string outroPeriodo = " --de 02/03/08 --ate 30/03/08";
    // A configuration file whose only line is a log setting with a CRLF ending, so it has no
    // server line.
    const auto semServidor = plataforma.pasta / "sem-servidor.ini";
    // The temporary stream is flushed and closed at the end of this full expression, before any
    // run reads the file.
    std::ofstream(semServidor, std::ios::binary)
        << "LOG ATIVADO....................................: N\r\n";
    const Caso casos[] = {
        {"no configuration file", "--ini /nao/existe.ini" + outroPeriodo, 3,
         "Arquivo QUINDALE.INI não encontrado. Execute o programa Holbrick.exe para criá-lo."},
        {"a user with no workstation", ini() + " --usuario ninguem" + outroPeriodo, 3,
         "O programa será fechado."},
        {"a configuration file without the server line",
         "--ini '" + semServidor.string() + "' --usuario balconista" + outroPeriodo, 3,
         "O arquivo QUINDALE.INI não tem a linha do servidor central, ou ela está vazia, e o "
         "programa não sabe a qual servidor conectar. Execute o programa Holbrick.exe para "
         "informar o servidor (linha \"IP DO SERVIDOR CENTRAL\").\n"},
        {"a store that is not registered",
         ini() + " --usuario balconista --loja 99888777000100" + outroPeriodo, 4,
         "(5) Não foi encontrado o registro da loja \"99.888.777/0001-00\" no sistema. Entre em "
         "contato com o suporte da VEK SISTEMAS e solicite a inclusão do registro na tabela "
         "\"DADOS GERAIS\" antes de continuar.\n"},
        {"no order in the period", ini() + " --usuario balconista --de 01/01/1999 --ate 31/01/1999",
         5, "Nenhum pedido do tipo \"Pedido\" da loja "},
    };
    // The reference is the state after a valid full-month run, and each failing case must leave it
    // as it is.
    const auto mes = estadoDoMes(ini() + " --usuario balconista --de 01/03/08 --ate 31/03/08");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Execucao e = rodar(c.argumentos);
        EXPECT_EQ(e.status, c.status) << e.erros;
        EXPECT_NE(e.erros.find(c.emErros), std::string::npos) << e.erros;
        // A run that stops early leaves the detail and the totals alone.
        EXPECT_EQ(estadoDoMes(), mes);
    }
}

// zandoval-batch --help (or -h): the usage on standard output, status 0, the
// formats and options described in Portuguese, within 79 columns.
TEST_F(Batch, TheHelpIsInPortugueseOnStandardOutput)
{
    // The third request puts --help after a date and before an unknown option, and still gets the
    // help with status 0 and nothing on standard error.
    for (const char* pedido : {"--help", "-h", "--de 01/03/08 --help --formato"}) {
        SCOPED_TRACE(pedido);
        const Execucao e = rodar(pedido);
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.erros, "");
        // rfind at position 0 requires the usage line to be the very first output.
        EXPECT_EQ(e.saida.rfind("uso: zandoval-batch --de DATA --ate DATA [opções]\n", 0), 0u)
            << e.saida;
        // The help's words, however its lines are broken.
        std::string corrido;
        // The output is rejoined word by word with single blanks, so a phrase the help wraps
        // across lines still matches. Because " .ext " needs a word after it, an extension cannot
        // be the help's last word.
        std::istringstream palavras(e.saida);
        for (std::string p; palavras >> p;) {
            corrido += " " + p;
        }
        for (const auto& f : formatosArquivo()) {
            EXPECT_NE(corrido.find(" ." + f.extensao + " "), std::string::npos) << f.extensao;
            EXPECT_NE(corrido.find(" " + f.descricao), std::string::npos) << f.descricao;
        }
        // These English words are searched in the raw output, so they must appear in none of the
        // three requests.
        for (const char* ingles : {"Rave", "Adobe", "Web Page", "Plain Text", "Rich Text", "Native",
                                   "Snapshot", "Usage", "Options", "Displays"}) {
            EXPECT_EQ(e.saida.find(ingles), std::string::npos) << ingles;
        }
        // Each layout option that has a batch name must appear followed by its argument's name, as
        // in " --linhas N ".
        for (const auto& o : opcoesLayout()) {
            if (!o.opcaoBatch.empty()) {
                EXPECT_NE(corrido.find(" " + o.opcaoBatch + " " + o.argumentoBatch + " "),
                          std::string::npos)
                    << o.opcaoBatch;
            }
        }
        std::istringstream linhas(e.saida);
        for (std::string l; std::getline(linhas, l);) {
            // Measured with tamanhoUtf8 rather than size(), since size() counts bytes and
            // Portuguese accents take two bytes each in UTF-8.
            EXPECT_LE(tamanhoUtf8(l), 79u) << l;
        }
    }
}

// While another program holds the reporting tables, the batch runner says at
// once that it waits, and gives up after its limit with nothing written.
TEST_F(Batch, AHeldTableIsAWaitSaidAndEnded)
{
    const std::string mes = ini() + " --usuario balconista --de 01/03/08 --ate 31/03/08";
    // A successful run first, so there is detail to count and totals for the other transaction to
    // hold.
    ASSERT_EQ(rodar(mes).status, 0);
    const auto detalhe = contar("select count(*) from RP_VENDAMP");
    // An uncommitted delete on a second connection holds the RP_CONSMP rows. --espera 2 limits the
    // run's wait to two seconds, after which it must say it waited and then fail with status 1.
    Connection outro(s_suite->suiteSettings());
    Transaction segura(outro);
    segura.execute("delete from RP_CONSMP");
    const Execucao e = rodar(mes + " --espera 2");
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.erros.find("Aguardando: outra estação ou outro programa está gravando o "
                           "relatório de consumo (há "),
              std::string::npos)
        << e.erros;
    EXPECT_NE(e.erros.find("Erro: Outra estação ou outro programa da suíte está gravando o "
                           "relatório de consumo há "),
              std::string::npos)
        << e.erros;
    // Rolling back puts the held totals back. The unchanged detail count shows the run gave up
    // without writing RP_VENDAMP either.
    segura.rollback();
    EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), detalhe);
}

TEST_F(Batch, DaysOfCoverDecideWhatTheStockSheetBuys)
{
    const std::string mes = ini() + " --usuario balconista --de 01/03/08 --ate 31/03/08";
    ASSERT_EQ(rodar(mes).status, 0);
    // A material in g whose stock lasts 40 days of the month's consumption.
    Connection c(s_suite->suiteSettings());
    // The first material in grams with a total above 1, in the listing's order. Its total is the
    // month's consumption over 31 days.
    const RowSet t = queryDirect(c, "select first 1 CODIGOINSUMO, NOMEINSUMO, QDETOTAL from "
                                    "RP_CONSMP where UNIDADEDEMEDIDA = 'g' and QDETOTAL > 1 "
                                    "order by CODIGOCONSMP");
    ASSERT_EQ(t.rows.size(), 1u);
    const std::string codigo = t.rows[0][0].asString();
    const std::string nome = t.rows[0][1].asString();
    const double consumo = t.rows[0][2].asDouble();
    // The register row is saved before it is changed, so the guard below can write it back.
    const RowSet antes = queryDirect(
        c, "select UNID, QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO from COMPONEN where CODIGO = ?",
        {codigo});
    ASSERT_EQ(antes.rows.size(), 1u);
    // The register row is shared with the other tests: put back whatever happens.
    struct Restaurar
    {
        Connection& c;
        const Row& antes;
        const std::string& codigo;
        ~Restaurar()
        {
            try {
                executeDirect(c,
                              "update COMPONEN set UNID = ?, QDEESTOQUE = ?, ESTOQUECRITICO = ?, "
                              "ESTOQUEMAXIMO = ? where CODIGO = ?",
                              {antes[0], antes[1], antes[2], antes[3], codigo});
            } catch (const std::exception& e) {
                ADD_FAILURE() << "COMPONEN " << codigo << " not restored: " << e.what();
            }
        }
    } restaurar{c, antes.rows[0], codigo};
    // 40 days to the millionth of a gram, not a hair under.
    const std::int64_t milionesimos = std::llround(consumo * 1e6);
    const double estoque = static_cast<double>((milionesimos * 40 + 30) / 31) / 1e6;
    // The register unit is written in capitals while the sheet row is matched on "g". The maximum
    // is set to 100 days of consumption and the critical level to zero.
    executeDirect(c,
                  "update COMPONEN set UNID = 'G', QDEESTOQUE = ?, ESTOQUECRITICO = 0, "
                  "ESTOQUEMAXIMO = ? where CODIGO = ?",
                  {estoque, consumo * 100 / 31, codigo});

    struct Caso
    {
        std::string opcao;
        double comprar;
    };
    // With no option (the default, 30) or with 30, the 40 days already cover, so nothing is
    // bought. With 41 or 45 the amount to buy is the same, 60 days of consumption: the 100-day
    // maximum less the 40-day stock.
    const std::vector<Caso> casos = {{"", 0},
                                     {" --cobertura 30", 0},
                                     {" --cobertura 41", consumo * 60 / 31},
                                     {" --cobertura 45", consumo * 60 / 31}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.opcao);
        const auto xlsx = plataforma.pasta / "compras.xlsx";
        const Execucao e = rodar(mes + caso.opcao + " --saida '" + xlsx.string() + "'");
        ASSERT_EQ(e.status, 0) << e.erros;
        const Leitura x = lerXlsx(xlsx);
        // B7 shows the cover in days. substr(13) drops " --cobertura " (13 characters), leaving
        // the number typed.
        EXPECT_EQ(x["Estoque!B7"].valor, caso.opcao.empty() ? "30" : caso.opcao.substr(13));
        std::optional<double> comprar, cobertura;
        for (int linha = 40; !x["Estoque!A" + std::to_string(linha)].valor.empty(); ++linha) {
            const std::string n = std::to_string(linha);
            if (x["Estoque!A" + n].valor == nome && x["Estoque!B" + n].valor == "g") {
                comprar = std::stod(x["Estoque!J" + n].valor);
                cobertura = std::stod(x["Estoque!I" + n].valor);
            }
        }
        ASSERT_TRUE(comprar) << nome;
        // The ceiling above keeps the cover at 40 or a hair over, within a thousandth of a day.
        EXPECT_NEAR(*cobertura, 40, 1e-3);
        // Bought in the register's unit, to the milligram.
        EXPECT_NEAR(*comprar, caso.comprar, 5e-4);
    }
}

TEST_F(Batch, EachRequestChecksItsOwnStore)
{
    // The workstation's store went missing from DADOSGER: a request for it is
    // refused, one for a registered store runs.
    s_suite->run("update ESTACOES set CNPJ = '99888777000100' where ESTACAO = '01'");
    const Execucao propria = rodar(ini() + " --usuario balconista --de 01/03/08 --ate 31/03/08");
    const Execucao outra =
        rodar(ini() + " --usuario balconista --loja 11222333000181 --de 01/03/08 "
                      "--ate 31/03/08");
    s_suite->run("update ESTACOES set CNPJ = '11222333000181' where ESTACAO = '01'");
    // The workstation's own store is refused with status 4 and its message first on standard
    // error. Naming a registered store with --loja runs normally, and the summary names that store
    // and the station.
    EXPECT_EQ(propria.status, 4) << propria.erros;
    EXPECT_EQ(
        propria.erros.rfind("(5) Não foi encontrado o registro da loja \"99.888.777/0001-00\"", 0),
        0u)
        << propria.erros;
    EXPECT_EQ(outra.status, 0) << outra.erros;
    EXPECT_NE(outra.saida.find("Loja 11222333000181, estação 01"), std::string::npos)
        << outra.saida;
}

TEST_F(Batch, AServerThatDoesNotAnswerIsAStartUpFailureSaidOnce)
{
    // An address where nothing answers. It replaces the server SetUp configured, for this test
    // only.
    const PortaFechada fechada;
    plataforma.configurarServidor(fechada.address());
    const Execucao e = rodar(ini() + " --usuario balconista --de 01/03/08 --ate 31/03/08");
    EXPECT_EQ(e.status, 3);
    const std::string inicio =
        "Erro: Não foi possível conectar ao servidor " + fechada.address() +
        ". Verifique se o servidor está ligado, se a rede está funcionando e se o endereço na "
        "linha do servidor do QUINDALE.INI está correto.\nDetalhe: Unable to complete network "
        "request to host \"127.0.0.1\".";
    // Standard error must begin with the whole message, then the driver's detail line. The checks
    // that follow ensure neither the "Erro:" line nor the driver text is printed twice.
    EXPECT_EQ(e.erros.substr(0, inicio.size()), inicio) << e.erros;
    EXPECT_EQ(e.erros.find("Erro:"), e.erros.rfind("Erro:")) << e.erros;
    EXPECT_EQ(e.erros.find("Unable to complete"), e.erros.rfind("Unable to complete")) << e.erros;
}

TEST_F(Batch, AFailedRunLeavesTheDatabaseAsItWas)
{
    // A successful run first, then four fingerprints of what it left: the detail count, the sum of
    // its codes (which shows the same rows, not just as many), the totals count, and the sum of
    // quantities as text, compared exactly.
    ASSERT_EQ(rodar(ini() + " --usuario balconista --de 01/03/08 --ate 31/03/08").status, 0);
    const auto antes = contar("select count(*) from RP_VENDAMP");
    const auto soma = contar("select sum(CODIGOVENDA) from RP_VENDAMP");
    const auto totais = contar("select count(*) from RP_CONSMP");
    const auto somaDosTotais = [&] {
        Connection c(s_suite->suiteSettings());
        return queryDirect(c, "select sum(QDETOTAL) from RP_CONSMP").rows[0][0].asString();
    };
    const std::string somaTotais = somaDosTotais();
    s_suite->run("create exception RECUSADO 'gravação recusada'");
    Connection c(s_suite->suiteSettings());
    // The server refuses a row of the load, or of the consolidation once the
    // load has written all of its rows: the run commits whole or not at all.
    for (const char* tabela : {"RP_VENDAMP", "RP_CONSMP"}) {
        SCOPED_TRACE(tabela);
        executeDirect(c, std::string("create trigger RECUSA for ") + tabela +
                             " before insert position 0 as begin "
                             "if (new.NOMEINSUMO starting with 'Zinco') then "
                             "exception RECUSADO; end");
        const Execucao e = rodar(ini() + " --usuario balconista --de 01/03/08 --ate 31/03/08");
        executeDirect(c, "drop trigger RECUSA");
        // Status 1, and the server's own exception text reaches standard error. All four
        // fingerprints match the earlier run, so nothing of the failed run stayed.
        EXPECT_EQ(e.status, 1);
        EXPECT_NE(e.erros.find("gravação recusada"), std::string::npos) << e.erros;
        EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), antes);
        EXPECT_EQ(contar("select sum(CODIGOVENDA) from RP_VENDAMP"), soma);
        EXPECT_EQ(contar("select count(*) from RP_CONSMP"), totais);
        EXPECT_EQ(somaDosTotais(), somaTotais);
    }
    executeDirect(c, "drop exception RECUSADO");
}

TEST_F(Batch, TheFilesAreTheSameWhateverTheRegionalSettings)
{
    // Without the Brazilian locale both runs would write alike and prove nothing.
    ZANDOVAL_EXIGIR(faltaLocal("pt_BR.UTF-8"));
    // Brazilian settings write "8,27" through the C library; the files must not
    // change with the desk they are written on.
    const auto gravar = [&](const std::string& locale, const std::string& extensao) {
        const auto arquivo = plataforma.pasta / ("regional-" + locale + "." + extensao);
        const std::string comando = "env LC_ALL=" + locale + " LANG=" + locale + " " +
                                    ZANDOVAL_BATCH + " " + ini() +
                                    " --usuario balconista --de 01/03/08 --ate 03/03/08 "
                                    "--linhas 15 --saida '" +
                                    arquivo.string() + "' > /dev/null 2>&1";
        EXPECT_EQ(std::system(comando.c_str()), 0) << comando;
        if (extensao == "xlsx") {
            // The zip carries the moment of each part; the sheets and charts
            // are what holds the numbers. The stock sheet carries the moment
            // the stock was read (its cell B3).
            std::string partes = partesPlanilha(arquivo, {"xl/worksheets/", "xl/charts/"});
            // The search for the stock sheet's B3 cell starts at sheet4's part name. If that name
            // is absent, the outer find starts at npos and also returns npos, so nothing is
            // erased. The cell is removed up to, but not including, its "</c>".
            const auto leitura =
                partes.find("<c r=\"B3\"", partes.find("xl/worksheets/sheet4.xml"));
            if (leitura != std::string::npos) {
                partes.erase(leitura, partes.find("</c>", leitura) - leitura);
            }
            return partes;
        }
        std::string bytes = lerArquivo(arquivo);
        // A PDF carries the moment it was made.
        const auto data = bytes.find("/CreationDate");
        if (data != std::string::npos) {
            bytes.erase(data, bytes.find('\n', data) - data);
        }
        return bytes;
    };
    for (const auto& formato : formatosArquivo()) {
        const std::string extensao = formato.extensao;
        SCOPED_TRACE(extensao);
        const std::string brasil = gravar("pt_BR.UTF-8", extensao);
        ASSERT_FALSE(brasil.empty());
        const std::string c = gravar("C.UTF-8", extensao);
        // The offset of the first differing byte, used only in the failure message. substr at an
        // offset equal to the size returns an empty string, so a string that is a prefix of the
        // other still prints.
        const auto diferenca =
            std::mismatch(brasil.begin(), brasil.end(), c.begin(), c.end()).first - brasil.begin();
        EXPECT_TRUE(brasil == c) << "first difference at byte " << diferenca << ": \""
                                 << brasil.substr(static_cast<std::size_t>(diferenca), 40)
                                 << "\" against \""
                                 << c.substr(static_cast<std::size_t>(diferenca), 40) << "\"";
        if (extensao == "ndr") {
            // And the program opens what it saved.
            EXPECT_GT(DocumentoRelatorio::desserializar(brasil).paginas.size(), 1u);
        }
        if (extensao == "xlsx") {
            // Both hold a sheet and a chart, and a reader opens them.
            EXPECT_NE(brasil.find("xl/worksheets/sheet1.xml"), std::string::npos);
            EXPECT_NE(brasil.find("xl/charts/chart1.xml"), std::string::npos);
            // The workbook written under the Brazilian locale is read back from its file and must
            // have all four sheets.
            EXPECT_EQ(lerXlsx(plataforma.pasta / "regional-pt_BR.UTF-8.xlsx").folhas.size(), 4u);
        }
    }
}

TEST_F(Batch, AQuantityTooLargeForTheDetailStopsTheRunWithNothingChanged)
{
    ASSERT_EQ(rodar(ini() + " --usuario balconista --de 01/03/08 --ate 31/03/08").status, 0);
    const auto antes = contar("select count(*) from RP_VENDAMP");
    const auto soma = contar("select sum(CODIGOVENDA) from RP_VENDAMP");
    const auto totais = contar("select count(*) from RP_CONSMP");
    Connection c(s_suite->suiteSettings());
    // A mistyped quantity: 5e12 g still fits a 64-bit decimal of six places,
    // 2e13 g does not.
    for (const double qde : {5e12, 2e13}) {
        SCOPED_TRACE(qde);
        executeDirect(c,
                      "insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values "
                      "('01', 990001, ?, 'Pedido')",
                      {Date{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{15}}});
        executeDirect(c,
                      "insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, "
                      "QDECAPSULAS, QDEROTULOS) values ('01', 990001, 2, ?, 30, 1)",
                      {"Cápsula"});
        executeDirect(c,
                      "insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, QDE, UNID) "
                      "values ('01', 990001, 2, ?, ?, 'g')",
                      {"Cafeína Anidra", qde});
        const Execucao e = rodar(ini() + " --usuario balconista --de 01/03/08 --ate 31/03/08");
        // The inserted order is deleted right after the run, children before the parent row, and
        // before any check. The next turn can then insert the same order number again.
        s_suite->run("delete from COMPEDID where NPEDIDO = 990001; delete from PEDIFORM where "
                     "NPEDIDO = 990001; delete from PEDIDOS where NPEDIDO = 990001");
        EXPECT_EQ(e.status, 1) << e.saida;
        EXPECT_NE(e.erros.find("Favor verificar o pedido nº 01.990001.2, matéria prima \"Cafeína "
                               "Anidra\""),
                  std::string::npos)
            << e.erros;
        // The three fingerprints of the earlier run are unchanged, so nothing of the stopped run
        // was written.
        EXPECT_EQ(contar("select count(*) from RP_VENDAMP"), antes);
        EXPECT_EQ(contar("select sum(CODIGOVENDA) from RP_VENDAMP"), soma);
        EXPECT_EQ(contar("select count(*) from RP_CONSMP"), totais);
    }
}

// What a run's figures leave out is said once in its output and at the head of
// the workbook's first sheet, above the totals.
TEST_F(Batch, TheRunSaysWhatItsFiguresLeaveOut)
{
    // The order is the other tests' too: gone whatever happens.
    struct Apagar
    {
        ~Apagar()
        {
            s_suite->run("delete from COMPEDID where NPEDIDO = 990002; delete from PEDIFORM "
                         "where NPEDIDO = 990002; delete from PEDIDOS where NPEDIDO = 990002");
        }
    } apagar;
    Connection c(s_suite->suiteSettings());
    // The only order the run should read on that day: the output must say "Pedidos lidos: 1".
    const Date dia{std::chrono::year{2008}, std::chrono::month{5}, std::chrono::day{15}};
    executeDirect(c,
                  "insert into PEDIDOS (ESTACAO, NPEDIDO, DATAPEDIDO, TIPOPEDIDO) values "
                  "('01', 990002, ?, 'Pedido')",
                  {dia});
    executeDirect(c,
                  "insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, QDECAPSULAS, "
                  "QDEROTULOS) values ('01', 990002, 1, ?, 30, 1)",
                  {"Cápsula"});
    // 30 capsules: 0,03 g of one, 7.950.000 UI of another; and a thousand
    // formulas more of 3 g each, so that the counts and a total pass a thousand.
    for (const auto& [nome, qde, unid] :
         {std::tuple{"Finasterida", 1, ""}, std::tuple{"Minoxidil", 1, "Mg"},
          std::tuple{"Colecalciferol", 265000, "UI"}}) {
        executeDirect(c,
                      "insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, QDE, UNID) "
                      "values ('01', 990002, 1, ?, ?, ?)",
                      {nome, qde, unid});
    }
    // The loop runs n from 2 to 1001 inclusive: 1000 formulas of 0,1 g × 30 capsules of Lactose,
    // 3.000 g in all. With the three lines above, the detail holds 1.003 rows.
    executeDirect(c,
                  "execute block (forma type of column PEDIFORM.FORMAFARMA = ?) as "
                  "declare n integer = 2; begin while (n <= 1001) do begin "
                  "insert into PEDIFORM (ESTACAO, NPEDIDO, NFORMULA, FORMAFARMA, QDECAPSULAS, "
                  "QDEROTULOS) values ('01', 990002, :n, :forma, 30, 1); "
                  "insert into COMPEDID (ESTACAO, NPEDIDO, NFORMULA, COMPONENTE, QDE, UNID) "
                  "values ('01', 990002, :n, 'Lactose', 0.1, 'g'); n = n + 1; end end",
                  {"Cápsula"});
    const std::string dia15 = ini() + " --usuario balconista --de 15/05/08 --ate 15/05/08";
    const auto xlsx = plataforma.pasta / "ressalvas.xlsx";
    const Execucao e = rodar(dia15 + " --saida '" + xlsx.string() + "'");
    // The same day without a file and in the point format: the figures lose their thousands
    // separators and their column alignment.
    const Execucao comPonto = rodar(dia15 + " --numeros=1234.56");
    ASSERT_EQ(e.status, 0) << e.erros;
    ASSERT_EQ(comPonto.status, 0) << comPonto.erros;
    const std::string frase =
        "1 linha de fórmula sem unidade de medida ficou fora dos totais (1 de Finasterida): "
        "informe a unidade do insumo na fórmula e gere o relatório de novo.";
    // The figures in the Brazilian format, or in the point format asked for.
    EXPECT_NE(e.saida.find("\nPedidos lidos: 1\nLinhas de detalhe gravadas: 1.003\nTotais: 3\n"
                           "  Colecalciferol  7.950.000,00 UI\n"
                           "  Lactose             3.000,00 g\n"
                           "  Minoxidil               0,03 g\nObservações sobre os totais:\n  - " +
                           frase + "\n"),
              std::string::npos)
        << e.saida;
    EXPECT_NE(comPonto.saida.find("\nPedidos lidos: 1\nLinhas de detalhe gravadas: 1003\n"
                                  "Totais: 3\n  Colecalciferol  7950000.00 UI\n"
                                  "  Lactose  3000.00 g\n  Minoxidil  0.03 g\n"
                                  "Observações sobre os totais:\n"),
              std::string::npos)
        << comPonto.saida;

    // The account between the header block and the totals, a blank row apart.
    const Leitura x = lerXlsx(xlsx);
    // In the workbook the notes start at A8, their heading, with the sentence in A9. Any further
    // note lines run from A10 until the first empty cell (at most up to row 19), and each must
    // also appear in the output as an indented "- " line.
    EXPECT_EQ(x["Consumo!A8"].valor, "Observações sobre os totais:");
    EXPECT_EQ(x["Consumo!A9"].valor, frase);
    int linha = 10;
    while (linha < 20 && !x["Consumo!A" + std::to_string(linha)].valor.empty()) {
        EXPECT_NE(e.saida.find("  - " + x["Consumo!A" + std::to_string(linha)].valor + "\n"),
                  std::string::npos);
        ++linha;
    }
    // After the loop, linha is the blank row, so the header is the row after it. Each turn below
    // advances linha first, so the first total is two rows below the blank. The final empty pair
    // checks that the row after the last total is empty.
    EXPECT_EQ(x["Consumo!A" + std::to_string(linha + 1)].valor, "Matéria prima");
    const std::pair<std::string, std::string> totais[] = {
        {"Colecalciferol", "UI"}, {"Lactose", "g"}, {"Minoxidil", "g"}, {"", ""}};
    for (const auto& [nome, unidade] : totais) {
        ++linha;
        EXPECT_EQ(x["Consumo!A" + std::to_string(linha + 1)].valor, nome);
        EXPECT_EQ(x["Consumo!C" + std::to_string(linha + 1)].valor, unidade);
    }
}

TEST_F(Batch, TheEmissionDateIsTheWorkstationsDate)
{
    // A zone whose date differs from UTC's at this moment: fourteen hours
    // ahead in UTC's afternoon, twelve hours behind in its morning.
    const auto agora = std::chrono::system_clock::now();
    const auto diaUtc = std::chrono::floor<std::chrono::days>(agora);
    // The zone is chosen so its date always differs from UTC's. At 15:00 UTC, fourteen hours ahead
    // is 05:00 the next day. At 03:00 UTC, twelve hours behind is 15:00 the day before.
    const bool adiante = std::chrono::floor<std::chrono::hours>(agora - diaUtc).count() >= 12;
    const auto diaNaZona = [adiante](std::chrono::system_clock::time_point t) {
        return Date{
            std::chrono::floor<std::chrono::days>(t + std::chrono::hours(adiante ? 14 : -12))};
    };
    const Date local = diaNaZona(agora);
    const auto txt = plataforma.pasta / "emissao.txt";
    // POSIX TZ offsets count west of UTC, so "ZZA-14" is fourteen hours ahead and "ZZB12" twelve
    // hours behind. The names themselves carry no meaning.
    const std::string comando = std::string("env TZ=") + (adiante ? "ZZA-14 " : "ZZB12 ") +
                                ZANDOVAL_BATCH + " " + ini() +
                                " --usuario balconista --de 01/03/08 --ate 03/03/08 --saida '" +
                                txt.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(comando.c_str()), 0);
    // The run takes seconds: the zone's midnight may have passed meanwhile.
    const Date depois = diaNaZona(std::chrono::system_clock::now());
    const std::string texto = lerArquivo(txt);
    // Either the date at the start or the one after the run is accepted, since the zone's midnight
    // may pass while the program runs.
    EXPECT_TRUE(texto.find("Data Emissão: " + formatarData(local)) != std::string::npos ||
                texto.find("Data Emissão: " + formatarData(depois)) != std::string::npos)
        << texto.substr(0, 120);
    // Confirms the chosen zone's date really differed from UTC's at the start, so the check above
    // could not pass with a UTC date.
    EXPECT_NE(local, Date{diaUtc});
}
