#pragma once

// Dates and times of day as the database holds them, their text (dd/mm/yy) and
// the workstation's clock.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zandoval {

struct TimeOfDay
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int fractions = 0; // ten-thousandths of a second

    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

using Date = std::chrono::year_month_day;

struct Timestamp
{
    Date date;
    TimeOfDay time;

    friend bool operator==(const Timestamp&, const Timestamp&) = default;
};

std::string formatarData(const Date& d);      // dd/mm/yy
std::string formatarDataLonga(const Date& d); // dd/mm/yyyy
// Reads a date as people type it: day, month and year apart by "/", with or
// without leading zeros and blanks around them (1/3/08, 01/03/2008, 1/3/8), or
// six or eight digits alone (010308, 01032008).
// A year of one or two digits is taken as 20yy when it is below 50 and 19yy
// otherwise, as the suite's date fields do. A four-digit year outside
// kPrimeiroAnoLido..kUltimoAnoLido is not a date; nor is one of three digits.
constexpr int kPrimeiroAnoLido = 1900;
constexpr int kUltimoAnoLido = 2099;
std::optional<Date> lerData(std::string_view texto);
// Whether a date's year reads back from its two digits (1950 to 2049).
bool anoDeDoisDigitos(const Date& d);
// Whether a date was typed with its year's four digits (lerData's text).
bool anoDigitadoPorExtenso(std::string_view texto);
// Today's date where the workstation is (its time zone), not UTC's.
Date hojeLocal();
// The date and time of day there, to the second.
Timestamp agoraLocal();

} // namespace zandoval
