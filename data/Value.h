#pragma once

// One value of a row or a statement's parameter, whichever type the column has.

#include "Datas.h"
#include "Decimal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace zandoval {

// One value read from or sent to the database. Texts are UTF-8.
class Value
{
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, Decimal, std::string, Date,
                                 TimeOfDay, Timestamp>;

    Value() = default;
    Value(std::int64_t v)
        : m_v(v)
    {
    }
    Value(int v)
        : m_v(std::int64_t{v})
    {
    }
    Value(double v)
        : m_v(v)
    {
    }
    Value(Decimal v)
        : m_v(v)
    {
    }
    Value(std::string v)
        : m_v(std::move(v))
    {
    }
    Value(const char* v)
        : m_v(std::string(v))
    {
    }
    Value(Date v)
        : m_v(v)
    {
    }
    Value(TimeOfDay v)
        : m_v(v)
    {
    }
    Value(Timestamp v)
        : m_v(v)
    {
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    const Storage& storage() const { return m_v; }

    // The value's text as the program shows and compares it: whole numbers in
    // decimal digits, real and decimal numbers in their shortest form with "."
    // as decimal point, dates as dd/mm/yy, times as hh:mm:ss; NULL is empty.
    std::string asString() const;
    // Whole number; NULL and text that is not a number read as 0; real numbers
    // are rounded halves away from zero.
    std::int64_t asInt() const;
    // Real number; NULL and text that is not a number read as 0.
    double asDouble() const;
    // An exact number with at least `scale` decimal places (scale ≤ 0), more
    // when the value has more; real numbers are rounded to `scale`, halves away
    // from zero; NULL and text that is not a number read as 0.
    Decimal asDecimal(int scale) const;
    // The date, when the value is a date or a timestamp.
    std::optional<Date> asDate() const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    Storage m_v;
};

} // namespace zandoval
