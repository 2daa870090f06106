/*
 * Converts a Value's variant into text, whole, real, exact and date forms, each method through one
 * std::visit or get_if. Text becomes a number through lerNumero. In asInt and asDouble, types with
 * no numeric meaning fall to the generic lambda and give 0.
 */
#include "Value.h"

#include "Brancos.h"
#include "NumerosEmTexto.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zandoval {

namespace {

// Merges the given lambdas into one overload set, so std::visit calls the one whose parameter
// matches the stored type.
template <class... F> struct Visitante : F...
{
    using F::operator()...;
};

std::optional<double> lerNumero(const std::string& s)
{
    const std::string_view numero = semEspacos(s);
    if (numero.empty()) {
        return std::nullopt;
    }
    double v = 0;
    const char* inicio = numero.data();
    const char* fim = numero.data() + numero.size();
    // std::from_chars takes no leading '+', so it is stepped over here.
    if (*inicio == '+') {
        ++inicio;
    }
    // The whole text must be the number: "12.5" reads as 12.5, and "12.5kg" reads as none.
    const auto [p, ec] = std::from_chars(inicio, fim, v);
    if (ec != std::errc() || p != fim) {
        return std::nullopt;
    }
    return v;
}

} // namespace

std::string Value::asString() const
{
    return std::visit(
        Visitante{
            [](std::monostate) { return std::string(); },
            [](std::int64_t v) { return std::to_string(v); },
            [](double v) { return formatarReal(v); }, [](const Decimal& v) { return v.toString(); },
            [](const std::string& v) { return v; }, [](const Date& v) { return formatarData(v); },
            [](const TimeOfDay& v) {
                char b[16];
                std::snprintf(b, sizeof b, "%02d:%02d:%02d", v.hours, v.minutes, v.seconds);
                return std::string(b);
            },
            [](const Timestamp& v) {
                char b[16];
                // The leading space separates the time from the date that formatarData writes.
                std::snprintf(b, sizeof b, " %02d:%02d:%02d", v.time.hours, v.time.minutes,
                              v.time.seconds);
                return formatarData(v.date) + b;
            }},
        m_v);
}

std::int64_t Value::asInt() const
{
    return std::visit(Visitante{[](std::int64_t v) { return v; },
                                [](double v) { return static_cast<std::int64_t>(std::llround(v)); },
                                [](const Decimal& v) { return v.rescaled(0).units; },
                                [](const std::string& v) {
                                    // Text is read as a real and then rounded, so "7.5" gives 8
                                    // and "abc" gives 0.
                                    const auto n = lerNumero(v);
                                    return n ? static_cast<std::int64_t>(std::llround(*n))
                                             : std::int64_t{0};
                                },
                                [](const auto&) { return std::int64_t{0}; }},
                      m_v);
}

double Value::asDouble() const
{
    return std::visit(Visitante{[](std::int64_t v) { return static_cast<double>(v); },
                                [](double v) { return v; },
                                [](const Decimal& v) { return v.toDouble(); },
                                [](const std::string& v) { return lerNumero(v).value_or(0.0); },
                                [](const auto&) { return 0.0; }},
                      m_v);
}

Decimal Value::asDecimal(int scale) const
{
    if (const auto* d = std::get_if<Decimal>(&m_v)) {
        // The lesser of the two scales is kept, so a Decimal stored at scale -4 and asked for at
        // -2 stays at -4.
        return d->rescaled(std::min(d->scale, scale));
    }
    if (const auto* n = std::get_if<std::int64_t>(&m_v)) {
        return Decimal{*n, 0}.rescaled(scale);
    }
    // Every other type goes through asDouble. Reals are rounded by Decimal::fromDouble, while
    // NULL, dates, times and non-numeric text arrive as 0.
    return Decimal::fromDouble(asDouble(), scale);
}

std::optional<Date> Value::asDate() const
{
    if (const auto* d = std::get_if<Date>(&m_v)) {
        return *d;
    }
    if (const auto* t = std::get_if<Timestamp>(&m_v)) {
        // A timestamp gives its date and drops its time. Text is never parsed as a date.
        return t->date;
    }
    return std::nullopt;
}

} // namespace zandoval
