// Exact quantities for the stock cover: unit conversion and sums.
#include "QuantidadeExata.h"

#include "Unidades.h"

#include <algorithm>

namespace zandoval {

std::optional<Decimal> converterUnidade(const Decimal& v, const std::string& de,
                                        const std::string& para)
{
    const std::optional<int> d = deslocamento(de, para);
    if (!d) {
        return std::nullopt;
    }
    // A shift d ≤ 0 only adds d to the scale and keeps the units: 1.5 (units 15, scale -1) with d
    // = -3 becomes scale -4, which is 0.0015.
    if (*d <= 0) {
        return Decimal{v.units, v.scale + *d};
    }
    // A positive shift keeps the scale and multiplies the units through rescaled, which throws
    // when they do not fit. For example, 1.5 with d = 3 is rescaled to units 15000 at scale -4,
    // which is read back at scale -1 as 1500.
    return Decimal{v.rescaled(v.scale - *d).units, v.scale};
}

std::optional<Decimal> converterUnidade(const std::optional<Decimal>& v, const std::string& de,
                                        const std::string& para)
{
    return v ? converterUnidade(*v, de, para) : std::nullopt;
}

QuantidadeExata exata(const Decimal& d)
{
    return {InteiroExato(d.units), d.scale};
}

std::pair<InteiroExato, InteiroExato> alinhadas(const QuantidadeExata& a, const QuantidadeExata& b)
{
    // Both are brought to the smaller exponent: 5×10^-1 and 3×10^-3 become 500 and 3 at exponent
    // -3.
    const int e = std::min(a.expoente, b.expoente);
    return {a.unidades * InteiroExato::potencia10(a.expoente - e),
            b.unidades * InteiroExato::potencia10(b.expoente - e)};
}

QuantidadeExata somada(const QuantidadeExata& a, const QuantidadeExata& b)
{
    const auto [x, y] = alinhadas(a, b);
    return {x + y, std::min(a.expoente, b.expoente)};
}

} // namespace zandoval
