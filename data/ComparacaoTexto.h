#pragma once

// How the program compares texts: the dictionary order of Portuguese texts,
// and the ASCII upper case in which the suite compares names and units.

#include <string>
#include <string_view>

namespace zandoval {

// Upper case of the ASCII letters a to z only; every other character, accented
// letters included, stays as it is.
std::string maiusculasAscii(std::string_view texto);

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

// A text as a person may write it in several ways: the base letters in small
// case, without their accents ("Orçam" and "ORCAM" both give "orcam"), with
// no blanks; digits and every other character as they are.
std::string chaveSemAcentos(std::string_view utf8);

} // namespace zandoval
