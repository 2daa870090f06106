#pragma once

// UTF-8, the program's encoding of every text inside it: reading and writing
// code points, counting and cutting characters, checking and showing texts.

#include <cstddef>
#include <string>
#include <string_view>

namespace zandoval {

// Decodes the code point at position i and advances i past it; a malformed
// sequence gives U+FFFD and advances by one byte. Inline: the conversions and
// the dictionary order call it for every character.
inline char32_t proximoCodigoUtf8(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t c = 0;
    char32_t minimo = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        n = 1, c = b0 & 0x1Fu, minimo = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 2, c = b0 & 0x0Fu, minimo = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 3, c = b0 & 0x07u, minimo = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + n >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k <= n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (b & 0x3Fu);
    }
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += n + 1;
    return c;
}

// Appends code point c in UTF-8.
void anexarUtf8(std::string& saida, char32_t c);

// True when the bytes are well-formed UTF-8.
bool utf8Valido(std::string_view bytes);

// Number of characters (code points) of a UTF-8 text.
std::size_t tamanhoUtf8(std::string_view texto);

// The first n characters of a UTF-8 text (the whole text when it is shorter).
std::string prefixoUtf8(std::string_view texto, std::size_t n);

// Characters i to j of a UTF-8 text, counted from 1 (i at least 1); shorter or
// empty where the text ends sooner.
std::string trechoUtf8(std::string_view texto, std::size_t i, std::size_t j);

// A text to show in a message, with every control character (C0, DEL, C1)
// written as an escape ("\x09", "\x1b", "\u0085"), so that text read from a
// file or a server reaches the screen or the terminal as what it is. Line
// breaks stay.
std::string textoVisivel(std::string_view texto);

} // namespace zandoval
