/*
 * Turns dates into dd/mm/yy and dd/mm/yyyy text, reads dates as they are typed, and gives the
 * local clock. lerData first turns six or eight bare digits into slashed text and calls itself
 * again. It then splits the text into day, month and year, with limits on digits and blanks for
 * each part, widens a short year, and lets chrono reject dates that do not exist.
 */
#include "Datas.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace zandoval {

namespace {

std::string doisDigitos(unsigned v)
{
    char b[8];
    // Only the last two digits are kept, so 2008 gives 8, printed as "08".
    std::snprintf(b, sizeof b, "%02u", v % 100);
    return b;
}

} // namespace

std::string formatarData(const Date& d)
{
    // For example, 1 March 2008 gives "01/03/08".
    return doisDigitos(static_cast<unsigned>(d.day())) + "/" +
           doisDigitos(static_cast<unsigned>(d.month())) + "/" +
           doisDigitos(static_cast<unsigned>(static_cast<int>(d.year()) % 100));
}

std::string formatarDataLonga(const Date& d)
{
    char b[16];
    std::snprintf(b, sizeof b, "%02u/%02u/%04d", static_cast<unsigned>(d.day()),
                  static_cast<unsigned>(d.month()), static_cast<int>(d.year()));
    return b;
}

Timestamp agoraLocal()
{
    // The platform's reentrant local-time call is used. tm_year counts from 1900 and tm_mon from
    // 0, and fractions stay 0, so the result is exact to the second.
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &agora);
#else
    localtime_r(&agora, &local);
#endif
    return {Date{std::chrono::year{local.tm_year + 1900},
                 std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                 std::chrono::day{static_cast<unsigned>(local.tm_mday)}},
            TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, 0}};
}

Date hojeLocal()
{
    return agoraLocal().date;
}

bool anoDeDoisDigitos(const Date& d)
{
    const int ano = static_cast<int>(d.year());
    // The same window as lerData's short years: 49 reads as 2049 and 50 reads as 1950.
    return ano >= 1950 && ano <= 2049;
}

std::optional<Date> lerData(std::string_view texto)
{
    // Digits alone, as the suite's date fields take them: ddmmyy or ddmmyyyy.
    if (texto.find('/') == std::string_view::npos) {
        // Blanks are dropped: "01 03 08" becomes "010308", then "01/03/08". Eight digits, as in
        // "01032008", become "01/03/2008".
        std::string digitos;
        for (const char c : texto) {
            if (c != ' ') {
                digitos += c;
            }
        }
        if ((digitos.size() == 6 || digitos.size() == 8) &&
            digitos.find_first_not_of("0123456789") == std::string::npos) {
            return lerData(digitos.substr(0, 2) + "/" + digitos.substr(2, 2) + "/" +
                           digitos.substr(4));
        }
        return std::nullopt;
    }
    int partes[3] = {0, 0, 0};
    int digitos[3] = {0, 0, 0};
    int k = 0;
    // Blanks only around a part: "1 /3 / 08", not "0 1/03/08".
    bool fechada[3] = {false, false, false};
    for (const char c : texto) {
        if (c == '/') {
            if (++k > 2) {
                return std::nullopt;
            }
        } else if (c >= '0' && c <= '9') {
            // A blank after a part's digits closes that part, so a later digit in the same part
            // fails. Blanks before the digits are allowed.
            if (fechada[k]) {
                return std::nullopt;
            }
            partes[k] = partes[k] * 10 + (c - '0');
            if (++digitos[k] > 4) {
                return std::nullopt;
            }
        } else if (c == ' ') {
            fechada[k] = digitos[k] > 0;
        } else {
            return std::nullopt;
        }
    }
    // Needs exactly two slashes, a day and month of one or two digits, and a year of one, two or
    // four digits.
    if (k != 2 || digitos[0] == 0 || digitos[1] == 0 || digitos[0] > 2 || digitos[1] > 2 ||
        digitos[2] == 0 || digitos[2] == 3) {
        return std::nullopt;
    }
    int ano = partes[2];
    if (digitos[2] <= 2) {
        // "1/3/8" gives 2008 and "1/3/75" gives 1975.
        ano += ano < 50 ? 2000 : 1900;
    } else if (ano < kPrimeiroAnoLido || ano > kUltimoAnoLido) {
        return std::nullopt; // "0808" is a slip of the keyboard, not the year 808
    }
    const Date d{std::chrono::year{ano}, std::chrono::month{static_cast<unsigned>(partes[1])},
                 std::chrono::day{static_cast<unsigned>(partes[0])}};
    // Rejects dates that do not exist, such as 31/02 or a day or month of 0.
    if (!d.ok()) {
        return std::nullopt;
    }
    return d;
}

bool anoDigitadoPorExtenso(std::string_view texto)
{
    const auto barra = texto.rfind('/');
    if (barra == std::string_view::npos) {
        // Bare digits count as a four-digit year only when there are eight of them: "01032008" is
        // true and "010308" is false.
        return std::count_if(texto.begin(), texto.end(),
                             [](char c) { return c >= '0' && c <= '9'; }) == 8;
    }
    // Counts the digits after the last slash: "01/03/2008" has 4, so true, and "1/3/08" has 2, so
    // false.
    return std::count_if(texto.begin() + static_cast<std::ptrdiff_t>(barra), texto.end(),
                         [](char c) { return c >= '0' && c <= '9'; }) == 4;
}

} // namespace zandoval
