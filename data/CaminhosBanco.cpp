/*
 * Builds the text paths the suite uses. The two database paths join the server address, a colon
 * and the server's suite folder. The client-library path keeps at most 100 characters of the
 * file's first line and appends GDS32.DLL.
 */
#include "CaminhosBanco.h"

#include "Utf8.h"

namespace zandoval {

std::string caminhoBancoSuite(const std::string& ipServidorCentral)
{
    return ipServidorCentral + ":" + std::string(kPastaSuiteNoServidor) + "\\dados\\quindale.bd";
}

std::string caminhoBancoInterface(const std::string& ipServidorCentral,
                                  const std::string& estacaoLocal)
{
    return ipServidorCentral + ":" + std::string(kPastaSuiteNoServidor) + "\\Interfac" +
           estacaoLocal + "\\quindale.bd";
}

std::string caminhoBibliotecaCliente(const std::string& primeiraLinha)
{
    constexpr std::size_t kLimite = 100;
    std::string pasta = prefixoUtf8(primeiraLinha, kLimite);
    if (pasta.empty()) {
        return {};
    }
    // A folder that already fills 100 characters gets no separator before the file name.
    if (pasta.back() != '\\' && tamanhoUtf8(pasta) < kLimite) {
        pasta += '\\';
    }
    return pasta + "GDS32.DLL";
}

} // namespace zandoval
