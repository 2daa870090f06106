#pragma once

// UTF-8, the program's encoding of every text inside it: reading and writing
// code points, counting and cutting characters, checking and showing texts.

#include <cstddef>
#include <string>
#include <string_view>

namespace zandoval {

// Decodes the code point at position i and advances i past it; a malformed
// sequence gives U+FFFD and advances by one byte.
char32_t proximoCodigoUtf8(std::string_view s, std::size_t& i);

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
