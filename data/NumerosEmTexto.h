#pragma once

// Real numbers written as text, the same whatever the desk's regional settings.

#include "Decimal.h"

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

// A number as a Brazilian reader writes it: a dot every three digits of the
// whole part, a decimal comma and exactly `casas` places, rounded halves away
// from zero ("1.234,56", "235.700.000,00", "-0,50", "7" with no places). Minus
// zero is written "0,00".
std::string numeroBrasileiro(const Decimal& valor, int casas);
// A whole number so: "1.234".
std::string inteiroBrasileiro(std::int64_t valor);

// The same with a decimal point and no thousands separator ("1234.56"), the
// form for whoever reads the text back by program.
std::string numeroComPonto(const Decimal& valor, int casas);

} // namespace zandoval
