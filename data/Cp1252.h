#pragma once

#include <string>
#include <string_view>

namespace zandoval {

// The suite stores its texts as Windows-1252 bytes. Inside the program every
// text is UTF-8; these two functions convert at the database boundary.

// UTF-8 to Windows-1252. A character that Windows-1252 cannot hold becomes '?',
// and so does every byte of malformed UTF-8.
std::string paraCp1252(std::string_view utf8);

// Windows-1252 to UTF-8. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same number, as
// Windows itself does, so no byte is lost on a round trip.
std::string deCp1252(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
bool utf8Valido(std::string_view bytes);

// Upper case of the ASCII letters a to z only; every other character, accented
// letters included, stays as it is.
std::string maiusculasAscii(std::string_view texto);

// A text as the server compares texts: trailing blanks do not count.
std::string_view semBrancosFinais(std::string_view texto);

// Dictionary order of Portuguese texts, the same on every machine whatever its
// regional settings: letters first by their base letter (accents and case do
// not count: "Água" comes between "Ácido" and "Cálcio"), then by their accents
// (none, acute, grave, circumflex, caron, ring, diaeresis, tilde, cedilla),
// then by case (small letters first). Blanks come before punctuation and
// symbols, these before digits, digits before letters. Covers every character
// Windows-1252 holds; any other character comes after the letters, by its code
// point. Control characters count only in the last comparison, which takes the
// exact bytes, so two different texts are never in a tie.
//
// The sort key of the first three comparisons (compare keys as bytes).
std::string chaveDicionario(std::string_view utf8);
// Whether `a` comes before `b`: by their keys, then by their exact bytes.
bool antesNoDicionario(std::string_view a, std::string_view b);

// Number of characters (code points) of a UTF-8 text.
std::size_t tamanhoUtf8(std::string_view texto);

// The first n characters of a UTF-8 text (the whole text when it is shorter).
std::string prefixoUtf8(std::string_view texto, std::size_t n);

// A text to show in a message, with every control character (C0, DEL, C1)
// written as an escape ("\x09", "\x1b", "\u0085"), so that text read from a
// file or a server reaches the screen or the terminal as what it is. Line
// breaks stay.
std::string textoVisivel(std::string_view texto);

} // namespace zandoval
