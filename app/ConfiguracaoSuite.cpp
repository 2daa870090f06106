/*
 * Reads the suite's settings file. lerServidorCentral cuts the text at a Ctrl+Z and walks it line
 * by line, keeping the value of the last line whose first 48 characters equal the server label.
 * localizar looks in a folder for the file by its exact name first, then by a name that matches
 * when letter case is ignored.
 */
#include "ConfiguracaoSuite.h"

#include "Arquivos.h"
#include "Brancos.h"

#include <algorithm>
#include <cctype>

namespace zandoval::configuracao {

namespace {

constexpr std::size_t kLargRotulo = 48;
constexpr std::size_t kInicioValor = 49; // column 50, counted from 0

std::string valorDaLinha(std::string_view linha)
{
    // A line of 49 characters or fewer has no value column, so its value is empty.
    if (linha.size() <= kInicioValor) {
        return {};
    }
    return std::string(semEspacos(linha.substr(kInicioValor, kLargValor)));
}

} // namespace

std::string lerServidorCentral(std::string_view conteudo)
{
    const auto ctrlZ = conteudo.find('\x1A');
    if (ctrlZ != std::string_view::npos) {
        conteudo = conteudo.substr(0, ctrlZ);
    }
    std::string servidor;
    std::size_t pos = 0;
    while (pos < conteudo.size()) {
        auto lf = conteudo.find('\n', pos);
        if (lf == std::string_view::npos) {
            lf = conteudo.size();
        }
        std::string_view linha = conteudo.substr(pos, lf - pos);
        // When the last line has no LF, this steps past the end of the text and ends the loop.
        pos = lf + 1;
        const auto cr = linha.find('\r');
        if (cr != std::string_view::npos) {
            linha = linha.substr(0, cr);
        }
        if (linha.substr(0, kLargRotulo) == kRotuloServidor) {
            servidor = valorDaLinha(linha);
        }
    }
    return servidor;
}

std::optional<std::filesystem::path> localizar(const std::filesystem::path& pasta)
{
    std::error_code ec;
    const auto exato = pasta / kNomeArquivo;
    if (std::filesystem::is_regular_file(exato, ec)) {
        return exato;
    }
    const auto semCaixa = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return s;
    };
    // Errors go to ec instead of being thrown, so a folder that cannot be read yields no entries
    // and gives nullopt.
    for (const auto& entrada : std::filesystem::directory_iterator(pasta, ec)) {
        if (entrada.is_regular_file(ec) &&
            semCaixa(utf8(entrada.path().filename())) == kNomeArquivo) {
            return entrada.path();
        }
    }
    return std::nullopt;
}

} // namespace zandoval::configuracao
