// The main window at 5,000 orders: from the click on "Montar Relatório" to the
// report engine's "Output Options" dialog painted, on the private server, with
// the window's own output step.
//
// By default several requests in one process, on Qt's offscreen platform,
// each --pausa seconds after the last one's output dialog closed (3: a person
// reads the output before asking again; with 0, the next run first waits for
// the window's clean-up after the last one, and the server's own background
// clean-up of the last run's rows, a second or two, overlaps it).
// With --tela, as a person starts the program: one process per request, each
// starting the program, showing the window and asking once; first on that X
// display (a real X server with its window manager), then the same on the
// offscreen platform, and the ratio of the two. --envolver runs each of those
// processes under a command ("valgrind --tool=callgrind", "perf stat"), to see
// where a new process's time goes. Beside the time, each request gives the CPU
// time spent from the click to the paint by the program, and by the database
// server and the X server with its window manager when their process ids are
// given: on a machine shared with other work these move far less than the
// clock does.
//
//   bench_janela --servidor 127.0.0.1/PORT [--pedidos N] [--repeticoes N] [--pausa S]
//   bench_janela --servidor 127.0.0.1/PORT --tela :DISPLAY [--pedidos N]
//                [--repeticoes N] [--envolver COMANDO] [--pid-servidor PID]
//                [--pid-tela "PID PID"]
#include "AplicacaoQt.h"
#include "ArgumentosSemTela.h"
#include "BancosDoPrograma.h"
#include "Comum.h"
#include "Contexto.h"
#include "DM.h"
#include "DM2.h"
#include "FormSNGPC.h"
#include "GeradorAmostra.h"
#include "Inicializacao.h"
#include "Mediana.h"
#include "NumerosEmTexto.h"
#include "PlataformaTeste.h"
#include "TestServer.h"
#include "Value.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>

#include <csignal>
#include <time.h>
#include <unistd.h>

using namespace zandoval;
using namespace zandoval::teste;
using Relogio = std::chrono::steady_clock;

namespace {

// Notes the first paint of the output dialog (and calls aoPintar) and closes it.
class Observador : public QObject
{
public:
    std::optional<Relogio::time_point> pintado;
    std::function<void()> aoPintar;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !pintado) {
            auto* d = qobject_cast<QDialog*>(alvo);
            if (d && d->windowTitle() == QStringLiteral("Output Options")) {
                pintado = Relogio::now();
                if (aoPintar) {
                    aoPintar();
                }
                QTimer::singleShot(0, d, &QDialog::reject);
            }
        }
        return false;
    }
};

// The window shown and its first display's checks done, then "Montar
// Relatório" asked for March 2008: the seconds from the click to the output
// dialog's first paint and to the run's end (the dialog cancelled, the month
// loaded), or nothing (and the reason on standard error).
std::optional<std::pair<double, double>> montarRelatorio(FormSNGPC& janela, Observador& observador,
                                                         const PlataformaTeste& plataforma)
{
    janela.abrirParametros();
    janela.findChild<QLineEdit*>(QStringLiteral("DBEdit9"))->setText(QStringLiteral("01/03/08"));
    janela.findChild<QLineEdit*>(QStringLiteral("DBEdit10"))->setText(QStringLiteral("31/03/08"));
    observador.pintado.reset();
    const auto t0 = Relogio::now();
    janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    // The run works on its own thread; the output dialog opens once it has
    // found the store, while the month loads.
    while (janela.relatorioEmAndamento()) {
        QEventLoop laco;
        QTimer::singleShot(5, &laco, &QEventLoop::quit);
        laco.exec();
    }
    const auto fim = Relogio::now();
    if (!observador.pintado) {
        std::cerr << "o diálogo de saída não apareceu\n";
        for (const auto& e : plataforma.erros) {
            std::cerr << e << "\n";
        }
        return std::nullopt;
    }
    return std::make_pair(std::chrono::duration<double>(*observador.pintado - t0).count(),
                          std::chrono::duration<double>(fim - t0).count());
}

// Handles the window's events until `pronto`, for `ms` at most.
void esperar(const std::function<bool()>& pronto, int ms)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!pronto() && relogio.elapsed() < ms) {
        QEventLoop laco;
        QTimer::singleShot(10, &laco, &QEventLoop::quit);
        laco.exec();
    }
}

// CPU seconds (user and system) of other processes on this machine, from
// /proc; those that cannot be read count nothing.
double cpuDe(const std::vector<long>& pids)
{
    double total = 0;
    for (const long pid : pids) {
        std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
        std::string texto;
        std::getline(f, texto);
        // The fields after the command's name, which is in parentheses:
        // utime and stime are the 12th and 13th of them.
        std::istringstream campos(texto.substr(texto.rfind(')') + 1));
        std::string campo;
        for (int i = 0; i < 11 && campos >> campo; ++i) {
        }
        long usuario = 0;
        long sistema = 0;
        if (campos >> usuario >> sistema) {
            total +=
                static_cast<double>(usuario + sistema) / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return total;
}

double cpuDesteProcesso()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::vector<long> pids(const std::string& texto)
{
    std::vector<long> v;
    std::istringstream em(texto);
    for (long pid = 0; em >> pid;) {
        v.push_back(pid);
    }
    return v;
}

// What one request cost from the click to the paint: the time, and the CPU
// time of the program, the database server and the X server with its window
// manager (negative where not measured).
struct Medida
{
    double tempo = 0;
    double fim = 0; // from the click to the run's end
    double cpuPrograma = 0;
    double cpuServidor = -1;
    double cpuTela = -1;
};

// montarRelatorio, with the CPU time that the program and the processes named
// spent between the click and the paint.
std::optional<Medida> medirPedido(FormSNGPC& janela, Observador& observador,
                                  const PlataformaTeste& plataforma,
                                  const std::vector<long>& servidorPids,
                                  const std::vector<long>& telaPids)
{
    const double programa0 = cpuDesteProcesso();
    const double servidor0 = cpuDe(servidorPids);
    const double tela0 = cpuDe(telaPids);
    Medida m;
    observador.aoPintar = [&] {
        m.cpuPrograma = cpuDesteProcesso() - programa0;
        m.cpuServidor = servidorPids.empty() ? -1 : cpuDe(servidorPids) - servidor0;
        m.cpuTela = telaPids.empty() ? -1 : cpuDe(telaPids) - tela0;
    };
    const auto t = montarRelatorio(janela, observador, plataforma);
    observador.aoPintar = nullptr;
    if (!t) {
        return std::nullopt;
    }
    m.tempo = t->first;
    m.fim = t->second;
    return m;
}

std::vector<double> campo(const std::vector<Medida>& medidas, double Medida::*qual)
{
    std::vector<double> v;
    for (const auto& m : medidas) {
        v.push_back(m.*qual);
    }
    return v;
}

void imprimirCpu(const std::vector<Medida>& medidas)
{
    std::printf("    do clique ao fim da carga (o diálogo cancelado), na ordem:%s s\n",
                emOrdem(campo(medidas, &Medida::fim)).c_str());
    std::printf("    CPU no mesmo intervalo, na ordem: programa%s",
                emOrdem(campo(medidas, &Medida::cpuPrograma)).c_str());
    if (medidas.front().cpuServidor >= 0) {
        std::printf("; servidor do banco%s", emOrdem(campo(medidas, &Medida::cpuServidor)).c_str());
    }
    if (medidas.front().cpuTela >= 0) {
        std::printf("; Xvfb e openbox%s", emOrdem(campo(medidas, &Medida::cpuTela)).c_str());
    }
    std::printf(" s\n");
}

// One request in a process of its own, on the platform that QT_QPA_PLATFORM
// names: the program started, its window shown and activated as a window
// manager does for a person, a moment for it to settle, then the click. Its
// Medida goes to standard output.
int umPedido(const std::string& servidor, const std::vector<long>& servidorPids,
             const std::vector<long>& telaPids, bool matar)
{
    int argc = 1;
    char nome[] = "bench_janela";
    char* argv[] = {nome, nullptr};
    AplicacaoQt<QApplication> app(argc, argv);
    ProgramaIniciado programa("bench_janela", servidor, OpcoesAmostra{}.usuario);
    if (!programa.iniciado) {
        return 1;
    }
    FormSNGPC janela(programa.contexto, programa.plataforma, programa.dm, programa.dm2);
    janela.show();
    esperar([&] { return janela.ativacoes() > 0; }, 5000);
    janela.windowHandle()->requestActivate();
    esperar([&] { return janela.isActiveWindow(); }, 2000);
    // What a person's eyes and hand take before the click: events still
    // coming from the window manager are handled by then.
    esperar([] { return false; }, 300);
    if (janela.ativacoes() == 0) {
        std::cerr << "a janela não fez as verificações da primeira exibição\n";
        return 1;
    }
    Observador observador;
    app.installEventFilter(&observador);
    if (matar) {
        // The process killed as the dialog shows: what the run had not
        // committed is undone by the server, and nothing is cleaned up here.
        const auto t0 = Relogio::now();
        observador.aoPintar = [t0] {
            std::cout << numeroEmTexto(std::chrono::duration<double>(Relogio::now() - t0).count(),
                                       std::chars_format::fixed, 4)
                      << " -1 -1 -1 -1" << std::endl;
            ::kill(::getpid(), SIGKILL);
        };
        montarRelatorio(janela, observador, programa.plataforma);
        return 1;
    }
    const std::optional<Medida> m =
        medirPedido(janela, observador, programa.plataforma, servidorPids, telaPids);
    if (!m) {
        return 1;
    }
    // Read back by the measuring process: a point whatever the desk's settings.
    for (const double v : {m->tempo, m->cpuPrograma, m->cpuServidor, m->cpuTela, m->fim}) {
        std::cout << numeroEmTexto(v, std::chars_format::fixed, 4) << ' ';
    }
    std::cout << std::endl;
    return programa.plataforma.erros.empty() ? 0 : 1;
}

// A process running umPedido on `plataforma`; `medir` holds the options
// that name the processes whose CPU is counted.
std::optional<Medida> pedidoEmProcesso(const std::string& servidor, const std::string& plataforma,
                                       const std::string& tela, const std::string& envolver,
                                       const std::string& medir)
{
    const std::string programa = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string comando = "QT_QPA_PLATFORM='" + plataforma + "' ";
    if (!tela.empty()) {
        comando += "DISPLAY='" + tela + "' ";
    }
    comando +=
        envolver + " '" + programa + "' --servidor '" + servidor + "' --um-pedido sim" + medir;
    FILE* saida = popen(comando.c_str(), "r");
    if (!saida) {
        std::cerr << "não foi possível executar " << comando << "\n";
        return std::nullopt;
    }
    std::string texto;
    char bloco[256];
    while (std::fgets(bloco, sizeof bloco, saida)) {
        texto += bloco;
    }
    const int estado = pclose(saida);
    if ((estado != 0 && medir.find("--matar") == std::string::npos) || texto.empty()) {
        std::cerr << "o pedido em " << plataforma << " falhou\n";
        return std::nullopt;
    }
    // The last line is the request's; a wrapper may write before it.
    texto.erase(texto.find_last_not_of('\n') + 1);
    std::istringstream linha(texto.substr(texto.find_last_of('\n') + 1));
    Medida m;
    if (!(linha >> m.tempo >> m.cpuPrograma >> m.cpuServidor >> m.cpuTela >> m.fim)) {
        std::cerr << "o pedido em " << plataforma << " não disse seu tempo\n";
        return std::nullopt;
    }
    return m;
}

// The real display and offscreen, one process per request each, and their
// ratio. The requests follow one another over the same databases, as a
// person's do: each one replaces the rows of the last. They go in pairs, one
// on each platform, each platform first in every other pair, so that the
// machine's other work and the order weigh on both alike.
int pedidosComTela(const std::string& servidor, const std::string& tela,
                   const std::string& envolver, const std::string& medir, int pedidos,
                   int repeticoes)
{
    const BancosDoPrograma bancos(pedidos, OpcoesAmostra{}.usuario, servidor);
    std::vector<Medida> real;
    std::vector<Medida> semTela;
    for (int i = 0; i < 2 * repeticoes; ++i) {
        const bool naTela = (i % 2 == 0) == (i / 2 % 2 == 0);
        const std::optional<Medida> m =
            naTela ? pedidoEmProcesso(servidor, "xcb", tela, envolver, medir)
                   : pedidoEmProcesso(servidor, "offscreen", "", envolver, medir);
        if (!m) {
            return 1;
        }
        (naTela ? real : semTela).push_back(*m);
    }
    const auto linha = [&](const char* onde, const std::vector<Medida>& medidas) {
        const std::vector<double> tempos = campo(medidas, &Medida::tempo);
        std::printf("janela, %d pedidos, %s, um processo por pedido: do clique em \"Montar "
                    "Relatório\" ao diálogo \"Output Options\": mediana %.2f s (máx. %.2f s; na "
                    "ordem:%s)\n",
                    pedidos, onde, mediana(tempos), *std::max_element(tempos.begin(), tempos.end()),
                    emOrdem(tempos).c_str());
        imprimirCpu(medidas);
    };
    linha("em tela real (Xvfb + openbox)", real);
    linha("na plataforma offscreen", semTela);
    const auto tempos = campo(real, &Medida::tempo);
    std::printf("janela: tela real / offscreen (medianas) %.2f; em tela real, o último pedido / o "
                "primeiro %.2f\n",
                mediana(tempos) / mediana(campo(semTela, &Medida::tempo)),
                tempos.back() / tempos.front());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const OpcoesBench opcoes(argc, argv);
    const std::string servidor = opcoes.texto("--servidor");
    const int pedidos = opcoes.inteiro("--pedidos", 5000);
    const std::string tela = opcoes.texto("--tela");
    const int repeticoes = opcoes.inteiro("--repeticoes", tela.empty() ? 5 : 3);
    if (servidor.empty() || repeticoes < 1) {
        std::cerr << "uso: bench_janela --servidor HOST/PORTA [--pedidos N] [--repeticoes N] "
                     "[--pausa S]\n"
                     "       bench_janela --servidor HOST/PORTA --tela :N [--pedidos N] "
                     "[--repeticoes N] [--envolver COMANDO] [--pid-servidor PID] "
                     "[--pid-tela \"PID PID\"]\n";
        return 2;
    }
    const std::string servidorPids = opcoes.texto("--pid-servidor");
    const std::string telaPids = opcoes.texto("--pid-tela");
    if (!opcoes.texto("--um-pedido").empty()) {
        return umPedido(servidor, pids(servidorPids), pids(telaPids),
                        !opcoes.texto("--matar").empty());
    }
    if (!tela.empty()) {
        std::string medir;
        if (!servidorPids.empty()) {
            medir += " --pid-servidor '" + servidorPids + "'";
        }
        if (!telaPids.empty()) {
            medir += " --pid-tela '" + telaPids + "'";
        }
        if (!opcoes.texto("--matar").empty()) {
            medir += " --matar sim";
        }
        return pedidosComTela(servidor, tela, opcoes.texto("--envolver"), medir, pedidos,
                              repeticoes);
    }
    ArgumentosSemTela argumentos;
    AplicacaoQt<QApplication> app(argumentos.argc, argumentos.argv());

    const std::string usuario = OpcoesAmostra{}.usuario;
    const BancosDoPrograma bancos(pedidos, usuario, servidor);
    ProgramaIniciado programa("bench_janela", servidor, usuario);
    if (!programa.iniciado) {
        return 1;
    }
    PlataformaTeste& plataforma = programa.plataforma;
    FormSNGPC janela(programa.contexto, plataforma, programa.dm, programa.dm2);
    janela.show();
    QApplication::setActiveWindow(&janela);
    esperar([&] { return janela.ativacoes() > 0; }, 3000);
    Observador observador;
    app.installEventFilter(&observador);

    std::vector<Medida> medidas;
    const int pausa = opcoes.inteiro("--pausa", 3);
    if (pausa < 0) {
        std::cerr << "--pausa: um número de segundos, 0 ou mais\n";
        return 2;
    }
    for (int i = 0; i < repeticoes; ++i) {
        if (i > 0) {
            esperar([] { return false; }, pausa * 1000);
        }
        const std::optional<Medida> m =
            medirPedido(janela, observador, plataforma, pids(servidorPids), {});
        if (!m) {
            return 1;
        }
        medidas.push_back(*m);
    }
    const std::vector<double> tempos = campo(medidas, &Medida::tempo);
    const auto [menor, maior] = std::minmax_element(tempos.begin(), tempos.end());
    std::printf("janela, %d pedidos, %d s entre um pedido e o seguinte: do clique em \"Montar "
                "Relatório\" ao diálogo \"Output Options\": mediana %.2f s (mín. %.2f s, máx. %.2f "
                "s; na ordem:%s)\n",
                pedidos, pausa, mediana(tempos), *menor, *maior, emOrdem(tempos).c_str());
    imprimirCpu(medidas);
    return plataforma.erros.empty() ? 0 : 1;
}
