#pragma once

// Real numbers written as text, the same whatever the desk's regional settings.

#include <charconv>
#include <string>

namespace zandoval {

// Real number in the shortest general form, up to 15 significant digits, "." as
// decimal point ("0.25", "1E-7", "100").
std::string formatarReal(double v);

// A number as printf's "%.<precisao>f" (fixed), "%.<precisao>g" (general) or
// "%.<precisao>e" (scientific) writes it in the "C" locale, whatever locale
// the process is in: the files and texts the program writes do not change
// with the desk's regional settings.
std::string numeroEmTexto(double v, std::chars_format formato, int precisao);

} // namespace zandoval
