// Exact arithmetic on quantities for the stock cover: a quantity converted
// between units of one kind moves its decimal point, and sums and comparisons
// of quantities at any scale keep every digit (InteiroExato).
#pragma once

#include "InteiroExato.h"
#include "Value.h"

#include <optional>
#include <string>
#include <utility>

namespace zandoval {

// `v` in `de` as a quantity in `para` (both as unidadeComparada gives them),
// exactly: the factors are powers of ten, so the conversion moves the decimal
// point. None when the units do not compare. Throws DecimalForaDoAlcance when
// the result does not fit.
std::optional<Decimal> converterUnidade(const Decimal& v, const std::string& de,
                                        const std::string& para);
// The same for a figure that may be missing: none stays none.
std::optional<Decimal> converterUnidade(const std::optional<Decimal>& v, const std::string& de,
                                        const std::string& para);

// An exact quantity, unidades × 10^expoente, with any exponent: a quantity
// converted to a larger unit (mg to kg) keeps every digit.
struct QuantidadeExata
{
    InteiroExato unidades;
    int expoente = 0;
};

QuantidadeExata exata(const Decimal& d);

// The two quantities' units at the finer of their exponents.
std::pair<InteiroExato, InteiroExato> alinhadas(const QuantidadeExata& a, const QuantidadeExata& b);

QuantidadeExata somada(const QuantidadeExata& a, const QuantidadeExata& b);

} // namespace zandoval
