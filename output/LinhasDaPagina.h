#pragma once

#include "PaginaRelatorio.h"

#include <string>
#include <vector>

namespace zandoval::renderizacao {

// What the text forms of the listing (plain text, HTML, RTF) share: its
// pages read as lines of text.

// The texts of a page by line (baseline), top to bottom, each line left to right.
std::vector<std::vector<const TextoPosicionado*>> linhasDaPagina(const Pagina& pagina);
// The width of one character of a fixed-pitch font, in report units.
double larguraCaractere(const Fonte& f);
// Where the leftmost text of a page starts; 0 for an empty page.
double margemDaPagina(const Pagina& p);
// Blanks of a fixed-pitch font filling `unidades`.
std::string espacos(double unidades, const Fonte& f);
// A measure with three decimals, as the files write them.
std::string numero(double v);

} // namespace zandoval::renderizacao
