/*
 * Brings the program up by reading the suite configuration for the central server's host, then
 * pointing each of the two data modules at its client library and databases and identifying the
 * workstation. `passo` wraps each step so that a thrown error is counted, reported and abandons
 * only that step, while a false return (missing configuration, unidentified workstation) makes
 * `iniciar` stop and set the matching flags in ResultadoInicio. The order is required: every
 * database path is built from contexto.IPServidorCentral, so the configuration must be read before
 * either module is created.
 */
#include "Inicializacao.h"

#include "Arquivos.h"
#include "CaminhosBanco.h"
#include "ConfiguracaoSuite.h"
#include "Contexto.h"
#include "Cp1252.h"
#include "DM.h"
#include "DM2.h"
#include "DatabaseError.h"
#include "IdentificacaoEstacao.h"
#include "Plataforma.h"
#include "Utf8.h"

namespace zandoval {

std::string bibliotecaDoArquivo(Plataforma& plataforma)
{
    const auto caminho = plataforma.arquivoDaSuite(std::string(kPastaSuite) + "\\CaminhoGDS.txt");
    std::error_code ec;
    if (!std::filesystem::exists(caminho, ec)) {
        return {};
    }
    const std::string texto = lerArquivo(caminho);
    // Only the first line counts. find_first_of gives npos when there is no line break, and
    // substr(0, npos) keeps the whole text, so a file of just "C:\x.dll" yields that path.
    std::string linha = texto.substr(0, texto.find_first_of("\r\n"));
    // A line that is not valid UTF-8 is taken as CP1252 and converted before the path is built.
    if (!utf8Valido(linha)) {
        linha = deCp1252(linha);
    }
    return caminhoBibliotecaCliente(linha);
}

namespace {

// Runs one start-up step; an error goes to the error report and abandons the
// step. Returns false when the step threw.
template <class F> bool passo(Plataforma& plataforma, ResultadoInicio& r, F&& f)
{
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        // The count lets iniciar tell whether an empty host came from a read error already shown,
        // so that it does not show a second message.
        ++r.errosRelatados;
        plataforma.relatarErro(e.what());
        return false;
    }
}

// The identification that both data modules run; an unidentified workstation
// ends the program.
bool identificar(DM& dm, Contexto& contexto, Plataforma& plataforma)
{
    if (IdentificarEstacao(dm, contexto, plataforma).empty()) {
        plataforma.mostrarMensagem(kMensagemEncerramento);
        return false;
    }
    return true;
}

} // namespace

std::optional<std::filesystem::path> Plataforma::arquivoConfiguracao()
{
    return configuracao::localizar(pastaExecutavel());
}

bool lerConfiguracaoSuite(Contexto& contexto, Plataforma& plataforma)
{
    const auto arquivo = plataforma.arquivoConfiguracao();
    if (!arquivo) {
        plataforma.mostrarMensagem(configuracao::kMensagemAusente);
        return false;
    }
    // The host read is cut to configuracao::kLargValor by prefixoUtf8.
    contexto.IPServidorCentral = prefixoUtf8(configuracao::lerServidorCentral(lerArquivo(*arquivo)),
                                             configuracao::kLargValor);
    return true;
}

bool DataModuleCreateDM(DM& dm, Contexto& contexto, Plataforma& plataforma)
{
    const std::string biblioteca = bibliotecaDoArquivo(plataforma);
    if (!biblioteca.empty()) {
        dm.suite.setVendorLib(biblioteca);
    }
    dm.suite.setDatabase(caminhoBancoSuite(contexto.IPServidorCentral));
    return identificar(dm, contexto, plataforma);
}

bool DataModuleCreateDM2(DM2& dm2, DM& dm, Contexto& contexto, Plataforma& plataforma,
                         bool identificarDeNovo)
{
    const std::string biblioteca = bibliotecaDoArquivo(plataforma);
    if (!biblioteca.empty()) {
        dm2.workstation.setVendorLib(biblioteca);
    }
    dm2.reporting.setDatabase(caminhoBancoSuite(contexto.IPServidorCentral));
    // When the first module threw, DM2 only sets its library and reporting database, with no
    // second identification and no workstation database.
    if (!identificarDeNovo) {
        return true;
    }
    if (!identificar(dm, contexto, plataforma)) {
        return false;
    }
    dm2.workstation.setDatabase(
        caminhoBancoInterface(contexto.IPServidorCentral, contexto.EstacaoLocal));
    return true;
}

ResultadoInicio iniciar(DM& dm, DM2& dm2, Contexto& contexto, Plataforma& plataforma)
{
    ResultadoInicio r;
    // lido starts true, so if lerConfiguracaoSuite throws, start-up goes on to the empty-host
    // check below instead of ending as a missing file.
    bool lido = true;
    passo(plataforma, r, [&] { lido = lerConfiguracaoSuite(contexto, plataforma); });
    if (!lido) {
        r.encerrar = r.configuracaoAusente = true;
        return r;
    }
    if (contexto.IPServidorCentral.empty()) {
        // An empty host would make the paths local ones (":C:\quindale\…"),
        // which no server answers to. A file that could not be read has had
        // its error reported already.
        if (r.errosRelatados == 0) {
            plataforma.mostrarMensagem(configuracao::kMensagemSemServidor);
        }
        r.encerrar = r.servidorAusente = true;
        return r;
    }
    bool primeiraFalhou = false;
    // Module 0 is DM, module 1 is DM2. identificada stays true when the step throws, so only a
    // false return ends start-up.
    for (int modulo = 0; modulo < 2; ++modulo) {
        bool identificada = true;
        const bool concluido = passo(plataforma, r, [&] {
            identificada =
                modulo == 0 ? DataModuleCreateDM(dm, contexto, plataforma)
                            : DataModuleCreateDM2(dm2, dm, contexto, plataforma, !primeiraFalhou);
        });
        // Example: DM's step throws (server unreachable), concluido is false, and DM2 is created
        // with identificarDeNovo false.
        primeiraFalhou = !concluido;
        if (!identificada) {
            r.encerrar = r.estacaoNaoIdentificada = true;
            return r;
        }
    }
    return r;
}

} // namespace zandoval
