/*
 * Formats, checks and compares store CNPJs. The formatting cuts a text into fixed character
 * ranges. The check keeps only the digits and recomputes the two check digits. The key keeps only
 * the ASCII letters and digits, letters in upper case, and two stores are one when their keys
 * match.
 */
#include "FormatarCNPJ.h"

#include "Utf8.h"

namespace zandoval {

std::string FormatarCNPJ(const std::string& s)
{
    // Positions run from 1 and include both ends, as the header's example shows: (1, 2) is "ab"
    // and (3, 5) is "cde".
    if (trechoUtf8(s, 3, 3) == ".") {
        return s;
    }
    return trechoUtf8(s, 1, 2) + "." + trechoUtf8(s, 3, 5) + "." + trechoUtf8(s, 6, 8) + "/" +
           trechoUtf8(s, 9, 12) + "-" + trechoUtf8(s, 13, 14);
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
    // The size test comes first, so d[0] is read only when there are fourteen digits.
    if (d.size() != 14 || d.find_first_not_of(d[0]) == std::string::npos) {
        return false;
    }
    // Weights 5 to 2 then 9 to 2 for the first check digit; one more place to
    // the left for the second.
    const auto digito = [&d](std::size_t n) {
        int soma = 0;
        // For n = 12 the weights run 5,4,3,2 then 9…2 over twelve digits; for n = 13 they start at
        // 6, so 6,5,4,3,2 then 9…2 over thirteen.
        int peso = static_cast<int>(n) - 7;
        for (std::size_t i = 0; i < n; ++i) {
            soma += (d[i] - '0') * peso;
            peso = peso == 2 ? 9 : peso - 1;
        }
        const int resto = soma % 11;
        // A remainder of 0 or 1 gives digit 0; a remainder of 3 gives 11 − 3 = 8.
        return static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
    };
    return digito(12) == d[12] && digito(13) == d[13];
}

std::string chaveCnpj(const std::string& s)
{
    std::string chave;
    for (const char c : s) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
            chave += c;
        } else if (c >= 'a' && c <= 'z') {
            chave += static_cast<char>(c - 'a' + 'A');
        }
    }
    return chave;
}

bool mesmaLoja(const std::string& a, const std::string& b)
{
    const std::string chave = chaveCnpj(a);
    // An empty key never matches, so two blank CNPJs are not one store.
    return !chave.empty() && chave == chaveCnpj(b);
}

std::string mensagemCnpjInvalido(const std::string& s)
{
    return "O CNPJ " + FormatarCNPJ(s) + " não é válido: confira os dígitos.";
}

} // namespace zandoval
