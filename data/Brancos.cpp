/*
 * Trims a std::string_view by narrowing it with remove_prefix and remove_suffix, so every result
 * views the caller's characters and copies nothing. The caller's text must outlive the result.
 */
#include "Brancos.h"

namespace zandoval {

std::string_view semBrancos(std::string_view texto)
{
    const auto branco = [](char c) { return c == ' ' || c == '\t'; };
    while (!texto.empty() && branco(texto.front())) {
        texto.remove_prefix(1);
    }
    while (!texto.empty() && branco(texto.back())) {
        texto.remove_suffix(1);
    }
    return texto;
}

std::string_view semEspacos(std::string_view texto)
{
    // An all-space text comes out empty.
    return semEspacosFinais(semEspacosIniciais(texto));
}

std::string_view semEspacosIniciais(std::string_view texto)
{
    while (!texto.empty() && texto.front() == ' ') {
        texto.remove_prefix(1);
    }
    return texto;
}

std::string_view semEspacosFinais(std::string_view texto)
{
    while (!texto.empty() && texto.back() == ' ') {
        texto.remove_suffix(1);
    }
    return texto;
}

std::string_view semEspacosEQuebrasFinais(std::string_view texto)
{
    // Spaces, CR and LF are removed in any mix, so "a \r\n " becomes "a".
    while (!texto.empty() &&
           (texto.back() == ' ' || texto.back() == '\r' || texto.back() == '\n')) {
        texto.remove_suffix(1);
    }
    return texto;
}

} // namespace zandoval
