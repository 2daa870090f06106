#pragma once

// Texts without their surrounding blanks, named by what counts as blank:
// "brancos" are spaces and tabs (what people type around a value); "espaços"
// are spaces alone (what the server pads a text with, what a file's fixed
// columns hold), and a tab then stays.

#include <string_view>

namespace zandoval {

// Without the spaces and tabs at both ends.
std::string_view semBrancos(std::string_view texto);

// Without the spaces at both ends; tabs stay.
std::string_view semEspacos(std::string_view texto);
// Without the leading spaces.
std::string_view semEspacosIniciais(std::string_view texto);
// Without the trailing spaces: a text as the server compares texts.
std::string_view semEspacosFinais(std::string_view texto);
// Without the trailing spaces and line breaks (CR, LF): the end of a message
// or of a file.
std::string_view semEspacosEQuebrasFinais(std::string_view texto);

} // namespace zandoval
