// zandoval: the report program. It reads no command-line arguments and no
// environment variables of its own.
#include "AplicacaoQt.h"
#include "Contexto.h"
#include "DM.h"
#include "DM2.h"
#include "FormSNGPC.h"
#include "Inicializacao.h"
#include "NomePrograma.h"
#include "PlataformaQt.h"

#include <QApplication>

#include <string>

int main(int, char**)
{
    using namespace zandoval;
    int argc = 1;
    std::string nome = kNomeProgramaArquivos;
    char* argv[] = {nome.data(), nullptr};
    PlataformaQt plataforma;
    AplicacaoQt<QApplication> app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kNomeProgramaTitulo));

    // The configuration, then the two data modules, then the window that works
    // on them. Errors of the window's work are reported where they happen
    // (no exception leaves a slot).
    Contexto contexto;
    DM dm;
    DM2 dm2;
    const ResultadoInicio inicio = iniciar(dm, dm2, contexto, plataforma);
    if (inicio.encerrar) {
        return 0;
    }
    FormSNGPC janela(contexto, plataforma, dm, dm2);
    janela.show();
    QApplication::exec();
    return 0;
}
