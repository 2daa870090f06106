// The main window's activation checks with 5,000 materials in COMPONEN: the
// store check, the INSUMOS rebuild and the three selectors, as the window runs
// them, on the private server.
//
//   bench_ativacao --servidor 127.0.0.1/PORT
#include "AplicacaoQt.h"
#include "ArgumentosSemTela.h"
#include "BancosDoPrograma.h"
#include "BulkInsert.h"
#include "Comum.h"
#include "Connection.h"
#include "Contexto.h"
#include "DM.h"
#include "DM2.h"
#include "FormSNGPC.h"
#include "GeradorAmostra.h"
#include "Inicializacao.h"
#include "Mediana.h"
#include "PlataformaTeste.h"
#include "TestServer.h"
#include "Transaction.h"

#include <QApplication>
#include <QComboBox>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>

using namespace zandoval;
using namespace zandoval::teste;

int main(int argc, char** argv)
{
    // OpcoesBench takes the arguments in pairs from argv[1], so a missing or unpaired --servidor
    // leaves this empty and the benchmark stops with exit code 2.
    const std::string servidor = OpcoesBench(argc, argv).texto("--servidor");
    if (servidor.empty()) {
        std::cerr << "uso: bench_ativacao --servidor HOST/PORTA\n";
        return 2;
    }
    ArgumentosSemTela argumentos;
    // Qt is given the arguments of argumentos, not the benchmark's own, so the --servidor pair
    // never reaches QApplication.
    AplicacaoQt<QApplication> app(argumentos.argc, argumentos.argv());

    // One user names both the databases and the workstation started below, so the two agree.
    const std::string usuario = OpcoesAmostra{}.usuario;
    const BancosDoPrograma bancos(10, usuario, servidor);
    Connection c(bancos.suite->suiteSettings());
    // Up to 5,000 materials, two in three with a DCB.
    const auto existentes = queryDirect(c, "select count(*) from COMPONEN").rows[0][0].asInt();
    {
        Transaction t(c);
        BulkInsert b(t, "COMPONEN", {"CODIGO", "COMPONENTE", "GRUPO", "DCB", "FATORCORRECAO"});
        // Counting from the rows already there tops COMPONEN up to 5,000: with 1,200 present,
        // codes X1200 to X4999 are added, and a second run adds none.
        for (std::int64_t i = existentes; i < 5000; ++i) {
            // A DCB whenever i % 3 is nonzero, so i = 0, 3, 6… get a null: two in three.
            b.add({"X" + std::to_string(i), "Matéria Prima de Teste nº " + std::to_string(i), "MP",
                   i % 3 ? Value("D" + std::to_string(i)) : Value(), 1.0});
        }
        b.flush();
        t.commit();
    }

    // Started after the commit, so the start-up and the window read the materials just written.
    ProgramaIniciado programa("bench_ativacao", servidor, usuario);
    if (!programa.iniciado) {
        return 1;
    }
    FormSNGPC janela(programa.contexto, programa.plataforma, programa.dm, programa.dm2);
    std::vector<double> tempos;
    // Seven timed activations of one window; the median passes over a slow run, and the maximum
    // still shows it.
    for (int i = 0; i < 7; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        janela.ativar();
        tempos.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf(
        "ativação com %lld componentes (%d na lista de matérias primas, %lld em INSUMOS): "
        "mediana %.3f s, máximo %.3f s\n",
        static_cast<long long>(queryDirect(c, "select count(*) from COMPONEN").rows[0][0].asInt()),
        janela.findChild<QComboBox*>(QStringLiteral("ComboBox4"))->count(),
        static_cast<long long>(queryDirect(c, "select count(*) from INSUMOS").rows[0][0].asInt()),
        mediana(tempos), *std::max_element(tempos.begin(), tempos.end()));
    // Exit 1 whenever the platform recorded any error, even though the times were printed.
    return programa.plataforma.erros.empty() ? 0 : 1;
}
