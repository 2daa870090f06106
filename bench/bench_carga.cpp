// Load and consolidation of a month against the server's own set-based write
// of the same detail rows, measured in one run on the private server.
//
//   bench_carga --servidor 127.0.0.1/PORT --batch PATH/zandoval-batch
//
// Prints, for 5,000 and 20,000 orders: the server's INSERT … SELECT, the
// program's load and consolidation, the median of their ratios pair by pair
// (with the lowest and highest), the same report asked again
// over the rows of the last one, the growth from 5,000 to
// 20,000 orders, and the batch runner's time and peak memory at 20,000 and
// 80,000 orders.
#include "Acompanhamento.h"
#include "CarregarConsumo.h"
#include "Comum.h"
#include "ConsolidarConsumo.h"
#include "ConsumoNoServidor.h"
#include "Contexto.h"
#include "DM.h"
#include "DM2.h"
#include "GeradorAmostra.h"
#include "Inicializacao.h"
#include "Mediana.h"
#include "ParamRelatorio.h"
#include "PlataformaTeste.h"
#include "TestServer.h"
#include "TodasAsColunas.h"
#include "Transaction.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zandoval;
using namespace zandoval::teste;
using Relogio = std::chrono::steady_clock;

namespace {

const char* const kSuite = "C:\\quindale\\dados\\quindale.bd";
const char* const kInterface = "C:\\quindale\\Interfac01\\quindale.bd";

// What the two writes leave, to show that they wrote the same rows.
constexpr const char* kResumoDetalhe =
    "select count(*), sum(QDETOTAL), sum(QDEPORUNID), sum(QDEUNIDFARMAC), "
    "count(CNPJFORNECEDOR), count(UNIDADEDEMEDIDA), count(UNIDFARMAC) from RP_VENDAMP";

double segundos(Relogio::time_point inicio)
{
    return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

// Has the server clean up every deleted row of the two tables, reading them
// through.
void recolherTudo(Connection& c)
{
    queryDirect(c, "select count(*) from RP_VENDAMP");
    queryDirect(c, "select count(*) from RP_CONSMP");
}

// Empties the detail and has the server clean up the deleted rows, so each
// timed run starts from the same table.
void limpar(Connection& c)
{
    executeDirect(c, "delete from RP_VENDAMP");
    executeDirect(c, "delete from RP_CONSMP");
    recolherTudo(c);
}

class Silencioso : public Acompanhamento
{
public:
    void mensagem(const std::string&) override { ++avisos; }
    // The consolidation runs in the load's transaction; its gauge says when it starts.
    void mostrarProgresso(const std::string& titulo, const std::string&, int) override
    {
        if (titulo == "Consolidando o consumo" && !consolidando) {
            consolidando = Relogio::now();
        }
    }
    int avisos = 0;
    std::optional<Relogio::time_point> consolidando;
};

std::string resumo(Connection& c)
{
    std::string s;
    const RowSet r = queryDirect(c, kResumoDetalhe);
    for (const auto& v : r.rows[0]) {
        s += (s.empty() ? "" : " ") + v.asString();
    }
    return s;
}

struct Medida
{
    std::string resumoServidor;
    std::string resumoPrograma;
    double servidor = 0;
    double programa = 0;
    double carga = 0;
    double consolidacao = 0;
    double deNovo = 0; // load and consolidation over the rows of the last run
    // The ratio of each pair measured back to back: the machine's speed drifts
    // from minute to minute, and a pair shares its minute.
    double razao = 0;
    double razaoMin = 0;
    double razaoMax = 0;
    std::uint64_t linhas = 0;
};

Medida medir(Connection& c, DM& dm, DM2& dm2, const ParamRelatorio& solicitacao, int repeticoes)
{
    const Date de{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{1}};
    const Date ate{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{31}};
    std::vector<double> servidor, programa, carga, consolidacao, razoes;
    Medida m;
    const auto doServidor = [&] {
        limpar(c);
        const auto t0 = Relogio::now();
        {
            Transaction t(c);
            t.execute(kInsertSelect, {0, "Pedido", de, ate});
            t.commit();
        }
        servidor.push_back(segundos(t0));
        m.resumoServidor = resumo(c);
    };
    const auto doPrograma = [&] {
        limpar(c);
        Silencioso silencioso;
        const auto t0 = Relogio::now();
        const ConsumoDoPeriodo r =
            CarregarEConsolidar(solicitacao, dm.suite, dm2.reporting, silencioso);
        const auto t1 = silencioso.consolidando.value_or(t0);
        consolidacao.push_back(segundos(t1));
        carga.push_back(std::chrono::duration<double>(t1 - t0).count());
        programa.push_back(segundos(t0));
        m.linhas = r.carga.linhas;
        m.resumoPrograma = resumo(c);
    };
    for (int i = 0; i < repeticoes; ++i) {
        // Each goes first in every other pair, so that neither pays for what
        // the other leaves the server to do.
        if (i % 2 == 0) {
            doServidor();
            doPrograma();
        } else {
            doPrograma();
            doServidor();
        }
        razoes.push_back(programa.back() / servidor.back());
    }
    // The same report once more, over the rows of the last write (the
    // program's or the server's: the same rows), as a user who asks again: its
    // load deletes them first.
    Silencioso silencioso;
    const auto t0 = Relogio::now();
    CarregarEConsolidar(solicitacao, dm.suite, dm2.reporting, silencioso);
    m.deNovo = segundos(t0);
    m.servidor = mediana(servidor);
    m.programa = mediana(programa);
    m.carga = mediana(carga);
    m.consolidacao = mediana(consolidacao);
    m.razao = mediana(razoes);
    m.razaoMin = *std::min_element(razoes.begin(), razoes.end());
    m.razaoMax = *std::max_element(razoes.begin(), razoes.end());
    return m;
}

// Old row versions that a read of both tables through removes now: what the
// runs before left to clean up.
std::int64_t versoesRecolhidas(Connection& c)
{
    Connection leitor(c.settings());
    recolherTudo(leitor);
    const RowSet r = queryDirect(
        leitor, "select r.MON$RECORD_PURGES + r.MON$RECORD_EXPUNGES from MON$ATTACHMENTS a "
                "join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID "
                "where a.MON$ATTACHMENT_ID = current_connection");
    return r.rows.at(0).at(0).asInt();
}

std::int64_t maiorCodigo(Connection& c)
{
    return queryDirect(c, "select coalesce(max(CODIGOVENDA), 0) from RP_VENDAMP")
        .rows.at(0)
        .at(0)
        .asInt();
}

long picoMemoriaKb(const std::vector<std::string>& argumentos)
{
    std::fflush(stdout);
    const pid_t filho = fork();
    if (filho == 0) {
        std::vector<char*> argv;
        for (const auto& a : argumentos) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        std::cerr << "zandoval-batch terminou com " << WEXITSTATUS(estado) << "\n";
        return -1;
    }
    return uso.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    const OpcoesBench opcoesBench(argc, argv);
    const std::string servidor = opcoesBench.texto("--servidor");
    const std::string batch = opcoesBench.texto("--batch");
    const int repeticoes = opcoesBench.inteiro("--repeticoes", 5);
    if (servidor.empty() || batch.empty() || repeticoes < 1) {
        std::cerr << "uso: bench_carga --servidor HOST/PORTA --batch CAMINHO [--repeticoes N]\n";
        return 2;
    }
    auto suite = ScratchDatabase::at(servidor + ":" + kSuite, ScratchDatabase::Schema::Suite);
    auto interface =
        ScratchDatabase::at(servidor + ":" + kInterface, ScratchDatabase::Schema::Interface);

    const std::string usuario = "farmaceutico";
    Connection c(suite->suiteSettings());
    OpcoesAmostra opcoes;
    opcoes.usuario = usuario;
    gerarAmostra(c, opcoes); // identification needs the workstation rows

    ProgramaIniciado programa("bench_carga", servidor, usuario);
    if (!programa.iniciado) {
        return 1;
    }
    const Contexto& contexto = programa.contexto;
    DM& dm = programa.dm;
    DM2& dm2 = programa.dm2;
    ParamRelatorio solicitacao;
    solicitacao.CNPJLoja = contexto.CNPJEstacao;
    solicitacao.EstacaoLocal = contexto.EstacaoLocal;
    solicitacao.TipoPedido = "Pedido";
    solicitacao.DataInicial =
        Date{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{1}};
    solicitacao.DataFinal =
        Date{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{31}};

    // Padded by hand: printf counts the bytes of "ã" and "í", not the characters.
    std::printf("pedidos    linhas   servidor      carga  consolid.   programa"
                "  razão    (mín.–máx.)    de novo\n");
    Medida medidas[2];
    const int tamanhos[2] = {5000, 20000};
    for (int k = 0; k < 2; ++k) {
        opcoes.pedidos = tamanhos[k];
        gerarAmostra(c, opcoes);
        medidas[k] = medir(c, dm, dm2, solicitacao, repeticoes);
        const Medida& m = medidas[k];
        std::printf("%-8d %8llu %9.2fs %9.2fs %9.2fs %9.2fs %6.2f  (%5.2f–%5.2f) %9.2fs\n",
                    tamanhos[k], static_cast<unsigned long long>(m.linhas), m.servidor, m.carga,
                    m.consolidacao, m.programa, m.razao, m.razaoMin, m.razaoMax, m.deNovo);
    }
    std::printf("linhas, soma de QDETOTAL, QDEPORUNID e QDEUNIDFARMAC, fornecedores, unidades:\n"
                "  servidor  %s\n  programa  %s\n",
                medidas[1].resumoServidor.c_str(), medidas[1].resumoPrograma.c_str());
    std::printf("crescimento de 4x os pedidos: programa %.2fx, servidor %.2fx\n",
                medidas[1].programa / medidas[0].programa,
                medidas[1].servidor / medidas[0].servidor);

    const std::string ini = (programa.plataforma.pastaExecutavel() / "QUINDALE.INI").string();
    const std::vector<std::string> comandoBatch = {
        batch, "--ini", ini, "--usuario", usuario, "--de", "01/03/08", "--ate", "31/03/08"};

    // The whole batch run against the server's own statements, with a year of
    // other rows in RP_VENDAMP: eleven months of other stations and stores
    // (copies of the station's month), six below the station's last load and
    // five above it, as their loads came, and a twin of the station's month
    // for station "02" at the top. Two floors: the server's INSERT ... SELECT
    // and GROUP BY into fresh codes, and the same job as the program's, the
    // twin's month replaced by the server (its earlier rows deleted through
    // the key from where they start, the new ones inserted, the totals, one
    // commit, and the read that has the server clean up the rows replaced).
    {
        const Date de{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{1}};
        const Date ate{std::chrono::year{2008}, std::chrono::month{3}, std::chrono::day{31}};
        constexpr std::int64_t kBloco = 1000000;
        limpar(c);
        executeDirect(c, kInsertSelect, {6 * kBloco, "Pedido", de, ate});
        std::string demais = todasAsColunas::kRpVendaMP;
        demais = demais.substr(demais.find("ESTLOCAL, ") + 10);
        const auto copiarMes = [&](std::int64_t deslocamento, const std::string& loja,
                                   const std::string& estacao) {
            executeDirect(c,
                          "insert into RP_VENDAMP (" + std::string(todasAsColunas::kRpVendaMP) +
                              ") select CODIGOVENDA + ?, cast(? as varchar(14)), "
                              "cast(? as varchar(2)), " +
                              demais + " from RP_VENDAMP where CODIGOVENDA between ? and ?",
                          {deslocamento, loja, estacao, 6 * kBloco + 1, 7 * kBloco - 1});
        };
        for (int mes = 0; mes < 12; ++mes) {
            if (mes != 6) {
                copiarMes(static_cast<std::int64_t>(mes - 6) * kBloco,
                          mes % 2 ? kLojaFilial : kLojaMatriz,
                          std::string(1, static_cast<char>('A' + mes)) + "1");
            }
        }
        copiarMes(6 * kBloco, kLojaMatriz, "02");
        std::int64_t inicioGemea = 12 * kBloco + 1;
        const auto trocar = [](std::string texto, const std::string& antigo,
                               const std::string& novo) {
            for (auto i = texto.find(antigo); i != std::string::npos;
                 i = texto.find(antigo, i + 1)) {
                texto.replace(i, antigo.size(), novo);
            }
            return texto;
        };
        const std::string insertGemea =
            trocar(kInsertSelect, "'11222333000181', '01',", "'11222333000181', '02',");
        const std::string totaisGemea = trocar(kTotaisDoServidor, "'01'", "'02'");
        recolherTudo(c);
        const auto linhasNaTabela =
            queryDirect(c, "select count(*) from RP_VENDAMP").rows.at(0).at(0).asInt();
        // The batch runner's first run, with no start of the station's rows
        // kept (a new user or computer, settings lost): its earlier rows are
        // looked for through the whole table.
        const auto t0Frio = Relogio::now();
        if (picoMemoriaKb(comandoBatch) < 0) {
            std::exit(1);
        }
        const double frio = segundos(t0Frio);
        recolherTudo(c);
        const int trios = std::max(3, repeticoes / 2 + 1);
        std::vector<double> doServidor, daSubstituicao, doBatch, razoes, razoesSubstituicao, antes,
            depois;
        std::int64_t sobras = 0;
        for (int i = 0; i < trios; ++i) {
            const auto peloServidor = [&] {
                const std::int64_t acima = maiorCodigo(c);
                const auto t0 = Relogio::now();
                {
                    Transaction t(c);
                    t.execute(kInsertSelect, {acima, "Pedido", de, ate});
                    t.execute("delete from RP_CONSMP");
                    t.execute(kTotaisDoServidor, {acima});
                    t.commit();
                }
                doServidor.push_back(segundos(t0));
                // Back to the table as it was.
                executeDirect(c, "delete from RP_VENDAMP where CODIGOVENDA > ?", {acima});
                recolherTudo(c);
            };
            const auto substituicaoPeloServidor = [&] {
                const std::int64_t acima = maiorCodigo(c);
                const auto t0 = Relogio::now();
                std::int64_t ultimaApagada = 0;
                {
                    Transaction t(c);
                    ultimaApagada = t.query("select max(CODIGOVENDA) from RP_VENDAMP where "
                                            "CODIGOVENDA >= ? and CNPJ = ? and ESTLOCAL = '02'",
                                            {inicioGemea, std::string(kLojaMatriz)})
                                        .rows.at(0)
                                        .at(0)
                                        .asInt();
                    t.execute("delete from RP_VENDAMP where CODIGOVENDA >= ? and CNPJ = ? and "
                              "ESTLOCAL = '02'",
                              {inicioGemea, std::string(kLojaMatriz)});
                    t.execute(insertGemea, {acima, "Pedido", de, ate});
                    t.execute("delete from RP_CONSMP");
                    t.execute(totaisGemea, {acima});
                    t.commit();
                }
                queryDirect(c, "select count(*) from RP_VENDAMP where CODIGOVENDA between ? and ?",
                            {inicioGemea, ultimaApagada});
                queryDirect(c, "select count(*) from RP_CONSMP");
                daSubstituicao.push_back(segundos(t0));
                inicioGemea = acima + 1;
            };
            const auto programaBatch = [&] {
                const auto t0 = Relogio::now();
                if (picoMemoriaKb(comandoBatch) < 0) {
                    std::exit(1);
                }
                doBatch.push_back(segundos(t0));
                sobras += versoesRecolhidas(c);
            };
            // Each of the three first in turn.
            const std::function<void()> ordem[3] = {peloServidor, substituicaoPeloServidor,
                                                    programaBatch};
            for (int k = 0; k < 3; ++k) {
                ordem[(i + k) % 3]();
            }
            razoes.push_back(doBatch.back() / doServidor.back());
            razoesSubstituicao.push_back(doBatch.back() / daSubstituicao.back());
            // The statement that starts a load, for the twin station, without
            // and with where its rows start, each in a transaction undone,
            // over the same table.
            for (int qual = 0; qual < 2; ++qual) {
                const bool novo = (qual == 0) == (i % 2 == 0);
                const auto t0 = Relogio::now();
                {
                    Transaction t(c);
                    t.query(kApagarDetalheAnterior,
                            {std::string(kLojaMatriz), "02", novo ? Value(inicioGemea) : Value()});
                    (novo ? depois : antes).push_back(segundos(t0));
                    t.rollback();
                }
                recolherTudo(c);
            }
        }
        std::printf("zandoval-batch, 20000 pedidos, com %lld linhas de outros meses e estações em "
                    "RP_VENDAMP: %.2f s\n"
                    "  contra INSERT … SELECT e GROUP BY do servidor (%.2f s): razão %.2f "
                    "(%.2f–%.2f)\n"
                    "  contra a mesma substituição feita pelo servidor (%.2f s): razão %.2f "
                    "(%.2f–%.2f)\n"
                    "  versões deixadas para o próximo leitor: %lld\n"
                    "  a primeira execução, sem o início das linhas da estação guardado: %.2f s\n",
                    static_cast<long long>(linhasNaTabela), mediana(doBatch), mediana(doServidor),
                    mediana(razoes), *std::min_element(razoes.begin(), razoes.end()),
                    *std::max_element(razoes.begin(), razoes.end()), mediana(daSubstituicao),
                    mediana(razoesSubstituicao),
                    *std::min_element(razoesSubstituicao.begin(), razoesSubstituicao.end()),
                    *std::max_element(razoesSubstituicao.begin(), razoesSubstituicao.end()),
                    static_cast<long long>(sobras), frio);
        std::printf(
            "  maior código e exclusão das linhas anteriores de uma estação: pela tabela "
            "toda %.2f s, pela chave %.2f s (medianas; na ordem: pela tabela%s, pela chave%s)\n",
            mediana(antes), mediana(depois), emOrdem(antes).c_str(), emOrdem(depois).c_str());
    }

    // Peak memory of the whole batch run, at the larger month and at four times it.
    for (const int pedidos : {20000, 80000}) {
        if (pedidos != opcoes.pedidos) {
            opcoes.pedidos = pedidos;
            gerarAmostra(c, opcoes);
        }
        const auto t0 = Relogio::now();
        const long kb = picoMemoriaKb(comandoBatch);
        std::printf("zandoval-batch, %d pedidos: %.2f s, pico de memória %.1f MB\n", pedidos,
                    segundos(t0), static_cast<double>(kb) / 1024.0);
    }
    return 0;
}
