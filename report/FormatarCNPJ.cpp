#include "FormatarCNPJ.h"

#include "Cp1252.h"

namespace zandoval {

namespace {
// Characters i to j of s, counted from 1; shorter or empty where s ends sooner.
std::string parte(const std::string& s, std::size_t i, std::size_t j)
{
    const std::string ate = prefixoUtf8(s, j);
    const std::string antes = prefixoUtf8(s, i - 1);
    return ate.substr(antes.size());
}
} // namespace

std::string FormatarCNPJ(const std::string& s)
{
    if (parte(s, 3, 3) == ".") {
        return s;
    }
    return parte(s, 1, 2) + "." + parte(s, 3, 5) + "." + parte(s, 6, 8) + "/" + parte(s, 9, 12) +
           "-" + parte(s, 13, 14);
}

bool cnpjValido(const std::string& s)
{
    std::string d;
    for (const char c : s) {
        if (c >= '0' && c <= '9') {
            d += c;
        } else if (c != '.' && c != '/' && c != '-' && c != ' ') {
            return false;
        }
    }
    if (d.size() != 14 || d.find_first_not_of(d[0]) == std::string::npos) {
        return false;
    }
    // Weights 5 to 2 then 9 to 2 for the first check digit; one more place to
    // the left for the second.
    const auto digito = [&d](std::size_t n) {
        int soma = 0;
        int peso = static_cast<int>(n) - 7;
        for (std::size_t i = 0; i < n; ++i) {
            soma += (d[i] - '0') * peso;
            peso = peso == 2 ? 9 : peso - 1;
        }
        const int resto = soma % 11;
        return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
    };
    return digito(12) == d[12] && digito(13) == d[13];
}

std::string mensagemCnpjInvalido(const std::string& s)
{
    return "O CNPJ " + FormatarCNPJ(s) + " não é válido: confira os dígitos.";
}

} // namespace zandoval
