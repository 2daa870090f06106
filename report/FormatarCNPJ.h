#pragma once

#include <string>

namespace zandoval {

// Display form of a CNPJ: "abcdefghijklmn" gives "ab.cde.fgh/ijkl-mn". A text
// whose third character is "." is taken as already punctuated and comes back
// unchanged. A shorter text gives shorter (or empty) parts: "" gives "../-".
std::string FormatarCNPJ(const std::string& s);

// Whether a text is a CNPJ: fourteen digits, punctuated or not ("." "/" "-"
// and blanks are left out), not all the same digit, whose last two are the
// check digits of the first twelve.
bool cnpjValido(const std::string& s);

// A store's CNPJ as stores are told apart: its letters and digits, letters in
// upper case, without the punctuation and blanks it may be written with
// ("12.345.678/0001-90" and "12345678000190" are one store; so are the
// alphanumeric CNPJs, "12.ABC.345/01DE-35" and "12abc34501de35"). Empty for a
// text with neither.
std::string chaveCnpj(const std::string& s);

// Whether two texts name the same store: the same non-empty key.
bool mesmaLoja(const std::string& a, const std::string& b);

// The message for a store whose CNPJ is no CNPJ (a typo): "O CNPJ
// 11.222.333/0001-99 não é válido: confira os dígitos."
std::string mensagemCnpjInvalido(const std::string& s);

} // namespace zandoval
