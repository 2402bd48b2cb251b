#include "console/filters/FilterListLine.h"

#include <gtest/gtest.h>

namespace filters {
namespace {

TEST(NextField, WalksTheFieldsAndEndsAtZero) {
  const struct {
    const char* text;
    int start;
    const char* field;
    int after;
  } cases[] = {
      {"a|bc|d", 1, "a", 3}, {"a|bc|d", 3, "bc", 6}, {"a|bc|d", 6, "d", 0}, {"a||d", 3, "", 4},
      {"abc", 1, "abc", 0},  {"abc|", 5, "", 0},     {"abc", 0, "", 0},     {"abc", -3, "", 0},
      {"abc", 4, "", 0},     {"", 1, "", 0},
  };
  for (const auto& c : cases) {
    int position = c.start;
    EXPECT_EQ(NextField(c.text, '|', position), c.field) << c.text << " at " << c.start;
    EXPECT_EQ(position, c.after) << c.text << " at " << c.start;
  }
}

TEST(FilterListLine, FieldsFlagsAndMissingParts) {
  const struct {
    const char* plain;
    int flag;
    bool inUse, ticked;
    const char* row;
    const char* url;
  } cases[] = {
      {"1|Vendor|Main list|main.flt|8080|http://h/main.flt", 1, true, true, "Vendor - Main list",
       "http://h/main.flt"},
      {"0|Vendor|Off|off.flt|80|http://h/off.flt", 0, false, false, "Vendor - Off", "http://h/off.flt"},
      {"2|Vendor|Shown|x.flt|80|http://h/x", 2, false, true, "Vendor - Shown", "http://h/x"},
      {"yes|Vendor|Text flag", 0, false, false, "Vendor - Text flag", ""},
      {"1|Only source", 1, true, true, "Only source - ", ""},
      {"1", 1, true, true, " - ", ""},
      {"", 0, false, false, " - ", ""},
      {"-4|a|b", -4, false, false, "a - b", ""},
  };
  for (const auto& c : cases) {
    const FilterListLine line = ParseFilterListLine(c.plain);
    EXPECT_EQ(line.flag, c.flag) << c.plain;
    EXPECT_EQ(line.InUse(), c.inUse) << c.plain;
    EXPECT_EQ(line.Ticked(), c.ticked) << c.plain;
    EXPECT_EQ(line.RowText(), c.row) << c.plain;
    EXPECT_EQ(line.url, c.url) << c.plain;
  }
}

TEST(FilterListLine, PortFromFieldFiveElse80) {
  for (const auto& [port, expected] :
       std::initializer_list<std::pair<const char*, int>>{{"8080", 8080}, {"", 80}, {"web", 80}, {"0", 80}, {"70000", 80}, {"81x", 80}})
    EXPECT_EQ(ParseFilterListLine(std::string("1|s|t|f|") + port + "|http://h/").PortOr80(), expected) << port;
}

TEST(FilterListLine, LocalNamesThatLeaveTheFilterFolderAreRefused) {
  for (const char* name : {"", "..\\win.ini", "sub\\a.flt", "a/b", "C:evil", "\\\\server\\x", "..", "a..b"})
    EXPECT_FALSE(IsSafeLocalName(name)) << name;
  for (const char* name : {"main.flt", "a.b.c", "X"}) EXPECT_TRUE(IsSafeLocalName(name)) << name;
}

TEST(FilterListLine, FlagRewriteReplacesOnlyTheFirstCharacter) {
  EXPECT_EQ(WithFlag("1|a|b", false), "0|a|b");
  EXPECT_EQ(WithFlag("0|a|b", true), "1|a|b");
  EXPECT_EQ(WithFlag("12|a", false), "02|a");  // a longer flag keeps its tail
  EXPECT_EQ(WithFlag("", true), "1");
  EXPECT_EQ(WithFlag(std::string(600, 'x'), true).size(), 512u);
}

}  // namespace
}  // namespace filters
