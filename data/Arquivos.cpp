/*
 * Converts between UTF-8 text and std::filesystem paths, and reads or writes whole files. Reads
 * throw std::runtime_error naming the path in UTF-8. Writes go through gravarAtomico, which gets a
 * callback that puts the bytes into the new file it names.
 */
#include "Arquivos.h"

#include "GravacaoArquivo.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zandoval {

std::filesystem::path caminhoUtf8(std::string_view utf8)
{
    // Building through std::u8string makes the path take the bytes as UTF-8, not in the narrow
    // system encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8(const std::filesystem::path& caminho)
{
    const std::u8string s = caminho.u8string();
    return std::string(s.begin(), s.end());
}

std::string lerArquivo(const std::filesystem::path& caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    if (!f) {
        throw std::runtime_error("Não foi possível abrir o arquivo \"" + utf8(caminho) + "\".");
    }
    std::stringstream s;
    s << f.rdbuf();
    if (f.bad()) {
        throw std::runtime_error("Erro de leitura no arquivo \"" + utf8(caminho) + "\".");
    }
    return s.str();
}

void gravarArquivo(const std::filesystem::path& caminho, std::string_view conteudo)
{
    // The callback writes to the path it is handed, not to caminho.
    gravarAtomico(caminho,
                  [&](const std::filesystem::path& novo) { escreverBytes(novo, conteudo); });
}

} // namespace zandoval
