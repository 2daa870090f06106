#include "Decimal.h"

#include "InteiroExato.h"
#include "NumerosEmTexto.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace zandoval {

namespace {

constexpr std::int64_t potencia10(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

// units × 10^n, or nothing when it does not fit in 64 bits.
std::optional<std::int64_t> multiplicado(std::int64_t units, int n)
{
    std::int64_t r = units;
    for (int i = 0; i < n; ++i) {
        const std::optional<std::int64_t> p = produtoExato(r, 10);
        if (!p) {
            return std::nullopt;
        }
        r = *p;
    }
    return r;
}

[[noreturn]] void foraDoAlcance(const std::string& valor, int scale)
{
    throw DecimalForaDoAlcance("O valor " + valor + " não cabe em um número com " +
                               std::to_string(-scale) + " casas decimais.");
}

} // namespace

double Decimal::toDouble() const
{
    return static_cast<double>(units) / static_cast<double>(potencia10(-scale));
}

std::string Decimal::toString() const
{
    const std::int64_t p = potencia10(-scale);
    const bool negativo = units < 0;
    const std::uint64_t abs =
        negativo ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::string inteira = std::to_string(abs / static_cast<std::uint64_t>(p));
    std::string fracao;
    if (scale < 0) {
        fracao = std::to_string(abs % static_cast<std::uint64_t>(p));
        fracao.insert(0, static_cast<std::size_t>(-scale) - fracao.size(), '0');
        while (!fracao.empty() && fracao.back() == '0') {
            fracao.pop_back();
        }
    }
    std::string s = (negativo && abs != 0) ? "-" : "";
    s += inteira;
    if (!fracao.empty()) {
        s += "." + fracao;
    }
    return s;
}

Decimal Decimal::rescaled(int newScale) const
{
    if (newScale == scale) {
        return *this;
    }
    if (newScale < scale) {
        const auto u = multiplicado(units, scale - newScale);
        if (!u) {
            foraDoAlcance(toString(), newScale);
        }
        return {*u, newScale};
    }
    const std::int64_t p = potencia10(newScale - scale);
    std::int64_t q = units / p;
    const std::int64_t r = units % p;
    if (2 * (r < 0 ? -r : r) >= p) {
        q += units < 0 ? -1 : 1;
    }
    return {q, newScale};
}

Decimal Decimal::fromDouble(double value, int scale)
{
    // Round the decimal form of the value (15 significant digits), not its
    // binary form: 0.0000005 must give 0.000001 although the nearest double lies
    // a little below the half.
    if (value == 0) {
        return {0, scale};
    }
    if (!std::isfinite(value)) {
        foraDoAlcance(formatarReal(value), scale);
    }
    // The same digits as printf's "%.14e" (exact and correctly rounded), without
    // its cost: b = "d.dddddddddddddde±XX".
    char b[64] = {};
    std::to_chars(b, b + sizeof b - 1, std::fabs(value), std::chars_format::scientific, 14);
    std::string digitos;
    digitos.push_back(b[0]);
    digitos.append(b + 2, 14);
    const int expoente = std::atoi(b + 17);
    // Digits in front of the rounding place.
    const int k = expoente + 1 - scale;
    std::int64_t u = 0;
    if (k >= 15) {
        std::from_chars(digitos.data(), digitos.data() + 15, u);
        const auto grande = multiplicado(u, k - 15);
        if (!grande) {
            foraDoAlcance(formatarReal(value), scale);
        }
        u = *grande;
    } else if (k >= 0) {
        if (k > 0) {
            std::from_chars(digitos.data(), digitos.data() + k, u);
        }
        if (digitos[static_cast<std::size_t>(k)] >= '5') {
            ++u;
        }
    }
    return {value < 0 ? -u : u, scale};
}

bool operator==(const Decimal& a, const Decimal& b)
{
    // Compared at the finer scale; a value that does not fit there differs
    // from one that does.
    const int s = std::min(a.scale, b.scale);
    const auto ua = multiplicado(a.units, a.scale - s);
    const auto ub = multiplicado(b.units, b.scale - s);
    return ua && ub && *ua == *ub;
}

} // namespace zandoval
