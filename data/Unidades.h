#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zandoval {

// Units of measure as the suite's people type them: "mg", "Mg", "MG ", "UI".

// A unit as compared: without its surrounding blanks, ASCII letters in upper
// case ("mg " and "Mg" are both "MG"), cut to the five characters the reports
// keep of a unit ("AMPOLA" is "AMPOL").
std::string unidadeComparada(std::string_view unidade);

// A unit of mass or volume, which converts to its kind's base unit (the gram,
// the millilitre) by a fixed power of ten.
struct UnidadeMedida
{
    const char* nome; // as compared: "MCG", "MG", "G", "KG", "ML", "L"
    const char* base; // the base unit as the reports write it: "g" or "ml"
    int expoente;     // one of this unit is 10^expoente of the base unit
};

// The mass or volume unit a unit names (as compared); none for any other.
const UnidadeMedida* unidadeMedida(std::string_view comparada);

// The power of ten by which a quantity in `de` becomes one in `para` (both as
// compared); none when they are not of one kind. Equal units give 0.
std::optional<int> deslocamento(std::string_view de, std::string_view para);

// 10^n for n from -9 to 9 (any two units' ratio), as closely as a double holds it.
double potenciaDeDez(int n);

// A quantity in `unidade` in its base unit: divided or multiplied by the
// power of ten, so that 250 mg is 0.25 g as closely as a double holds it.
double paraUnidadeBase(double quantidade, const UnidadeMedida& unidade);

} // namespace zandoval
