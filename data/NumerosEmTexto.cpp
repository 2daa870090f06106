#include "NumerosEmTexto.h"

#include <algorithm>
#include <stdexcept>

namespace zandoval {

std::string numeroEmTexto(double v, std::chars_format formato, int precisao)
{
    // Room for the widest fixed form of a double (309 digits) and the places.
    char b[400];
    const auto [fim, ec] = std::to_chars(b, b + sizeof b, v, formato, precisao);
    if (ec != std::errc()) {
        throw std::length_error("número longo demais para o texto");
    }
    return std::string(b, fim);
}

std::string formatarReal(double v)
{
    if (v == 0) {
        return "0";
    }
    std::string s = numeroEmTexto(v, std::chars_format::general, 15);
    std::transform(s.begin(), s.end(), s.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    // Drop zeros after the point and a point left alone; keep the exponent.
    const auto e = s.find('E');
    std::string mantissa = s.substr(0, e);
    std::string expoente = e == std::string::npos ? "" : s.substr(e);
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
        std::string numero = expoente.substr(expoente[1] == '-' || expoente[1] == '+' ? 2 : 1);
        while (numero.size() > 1 && numero[0] == '0') {
            numero.erase(0, 1);
        }
        expoente = "E" + sinal + numero;
    }
    return mantissa + expoente;
}

} // namespace zandoval
