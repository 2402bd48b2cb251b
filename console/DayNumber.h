#pragma once
// Date-times as the console stores them: a day number counted from 30 December 1899, the
// fraction being the time of day, written as general floating-point text with the user's
// decimal separator. Portable; the Win32 edge supplies the clock and the separator.
#include <optional>
#include <string>
#include <string_view>

namespace daynumber {

struct CivilTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

double FromCivil(const CivilTime& t);
CivilTime ToCivil(double dayNumber);
// Up to 15 significant digits, no trailing zeros, no exponent for ordinary dates.
std::string Format(double dayNumber, char decimalSeparator);
// The whole text must be a number written with this separator; blanks around it are allowed.
// A number outside the years 1 to 9999 is no date.
std::optional<double> Parse(std::string_view text, char decimalSeparator);

}  // namespace daynumber
