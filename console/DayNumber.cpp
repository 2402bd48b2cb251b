#include "console/DayNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace daynumber {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr long kEpochOffset = 25569;  // 1970-01-01 as a day number
constexpr double kMsPerDay = 86400000.0;
// 1 January 0001 and the day after 31 December 9999: a stored number outside would overflow
// the calendar arithmetic, so it is no date.
constexpr double kFirstDay = -693593.0;
constexpr double kEndDay = 2958466.0;

}  // namespace

double FromCivil(const CivilTime& t) {
  const long days =
      DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) + kEpochOffset;
  const double ms = ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + t.millisecond;
  // Before the epoch the fraction still counts forwards into the day, as the day number is
  // the integer part with the time as its absolute fraction.
  return days >= 0 ? days + ms / kMsPerDay : days - ms / kMsPerDay;
}

CivilTime ToCivil(double dayNumber) {
  const double whole = std::trunc(dayNumber);
  long ms = std::lround(std::fabs(dayNumber - whole) * kMsPerDay);
  long days = static_cast<long>(whole);
  if (ms >= static_cast<long>(kMsPerDay)) {  // rounding reached midnight
    ms -= static_cast<long>(kMsPerDay);
    days += dayNumber >= 0 ? 1 : -1;
  }
  CivilTime t;
  CivilFromDays(days - kEpochOffset, t.year, t.month, t.day);
  t.hour = static_cast<int>(ms / 3600000);
  t.minute = static_cast<int>(ms / 60000 % 60);
  t.second = static_cast<int>(ms / 1000 % 60);
  t.millisecond = static_cast<int>(ms % 1000);
  return t;
}

std::string Format(double dayNumber, char decimalSeparator) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", dayNumber);
  std::string text = buffer;
  for (char& c : text)
    if (c == '.') c = decimalSeparator;
  return text;
}

std::optional<double> Parse(std::string_view text, char decimalSeparator) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::string plain;
  bool seenSeparator = false, seenDigit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      seenDigit = true;
      plain.push_back(c);
    } else if (c == decimalSeparator && !seenSeparator) {
      seenSeparator = true;
      plain.push_back('.');
    } else if ((c == '-' || c == '+') && i == 0) {
      plain.push_back(c);
    } else {
      return std::nullopt;
    }
  }
  if (!seenDigit) return std::nullopt;
  const double value = std::strtod(plain.c_str(), nullptr);
  if (!(value >= kFirstDay && value < kEndDay)) return std::nullopt;
  return value;
}

}  // namespace daynumber
