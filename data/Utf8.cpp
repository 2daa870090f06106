/*
 * Encodes code points as UTF-8, and checks, counts, cuts and escapes texts by walking them with
 * proximoCodigoUtf8, one call per character, so a malformed byte always counts, and is cut, as one
 * character of its own.
 */
#include "Utf8.h"

#include <cstdio>

namespace zandoval {

void anexarUtf8(std::string& saida, char32_t c)
{
    // The code point's size picks one to four bytes. For example, U+00E9 takes the two-byte branch
    // and gives 0xC3 then 0xA9.
    if (c < 0x80) {
        saida.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        saida.push_back(static_cast<char>(0xC0 | (c >> 6)));
        saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        saida.push_back(static_cast<char>(0xE0 | (c >> 12)));
        saida.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        saida.push_back(static_cast<char>(0xF0 | (c >> 18)));
        saida.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        saida.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        saida.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool utf8Valido(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t antes = i;
        const char32_t c = proximoCodigoUtf8(bytes, i);
        // A U+FFFD is treated as an error unless the three bytes just read are its own encoding,
        // which a valid text may hold.
        if (c == 0xFFFD && !(i - antes == 3 && bytes.substr(antes, 3) == "\xEF\xBF\xBD")) {
            return false;
        }
    }
    return true;
}

std::size_t tamanhoUtf8(std::string_view texto)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < texto.size();) {
        proximoCodigoUtf8(texto, i);
        ++n;
    }
    return n;
}

std::string prefixoUtf8(std::string_view texto, std::size_t n)
{
    std::size_t i = 0;
    // The byte offset reached after n characters is the prefix's length, so a well-formed
    // character is never split.
    for (std::size_t k = 0; k < n && i < texto.size(); ++k) {
        proximoCodigoUtf8(texto, i);
    }
    return std::string(texto.substr(0, i));
}

std::string trechoUtf8(std::string_view texto, std::size_t i, std::size_t j)
{
    const std::string ate = prefixoUtf8(texto, j);
    // This takes the bytes of the first j characters, less those of the first i-1. For "ação", i 2
    // and j 3 give "çã".
    return ate.substr(prefixoUtf8(texto, i - 1).size());
}

std::string textoVisivel(std::string_view texto)
{
    std::string visivel;
    visivel.reserve(texto.size());
    for (std::size_t i = 0; i < texto.size();) {
        const std::size_t inicio = i;
        const char32_t c = proximoCodigoUtf8(texto, i);
        // The buffer stays all zeros unless a control character chose an escape. A malformed byte
        // reads as U+FFFD, which gets no escape and is copied as it was.
        char escape[8] = {};
        if ((c < 0x20 && c != '\n') || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c));
        } else if (c >= 0x80 && c <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
        }
        if (escape[0] != 0) {
            visivel += escape;
        } else {
            visivel.append(texto.substr(inicio, i - inicio));
        }
    }
    return visivel;
}

} // namespace zandoval
