#pragma once

// Whole numbers computed exactly: the 64-bit product that says when it does
// not fit, and a whole number of any size for sums and products that outgrow
// 64 bits. Portable C++ only, so every compiler builds it the same.

#include <cstdint>
#include <optional>
#include <vector>

namespace zandoval {

// a × b, or nothing when the product does not fit in 64 bits.
std::optional<std::int64_t> produtoExato(std::int64_t a, std::int64_t b);

// A whole number of any size, signed: the stock cover's products and sums
// (a stock of six places times the days, against a consumption converted to
// a smaller unit) outgrow 64 bits, and the result must be exact.
class InteiroExato
{
public:
    InteiroExato(std::int64_t v = 0);

    static InteiroExato potencia10(int n);

    bool negativo() const { return m_negativo; }
    bool zero() const { return m_magnitude.empty(); }

    friend InteiroExato operator+(const InteiroExato& a, const InteiroExato& b);
    friend InteiroExato operator-(const InteiroExato& a, const InteiroExato& b);
    friend InteiroExato operator*(const InteiroExato& a, const InteiroExato& b);
    friend bool operator==(const InteiroExato& a, const InteiroExato& b);
    friend bool operator<(const InteiroExato& a, const InteiroExato& b);
    friend bool operator<=(const InteiroExato& a, const InteiroExato& b) { return !(b < a); }

    // The value, where 64 bits hold it.
    std::optional<std::int64_t> int64() const;

    // a / b rounded to the nearest whole number, halves away from zero; none
    // where b is zero or the result does not fit in 64 bits.
    static std::optional<std::int64_t> quocienteArredondado(const InteiroExato& a,
                                                            const InteiroExato& b);

private:
    using Magnitude = std::vector<std::uint32_t>; // base 2^32, least significant first

    static int compararMagnitude(const Magnitude& a, const Magnitude& b);
    static Magnitude somaMagnitude(const Magnitude& a, const Magnitude& b);
    static Magnitude diferencaMagnitude(const Magnitude& maior, const Magnitude& menor);
    static Magnitude produtoMagnitude(const Magnitude& a, const Magnitude& b);
    static void aparar(Magnitude& m);

    bool m_negativo = false;
    Magnitude m_magnitude; // no leading zero words; empty for zero
};

} // namespace zandoval
