// Windows-1252 texts and the number and date forms the program writes.
#include "ComparacaoTexto.h"
#include "Cp1252.h"
#include "InteiroExato.h"
#include "NumerosEmTexto.h"
#include "Precondicoes.h"
#include "Utf8.h"
#include "Value.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace zandoval;
using namespace std::chrono;

namespace {

// Sets the process's time zone; an empty text removes the setting.
void definirFusoHorario(const std::string& tz)
{
#ifdef _WIN32
    _putenv_s("TZ", tz.c_str());
    _tzset();
#else
    if (tz.empty()) {
        unsetenv("TZ");
    } else {
        setenv("TZ", tz.c_str(), 1);
    }
    tzset();
#endif
}

} // namespace

TEST(Cp1252, RoundTripOfPortugueseTexts)
{
    struct Caso
    {
        const char* utf8;
        const char* bytes;
    };
    const Caso casos[] = {
        {"Ácido Fólico", "\xC1"
                         "cido F\xF3lico"},
        {"Orçam", "Or\xE7"
                  "am"},
        {"Próprio", "Pr\xF3prio"},
        {"€ “aspas” – ™", "\x80 \x93"
                          "aspas\x94 \x96 \x99"},
        {"D'Ávila Insumos", "D'\xC1vila Insumos"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(paraCp1252(c.utf8), c.bytes) << c.utf8;
        EXPECT_EQ(deCp1252(c.bytes), c.utf8) << c.utf8;
    }
    EXPECT_EQ(paraCp1252("Ácido Fólico").size(), 12u);
    EXPECT_EQ(paraCp1252("Orçam").size(), 5u);
}

TEST(Cp1252, WhatItCannotHoldBecomesAQuestionMark)
{
    EXPECT_EQ(paraCp1252("π≈3"), "??3");
    EXPECT_EQ(paraCp1252("a\xFF"
                         "b"),
              "a?b");                   // malformed UTF-8
    EXPECT_EQ(paraCp1252("\xC3"), "?"); // cut sequence
    // The bytes Windows-1252 leaves undefined survive a round trip.
    EXPECT_EQ(paraCp1252(deCp1252("\x81\x8D\x8F\x90\x9D")), "\x81\x8D\x8F\x90\x9D");
}

TEST(Cp1252, UpperCaseTouchesOnlyAsciiLetters)
{
    EXPECT_EQ(maiusculasAscii("Cápsula"), "CáPSULA");
    EXPECT_EQ(maiusculasAscii("mcg ug"), "MCG UG");
    EXPECT_EQ(prefixoUtf8("Orçamento", 3), "Orç");
    EXPECT_EQ(tamanhoUtf8("Orçam"), 5u);
}

TEST(Cp1252, MessagesShowControlCharactersAsEscapes)
{
    EXPECT_EQ(textoVisivel("srv\t01\x1b[31m\x7f"), "srv\\x0901\\x1b[31m\\x7f");
    EXPECT_EQ(textoVisivel(deCp1252("a\x85"
                                    "b")),
              "a…b"); // a defined Windows-1252 byte
    EXPECT_EQ(textoVisivel(deCp1252("a\x81"
                                    "b")),
              "a\\u0081b"); // an undefined one: C1
    EXPECT_EQ(textoVisivel("Matéria\nlinha 2\r"), "Matéria\nlinha 2\\x0d");
}

TEST(Cp1252, DictionaryOrderOfPortugueseNames)
{
    // Each line in the order a Portuguese dictionary gives: accents and case
    // count only between names that are otherwise the same, accents before
    // case; the exact bytes settle what is left.
    const std::vector<std::vector<std::string>> ordens = {
        {"Ácido Fólico", "Água", "Cálcio", "Cromo", "Óleo de Rícino", "Zinco"},
        {"acido", "Acido", "ácido", "Ácido", "ácidó", "acidos"},
        {"cal", "Cal", "Calcio", "CALCIO", "Cálcio", "Cálcio Quelato", "Calço"},
        {"Ação", "Acaso", "Ácaso", "Acção"},
        {"Pão", "Pãozinho", "Papel"},
        {"Vitamina B12", "Vitamina B6", "Vitamina C", "Vitamina D3"},
        // Blanks before punctuation, punctuation before digits, digits before letters.
        {"Ureia 10%", "Ureia-10", "Ureia10", "UreiaA"},
        {"ae", "æ", "Æ", "af"},
        {"Ss", "ß", "St"},
        {"Naco", "Ñandu", "Nata"},
        {"Szinco", "Šzinco", "Szincu"},
        {"Óleo", "Óleo\x01", "Óleo\x01 ", "Óleo "}, // blanks and control characters
        {"", " ", "a"},
        {"Zinco", "µg", "π"}, // outside the letters of Windows-1252: after them
    };
    for (const auto& ordem : ordens) {
        SCOPED_TRACE(ordem.front());
        for (std::size_t i = 0; i < ordem.size(); ++i) {
            for (std::size_t j = 0; j < ordem.size(); ++j) {
                EXPECT_EQ(antesNoDicionario(ordem[i], ordem[j]), i < j)
                    << ordem[i] << " / " << ordem[j];
            }
        }
    }
    // Every accented letter of Windows-1252 comes after its base letter and
    // before the next letter.
    const struct
    {
        const char* base;
        const char* proxima;
        const char* acentuadas; // Windows-1252 bytes
    } letras[] = {
        {"a", "b", "\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5\xAA"},
        {"c", "d", "\xC7\xE7"},
        {"e", "f", "\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB"},
        {"i", "j", "\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF"},
        {"n", "o", "\xD1\xF1"},
        {"o", "p", "\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8\xBA"},
        {"s", "t", "\x8A\x9A"},
        {"u", "v", "\xD9\xDA\xDB\xDC\xF9\xFA\xFB\xFC"},
        {"y", "z", "\xDD\xFD\xFF\x9F"},
        {"z", "\xB5", "\x8E\x9E"},
    };
    for (const auto& l : letras) {
        for (const char b : std::string(l.acentuadas)) {
            const std::string letra = deCp1252(std::string(1, b));
            SCOPED_TRACE(letra);
            EXPECT_TRUE(antesNoDicionario(l.base, letra));
            EXPECT_TRUE(antesNoDicionario(letra, deCp1252(l.proxima)));
            EXPECT_TRUE(antesNoDicionario(letra + "b", std::string(l.base) + "c"));
        }
    }
}

TEST(Decimal, RoundsToSixPlacesHalvesAwayFromZero)
{
    struct Caso
    {
        double valor;
        std::int64_t unidades;
    };
    const Caso casos[] = {
        {0.25, 250000},
        {0.0000004, 0},
        {0.0000005, 1},
        {-0.0000005, -1},
        {1.0 / 3.0, 333333},
        {2.0 / 3.0, 666667},
        {12345678.1234565, 12345678123457},
        {0.1 + 0.2, 300000},
        {1e-12, 0},
        {0, 0},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Decimal::fromDouble(c.valor, -6).units, c.unidades) << c.valor;
    }
    EXPECT_EQ((Decimal{1234567, -6}.rescaled(-2)), (Decimal{123, -2}));
    EXPECT_EQ((Decimal{-125, -3}.rescaled(-2).units), -13);
    EXPECT_EQ((Decimal{30400000, -6}.toString()), "30.4");
    EXPECT_EQ((Decimal{-500000, -6}.toString()), "-0.5");
}

TEST(Decimal, RefusesWhatSixtyFourBitsCannotHold)
{
    // At six places the units end a little above 9.2e12: up to there the value
    // is exact, beyond it the conversion refuses instead of wrapping around.
    EXPECT_EQ(Decimal::fromDouble(5e12, -6).units, 5000000000000000000);
    EXPECT_EQ(Decimal::fromDouble(-9.2e12, -6).units, -9200000000000000000);
    for (const double grande : {9.3e12, -9.3e12, 1e13, 1e300, HUGE_VAL, std::nan("")}) {
        EXPECT_THROW(Decimal::fromDouble(grande, -6), DecimalForaDoAlcance) << grande;
    }
    EXPECT_EQ(Decimal::fromDouble(1e13, 0).units, 10000000000000);

    EXPECT_EQ((Decimal{9200000000000, 0}.rescaled(-6).units), 9200000000000000000);
    EXPECT_THROW((Decimal{9300000000000, 0}.rescaled(-6)), DecimalForaDoAlcance);
    EXPECT_THROW((Decimal{-9300000000000, 0}.rescaled(-6)), DecimalForaDoAlcance);
    EXPECT_THROW(Value(std::int64_t{9300000000000}).asDecimal(-6), DecimalForaDoAlcance);
    // A comparison never throws: what does not fit at the finer scale differs.
    EXPECT_FALSE((Decimal{9300000000000, 0} == Decimal{1, -6}));
    EXPECT_TRUE((Decimal{5, 0} == Decimal{5000000, -6}));
}

// Products at the edges of 64 bits, with every pair of signs.
TEST(Decimal, ExactProductsAndTheirEdges)
{
    constexpr std::int64_t maior = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t menor = std::numeric_limits<std::int64_t>::min();
    const struct
    {
        std::int64_t a;
        std::int64_t b;
        std::optional<std::int64_t> produto;
    } casos[] = {
        {0, menor, 0},
        {3, 4, 12},
        {-3, 4, -12},
        {3, -4, -12},
        {-3, -4, 12},
        {maior / 2, 2, maior - 1},
        {maior / 2 + 1, 2, std::nullopt},
        {menor / 2, 2, menor},
        {menor / 2 - 1, 2, std::nullopt},
        {2, menor / 2, menor},
        {-2, menor / 2, std::nullopt},
        {menor, -1, std::nullopt},
        {-1, menor, std::nullopt},
        {-(maior / 2), -2, maior - 1},
        {-(maior / 2) - 1, -2, std::nullopt},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(produtoExato(c.a, c.b), c.produto) << c.a << " × " << c.b;
    }
}

TEST(Value, TextForms)
{
    EXPECT_EQ(Value().asString(), "");
    EXPECT_EQ(Value(4711).asString(), "4711");
    EXPECT_EQ(Value(0.25).asString(), "0.25");
    EXPECT_EQ(Value(1e-7).asString(), "1E-7");
    EXPECT_EQ(Value(Decimal{3750000, -6}).asString(), "3.75");
    EXPECT_EQ(Value(Date{year{2008}, month{3}, day{1}}).asString(), "01/03/08");
    EXPECT_EQ(Value("12.5").asDouble(), 12.5);
    EXPECT_EQ(Value("x").asDouble(), 0.0);
    EXPECT_EQ(Value(2.5).asInt(), 3);
    // Exact numbers at a scale: never fewer places than the value has.
    EXPECT_EQ(Value(Decimal{1234, -2}).asDecimal(-6), (Decimal{12340000, -6}));
    EXPECT_EQ(Value(Decimal{1234567, -7}).asDecimal(-6).scale, -7);
    EXPECT_EQ(Value(0.125).asDecimal(-2), (Decimal{13, -2}));
    EXPECT_EQ(Value().asDecimal(-6), (Decimal{0, -6}));
}

TEST(Value, NumbersAreWrittenWithAPointUnderACommaLocale)
{
    // A desk with Brazilian settings: the C library's own printf would write "0,25".
    const teste::LocalGuardado restaurar(LC_NUMERIC);
#ifndef _WIN32
    ZANDOVAL_EXIGIR(teste::usarLocal(LC_NUMERIC, "pt_BR.UTF-8"));
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
#endif
    const struct
    {
        std::string escrito, esperado;
    } casos[] = {
        {formatarReal(0.25), "0.25"},
        {formatarReal(-8.27), "-8.27"},
        {formatarReal(1e-7), "1E-7"},
        {formatarReal(1234567.125), "1234567.125"},
        {numeroEmTexto(10, std::chars_format::fixed, 3), "10.000"},
        {numeroEmTexto(0.5, std::chars_format::fixed, 3), "0.500"},
        {numeroEmTexto(8.5, std::chars_format::general, 17), "8.5"},
        {numeroEmTexto(0.1, std::chars_format::general, 17), "0.10000000000000001"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.escrito, c.esperado);
    }
}

// Dates as people type them: with or without leading zeros, years of one,
// two or four digits, blanks around the parts.
TEST(Value, ReadsDayMonthYearDates)
{
    const struct
    {
        const char* digitado;
        Date data;
        bool anoPorExtenso;
    } casos[] = {
        {"28/12/07", Date{year{2007}, month{12}, day{28}}, false},
        {"31/01/2008", Date{year{2008}, month{1}, day{31}}, true},
        {"01/03/76", Date{year{1976}, month{3}, day{1}}, false},
        {"1/3/08", Date{year{2008}, month{3}, day{1}}, false},
        {"1/3/8", Date{year{2008}, month{3}, day{1}}, false},
        {"1/3/2008", Date{year{2008}, month{3}, day{1}}, true},
        {"01/3/2008", Date{year{2008}, month{3}, day{1}}, true},
        {"1 /3 /8 ", Date{year{2008}, month{3}, day{1}}, false},
        {" 15/ 03/ 2008", Date{year{2008}, month{3}, day{15}}, true},
        // Digits alone, as the suite's fields take them.
        {"010308", Date{year{2008}, month{3}, day{1}}, false},
        {"31032008", Date{year{2008}, month{3}, day{31}}, true},
        // Four-digit years from 1900 to 2099.
        {"01/01/1900", Date{year{1900}, month{1}, day{1}}, true},
        {"31/12/2099", Date{year{2099}, month{12}, day{31}}, true},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(lerData(c.digitado), c.data) << c.digitado;
        EXPECT_EQ(anoDigitadoPorExtenso(c.digitado), c.anoPorExtenso) << c.digitado;
    }
    for (const char* ruim : {"31/02/08", "2008-01-31", "1/1", "", "13/13/13", "01/01/123",
                             "01/03/0808", "31/12/1899", "01/01/2100", "01/03/0000", "0 1/03/08",
                             "1/3/", "/3/08", "1//08", "1/3/08/", "0103", "0103200", "310208"}) {
        EXPECT_FALSE(lerData(ruim)) << ruim;
    }
}

// Numbers as a Brazilian reader writes them, and in the point format for
// programs: thousands, places, rounding, signs and the edges of 64 bits.
TEST(Value, NumbersInTheReadersFormat)
{
    const struct
    {
        Decimal valor;
        int casas;
        const char* brasileiro;
        const char* comPonto;
    } casos[] = {
        {{12500000, -6}, 2, "12,50", "12.50"},
        {{1179600000, -6}, 2, "1.179,60", "1179.60"},
        {{13808050000, -6}, 2, "13.808,05", "13808.05"},
        {{235700000, 0}, 2, "235.700.000,00", "235700000.00"},
        {{235700000000000, -6}, 6, "235.700.000,000000", "235700000.000000"},
        {{999999, -3}, 2, "1.000,00", "1000.00"}, // rounding carries into the thousands
        {{5000, -6}, 2, "0,01", "0.01"},          // halves away from zero
        {{-5000, -6}, 2, "-0,01", "-0.01"},
        {{-4999, -6}, 2, "0,00", "0.00"}, // no minus zero
        {{-1234567, -3}, 2, "-1.234,57", "-1234.57"},
        {{100, 0}, 0, "100", "100"},
        {{1000, 0}, 0, "1.000", "1000"},
        {{0, -6}, 2, "0,00", "0.00"},
        {{std::numeric_limits<std::int64_t>::min(), 0},
         0,
         "-9.223.372.036.854.775.808",
         "-9223372036854775808"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(numeroBrasileiro(c.valor, c.casas), c.brasileiro) << c.brasileiro;
        EXPECT_EQ(numeroComPonto(c.valor, c.casas), c.comPonto) << c.comPonto;
    }
}

TEST(Value, TodayIsTheWorkstationsDateNotUtcs)
{
    // A zone whose date differs from UTC's at this moment: fourteen hours ahead
    // in UTC's afternoon, twelve hours behind in its morning. Written with a
    // three-letter name, the one form both the C library here and Windows' take.
    const auto agora = std::chrono::system_clock::now();
    const auto diaUtc = floor<days>(agora);
    const auto horaUtc = floor<hours>(agora - diaUtc).count();
    const bool adiante = horaUtc >= 12;
    const char* const zona = adiante ? "ZZA-14" : "ZZB12";

    const char* const antes = std::getenv("TZ");
    const std::string zonaAnterior = antes ? antes : "";
    definirFusoHorario(zona);
    const Date hoje = hojeLocal();
    definirFusoHorario(zonaAnterior);

    const auto esperado = floor<days>(agora + hours(adiante ? 14 : -12));
    EXPECT_EQ(hoje, Date{esperado}) << zona;
    EXPECT_NE(hoje, Date{diaUtc});
}
