#pragma once

// Exact decimal numbers, as the server's numeric(p,s) columns hold them.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zandoval {

// A number that an exact decimal cannot hold: more than 18 digits in all.
class DecimalForaDoAlcance : public std::overflow_error
{
public:
    using std::overflow_error::overflow_error;
};

// An exact decimal number: units × 10^scale, scale zero or negative. This is
// how the server delivers numeric(p,s) columns. The conversions that could
// need more than 64 bits of units throw DecimalForaDoAlcance instead of
// wrapping around.
struct Decimal
{
    std::int64_t units = 0;
    int scale = 0;

    double toDouble() const;
    // Shortest text with "." as decimal point and no trailing zeros ("12.5").
    std::string toString() const;
    // The same value at another scale; a narrower scale rounds halves away from zero.
    // Throws DecimalForaDoAlcance when the units do not fit at the new scale.
    Decimal rescaled(int newScale) const;
    // A real number at the given scale, rounded halves away from zero. Throws
    // DecimalForaDoAlcance when the units do not fit (above about 9.2e12 at six
    // decimal places); infinity and NaN as well.
    static Decimal fromDouble(double value, int scale);

    friend bool operator==(const Decimal& a, const Decimal& b);
};

} // namespace zandoval
