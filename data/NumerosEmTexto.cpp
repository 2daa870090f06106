/*
 * Writes doubles and Decimal values as text that does not depend on the locale. numeroEmTexto
 * wraps std::to_chars, which never consults the locale. formatarReal passes it 15 significant
 * digits in general form, then trims the result into a short form with an uppercase exponent. The
 * three Decimal writers share one private routine that rescales to the requested places and
 * inserts a thousands separator and a decimal mark; they differ only in the two characters they
 * pass.
 */
#include "NumerosEmTexto.h"

#include <algorithm>
#include <stdexcept>

namespace zandoval {

std::string numeroEmTexto(double v, std::chars_format formato, int precisao)
{
    // Room for the widest fixed form of a double (309 digits) and the places.
    char b[400];
    // to_chars writes no terminator: fim marks the end of the written characters, and a nonzero
    // error code means the buffer was too small.
    const auto [fim, ec] = std::to_chars(b, b + sizeof b, v, formato, precisao);
    if (ec != std::errc()) {
        throw std::length_error("número longo demais para o texto");
    }
    return std::string(b, fim);
}

std::string formatarReal(double v)
{
    // Both 0 and -0 compare equal to zero, so minus zero is written "0".
    if (v == 0) {
        return "0";
    }
    std::string s = numeroEmTexto(v, std::chars_format::general, 15);
    // Only lowercase ASCII is raised, which turns the exponent letter of "1e-07" into "1E-07".
    std::transform(s.begin(), s.end(), s.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    // Drop zeros after the point and a point left alone; keep the exponent.
    const auto e = s.find('E');
    std::string mantissa = s.substr(0, e);
    std::string expoente = e == std::string::npos ? "" : s.substr(e);
    // Trimming happens only when there is a point: "100" keeps its zeros, while "12.50" becomes
    // "12.5" and "3." becomes "3".
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') {
            mantissa.pop_back();
        }
        if (mantissa.back() == '.') {
            mantissa.pop_back();
        }
    }
    if (!expoente.empty()) {
        // "E-07" -> "E-7"
        std::string sinal = expoente.substr(1, 1) == "-" ? "-" : "";
        // The digits start after a sign when there is one. "E+05" gives "05", and the loop then
        // drops leading zeros but keeps the last digit, so it ends as "E5".
        std::string numero = expoente.substr(expoente[1] == '-' || expoente[1] == '+' ? 2 : 1);
        while (numero.size() > 1 && numero[0] == '0') {
            numero.erase(0, 1);
        }
        expoente = "E" + sinal + numero;
    }
    return mantissa + expoente;
}

namespace {

std::string numeroComSeparadores(const Decimal& valor, int casas, const char* milhar, char decimal)
{
    // Rescaling to -casas makes units an integer count of the last place: with casas 2, the value
    // 1234.56 has units 123456.
    const Decimal d = valor.rescaled(-casas);
    // The sign is read after rescaling, so a value that rounds to zero has units 0 and is written
    // without a minus.
    const bool negativo = d.units < 0;
    // The magnitude as unsigned: INT64_MIN has no positive counterpart.
    const std::uint64_t magnitude =
        negativo ? 0 - static_cast<std::uint64_t>(d.units) : static_cast<std::uint64_t>(d.units);
    std::string digitos = std::to_string(magnitude);
    // Pads so there is at least one whole digit: units 5 with casas 2 becomes "005", written
    // "0,05".
    if (static_cast<int>(digitos.size()) < casas + 1) {
        digitos.insert(0, static_cast<std::size_t>(casas + 1) - digitos.size(), '0');
    }
    const std::size_t nInteiros = digitos.size() - static_cast<std::size_t>(casas);
    std::string s = negativo ? "-" : "";
    for (std::size_t i = 0; i < nInteiros; ++i) {
        // A separator goes before each digit that starts a group of three counted from the right.
        // With the 7 whole digits of 2357000, separators fall before positions 1 and 4, giving
        // "2.357.000".
        if (i > 0 && (nInteiros - i) % 3 == 0) {
            s += milhar;
        }
        s += digitos[i];
    }
    // With casas 0 no decimal mark is written at all, so inteiroBrasileiro gives "1.234".
    if (casas > 0) {
        s += decimal;
        s += digitos.substr(nInteiros);
    }
    return s;
}

} // namespace

std::string numeroBrasileiro(const Decimal& valor, int casas)
{
    return numeroComSeparadores(valor, casas, ".", ',');
}

std::string inteiroBrasileiro(std::int64_t valor)
{
    return numeroBrasileiro(Decimal{valor, 0}, 0);
}

std::string numeroComPonto(const Decimal& valor, int casas)
{
    // An empty milhar string appends nothing, so the whole part has no separators.
    return numeroComSeparadores(valor, casas, "", '.');
}

} // namespace zandoval
