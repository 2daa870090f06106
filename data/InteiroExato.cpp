/*
 * Holds exact integer arithmetic: a checked 64-bit product, and a signed big integer kept as a
 * sign plus a magnitude of 32-bit words, least significant first. The operators work on signs and
 * delegate to the magnitude helpers, which take trimmed vectors and return them trimmed through
 * aparar, so size alone orders magnitudes and zero is an empty vector. Results never carry a
 * negative zero, which equality and ordering rely on. quocienteArredondado and int64 bring values
 * back into 64 bits, answering nothing when they do not fit.
 */
#include "InteiroExato.h"

#include <algorithm>
#include <limits>

namespace zandoval {

std::optional<std::int64_t> produtoExato(std::int64_t a, std::int64_t b)
{
    using Limites = std::numeric_limits<std::int64_t>;
    // Zero short-cuts before the bound checks, which would otherwise divide by it.
    if (a == 0 || b == 0) {
        return 0;
    }
    // The bounds a may lie within for a × b to fit, by the signs.
    const bool cabe = a > 0 ? (b > 0 ? a <= Limites::max() / b : b >= Limites::min() / a)
                            : (b > 0 ? a >= Limites::min() / b : a >= Limites::max() / b);
    // Each bound is the quotient of a limit by the other factor, so the test itself cannot
    // overflow; with a = -1 and b = INT64_MIN, a >= max / b gives -1 >= 0, which fails.
    if (!cabe) {
        return std::nullopt;
    }
    return a * b;
}

InteiroExato::InteiroExato(std::int64_t v)
{
    // Zero leaves the magnitude empty and the sign false.
    m_negativo = v < 0;
    // The magnitude without negating v itself: -INT64_MIN does not exist.
    std::uint64_t m =
        m_negativo ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
    while (m != 0) {
        m_magnitude.push_back(static_cast<std::uint32_t>(m & 0xFFFFFFFFu));
        m >>= 32;
    }
}

InteiroExato InteiroExato::potencia10(int n)
{
    InteiroExato r(1);
    const InteiroExato dez(10);
    for (int i = 0; i < n; ++i) {
        // Each step multiplies the whole number by ten, so n = 3 gives 1000; n of zero or below
        // gives 1.
        r = r * dez;
    }
    return r;
}

void InteiroExato::aparar(Magnitude& m)
{
    // Keeps the no-leading-zero invariant that compararMagnitude and operator== depend on.
    while (!m.empty() && m.back() == 0) {
        m.pop_back();
    }
}

int InteiroExato::compararMagnitude(const Magnitude& a, const Magnitude& b)
{
    // Valid only for trimmed magnitudes: a longer one is then the larger.
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

InteiroExato::Magnitude InteiroExato::somaMagnitude(const Magnitude& a, const Magnitude& b)
{
    // One word more than the longer operand holds the last carry; each sum is at most 2 × (2^32 -
    // 1) + 1, so it fits in 64 bits.
    Magnitude r(std::max(a.size(), b.size()) + 1, 0);
    std::uint64_t vai = 0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::uint64_t s = vai + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        r[i] = static_cast<std::uint32_t>(s & 0xFFFFFFFFu);
        vai = s >> 32;
    }
    aparar(r);
    return r;
}

// Requires maior >= menor in magnitude; a borrow left over after the last word would be dropped.
InteiroExato::Magnitude InteiroExato::diferencaMagnitude(const Magnitude& maior,
                                                         const Magnitude& menor)
{
    Magnitude r(maior.size(), 0);
    std::int64_t emprestimo = 0;
    for (std::size_t i = 0; i < maior.size(); ++i) {
        std::int64_t d = static_cast<std::int64_t>(maior[i]) - emprestimo -
                         static_cast<std::int64_t>(i < menor.size() ? menor[i] : 0);
        emprestimo = d < 0 ? 1 : 0;
        if (d < 0) {
            d += std::int64_t{1} << 32;
        }
        r[i] = static_cast<std::uint32_t>(d);
    }
    aparar(r);
    return r;
}

InteiroExato::Magnitude InteiroExato::produtoMagnitude(const Magnitude& a, const Magnitude& b)
{
    if (a.empty() || b.empty()) {
        return {};
    }
    Magnitude r(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t vai = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            // (2^32 - 1)^2 plus two more words below 2^32 is exactly 2^64 - 1, so the sum never
            // overflows.
            const std::uint64_t p = static_cast<std::uint64_t>(a[i]) * b[j] + r[i + j] + vai;
            r[i + j] = static_cast<std::uint32_t>(p & 0xFFFFFFFFu);
            vai = p >> 32;
        }
        r[i + b.size()] = static_cast<std::uint32_t>(vai);
    }
    aparar(r);
    return r;
}

InteiroExato operator+(const InteiroExato& a, const InteiroExato& b)
{
    InteiroExato r;
    if (a.m_negativo == b.m_negativo) {
        r.m_magnitude = InteiroExato::somaMagnitude(a.m_magnitude, b.m_magnitude);
        r.m_negativo = a.m_negativo;
    } else if (InteiroExato::compararMagnitude(a.m_magnitude, b.m_magnitude) >= 0) {
        r.m_magnitude = InteiroExato::diferencaMagnitude(a.m_magnitude, b.m_magnitude);
        r.m_negativo = a.m_negativo;
    } else {
        r.m_magnitude = InteiroExato::diferencaMagnitude(b.m_magnitude, a.m_magnitude);
        r.m_negativo = b.m_negativo;
    }
    // A difference of equal magnitudes is zero and must not stay negative.
    r.m_negativo = r.m_negativo && !r.zero();
    return r;
}

InteiroExato operator-(const InteiroExato& a, const InteiroExato& b)
{
    InteiroExato menosB = b;
    menosB.m_negativo = !b.m_negativo && !b.zero();
    return a + menosB;
}

InteiroExato operator*(const InteiroExato& a, const InteiroExato& b)
{
    InteiroExato r;
    r.m_magnitude = InteiroExato::produtoMagnitude(a.m_magnitude, b.m_magnitude);
    r.m_negativo = a.m_negativo != b.m_negativo && !r.zero();
    return r;
}

bool operator==(const InteiroExato& a, const InteiroExato& b)
{
    return a.m_negativo == b.m_negativo && a.m_magnitude == b.m_magnitude;
}

bool operator<(const InteiroExato& a, const InteiroExato& b)
{
    if (a.m_negativo != b.m_negativo) {
        // Only the negative one is less; correct because zero is never negative.
        return a.m_negativo;
    }
    const int c = InteiroExato::compararMagnitude(a.m_magnitude, b.m_magnitude);
    return a.m_negativo ? c > 0 : c < 0;
}

std::optional<std::int64_t> InteiroExato::int64() const
{
    // More than two words cannot fit in 64 bits.
    if (m_magnitude.size() > 2) {
        return std::nullopt;
    }
    std::uint64_t m = 0;
    for (std::size_t i = m_magnitude.size(); i-- > 0;) {
        m = (m << 32) | m_magnitude[i];
    }
    constexpr std::uint64_t kMaximo = std::numeric_limits<std::int64_t>::max();
    if (m_negativo) {
        // A negative value may reach 2^63, which is INT64_MIN, built without negating an
        // out-of-range positive.
        if (m > kMaximo + 1) {
            return std::nullopt;
        }
        return m == kMaximo + 1 ? std::numeric_limits<std::int64_t>::min()
                                : -static_cast<std::int64_t>(m);
    }
    if (m > kMaximo) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(m);
}

std::optional<std::int64_t> InteiroExato::quocienteArredondado(const InteiroExato& a,
                                                               const InteiroExato& b)
{
    if (b.zero()) {
        return std::nullopt;
    }
    // n and d take only the magnitudes, so the search runs on non-negative values and the sign
    // comes back at the end.
    InteiroExato n, d;
    n.m_magnitude = a.m_magnitude;
    d.m_magnitude = b.m_magnitude;
    // The nearest whole number to |a|/|b|, halves up: the largest t with
    // t × 2|b| <= 2|a| + |b|.
    const InteiroExato dobroD = d + d;
    const InteiroExato alvo = n + n + d;
    constexpr std::int64_t kMaximo = std::numeric_limits<std::int64_t>::max();
    // Rejects results above INT64_MAX: if (max + 1) × 2|b| still fits under the target, no t in
    // range can be the largest.
    if (InteiroExato(kMaximo) * dobroD + dobroD <= alvo) {
        return std::nullopt;
    }
    std::int64_t baixo = 0, alto = kMaximo;
    while (baixo < alto) {
        // Rounds the midpoint up so that baixo = meio always moves the search forward. Example: a
        // = 7, b = 2 gives alvo 16 and dobroD 4; the search ends at 4, since 3.5 rounds up.
        const std::int64_t meio = baixo + (alto - baixo) / 2 + (alto - baixo) % 2;
        if (InteiroExato(meio) * dobroD <= alvo) {
            baixo = meio;
        } else {
            alto = meio - 1;
        }
    }
    return a.m_negativo != b.m_negativo ? -baixo : baixo;
}

} // namespace zandoval
