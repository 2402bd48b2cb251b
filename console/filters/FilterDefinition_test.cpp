#include "console/filters/FilterDefinition.h"

#include <gtest/gtest.h>

#include "console/filters/LineFile.h"
#include "console/filters/TextCipher.h"

namespace filters {
namespace {

std::string Enciphered(const std::vector<std::string>& plain) { return JoinLines(EncipherLines(plain)); }

TEST(LineFile, SplitsAtEveryKindOfBreak) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(SplitLines("").empty());
}

TEST(LineFile, TheCipherStateRunsAcrossLinesFromTheKey) {
  const std::vector<std::string> plain = {"first", "", "first", "tab\there"};
  const std::vector<std::string> stored = EncipherLines(plain);
  EXPECT_NE(stored[0], stored[2]);  // the same text later in the file enciphers differently
  EXPECT_TRUE(stored[1].empty());
  EXPECT_EQ(DecipherLines(stored), plain);
  cipher::CipherState alone;
  EXPECT_EQ(alone.Encrypt("first"), stored[0]);
}

TEST(FilterDefinition, RowsShowSourceTitleAndTick) {
  const std::string file = Enciphered({"1|Vendor|Main|m.flt|80|http://h/m", "2|Other|Two", "0|Off|Three",
                                       "", "no bar"});
  const std::vector<FilterRow> rows = FilterRows(file);
  ASSERT_EQ(rows.size(), 5u);
  const FilterRow expected[] = {{"Vendor - Main", true}, {"Other - Two", true}, {"Off - Three", false},
                                {" - ", false}, {" - ", false}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].text, expected[i].text) << i;
    EXPECT_EQ(rows[i].ticked, expected[i].ticked) << i;
  }
  EXPECT_TRUE(FilterRows("").empty());
}

TEST(FilterDefinition, FlagRewriteReenciphersTheWholeFile) {
  const std::vector<std::string> plain = {"1|A|a|a.flt|80|http://h/a", "0|B|b|b.flt|80|http://h/b",
                                          "1|C|c|c.flt|80|http://h/c"};
  const std::string before = Enciphered(plain);
  const std::string after = RewriteFlag(before, 1, true);
  std::vector<std::string> expected = plain;
  expected[1][0] = '1';
  EXPECT_EQ(after, Enciphered(expected));
  EXPECT_EQ(DecipherLines(SplitLines(after)), expected);
  // Lines before the change keep their stored form.
  EXPECT_EQ(SplitLines(after)[0], SplitLines(before)[0]);
  EXPECT_EQ(RewriteFlag(after, 1, false), before);
  EXPECT_EQ(RewriteFlag(before, 7, true), before);
}

}  // namespace
}  // namespace filters
