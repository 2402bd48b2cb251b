#include "console/DayNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace daynumber {
namespace {

TEST(DayNumber, CivilDatesAndBack) {
  const struct {
    CivilTime t;
    double days;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
      {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {{2000, 1, 1, 12, 0, 0, 0}, 36526.5},
      {{2000, 2, 29, 6, 0, 0, 0}, 36585.25},
      {{2024, 12, 31, 23, 59, 59, 0}, 45657 + 86399.0 / 86400.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(FromCivil(c.t), c.days) << c.t.year << "-" << c.t.month << "-" << c.t.day;
    const CivilTime back = ToCivil(c.days);
    EXPECT_EQ(back.year, c.t.year);
    EXPECT_EQ(back.month, c.t.month);
    EXPECT_EQ(back.day, c.t.day);
    EXPECT_EQ(back.hour, c.t.hour);
    EXPECT_EQ(back.minute, c.t.minute);
    EXPECT_EQ(back.second, c.t.second);
  }
}

TEST(DayNumber, TextUsesTheUsersSeparatorBothWays) {
  EXPECT_EQ(Format(36526.5, ','), "36526,5");
  EXPECT_EQ(Format(36526.0, '.'), "36526");
  const double t = FromCivil({2023, 6, 15, 13, 45, 30, 0});
  EXPECT_NEAR(*Parse(Format(t, ','), ','), t, 1e-9);  // one second is 1.2e-5 of a day
  EXPECT_EQ(Parse(" 36526,5 ", ','), 36526.5);
}

TEST(DayNumber, TextThatIsNotANumberIsRefused) {
  for (const char* text : {"", " ", "abc", "36526.5x", "1.2.3", "-", ","})
    EXPECT_FALSE(Parse(text, '.').has_value()) << text;
  EXPECT_FALSE(Parse("36526.5", ',').has_value());  // written with another separator
}

TEST(DayNumber, StoredNumbersOutsideTheCalendarAreNoDate) {
  const std::string digits400(400, '9');
  for (const std::string& text : {digits400, std::string("2958466"), std::string("-693594"),
                                  std::string("99999999999999999999")})
    EXPECT_FALSE(Parse(text, '.').has_value()) << text.substr(0, 24);
  EXPECT_EQ(ToCivil(*Parse("2958465.5", '.')).year, 9999);
  EXPECT_EQ(ToCivil(*Parse("-693593", '.')).year, 1);
}

}  // namespace
}  // namespace daynumber
