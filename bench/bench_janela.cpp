// The main window at 5,000 orders: from the click on "Montar Relatório" to the
// report engine's "Output Options" dialog painted, on Qt's offscreen platform
// and the private server, with the window's own output step.
//
//   bench_janela --servidor 127.0.0.1/PORT [--pedidos N] [--repeticoes N]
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
#include "PlataformaTeste.h"
#include "TestServer.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

using namespace zandoval;
using namespace zandoval::teste;
using Relogio = std::chrono::steady_clock;

namespace {

// Notes the first paint of the output dialog and closes it.
class Observador : public QObject
{
public:
    std::optional<Relogio::time_point> pintado;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !pintado) {
            auto* d = qobject_cast<QDialog*>(alvo);
            if (d && d->windowTitle() == QStringLiteral("Output Options")) {
                pintado = Relogio::now();
                QTimer::singleShot(0, d, &QDialog::reject);
            }
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    const OpcoesBench opcoes(argc, argv);
    const std::string servidor = opcoes.texto("--servidor");
    const int pedidos = opcoes.inteiro("--pedidos", 5000);
    const int repeticoes = opcoes.inteiro("--repeticoes", 5);
    if (servidor.empty() || repeticoes < 1) {
        std::cerr << "uso: bench_janela --servidor HOST/PORTA [--pedidos N] [--repeticoes N]\n";
        return 2;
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
    for (int i = 0; i < 300 && janela.ativacoes() == 0; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    Observador observador;
    app.installEventFilter(&observador);

    std::vector<double> tempos;
    for (int i = 0; i < repeticoes; ++i) {
        janela.abrirParametros();
        janela.findChild<QLineEdit*>(QStringLiteral("DBEdit9"))
            ->setText(QStringLiteral("01/03/08"));
        janela.findChild<QLineEdit*>(QStringLiteral("DBEdit10"))
            ->setText(QStringLiteral("31/03/08"));
        observador.pintado.reset();
        const auto t0 = Relogio::now();
        janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        if (!observador.pintado) {
            std::cerr << "o diálogo de saída não apareceu\n";
            for (const auto& e : plataforma.erros) {
                std::cerr << e << "\n";
            }
            return 1;
        }
        tempos.push_back(std::chrono::duration<double>(*observador.pintado - t0).count());
    }
    std::string sequencia;
    for (const double t : tempos) {
        char texto[16];
        std::snprintf(texto, sizeof texto, " %.2f", t);
        sequencia += texto;
    }
    const auto [menor, maior] = std::minmax_element(tempos.begin(), tempos.end());
    std::printf("janela, %d pedidos: do clique em \"Montar Relatório\" ao diálogo \"Output "
                "Options\": mediana %.2f s (mín. %.2f s, máx. %.2f s; na ordem:%s)\n",
                pedidos, mediana(tempos), *menor, *maior, sequencia.c_str());
    return plataforma.erros.empty() ? 0 : 1;
}
