#include "console/monitor/SnoopTexts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace snoop {
namespace {

TEST(SnoopTexts, DateAndSortKey) {
  const struct {
    FileStamp stamp;
    const char* date;
    const char* key;
  } cases[] = {
      {{2026, 1, 2, 13, 15}, "Fri - Jan 2, 2026 01:15 pm", "2026/01/02 - 01:15 pm"},
      {{2026, 1, 2, 11, 40}, "Fri - Jan 2, 2026 11:40 am", "2026/01/02 - 11:40 am"},
      {{1999, 12, 31, 0, 5}, "Fri - Dec 31, 1999 12:05 am", "1999/12/31 - 12:05 am"},
      {{2000, 2, 29, 12, 0}, "Tue - Feb 29, 2000 12:00 pm", "2000/02/29 - 12:00 pm"},
      {{1980, 1, 1, 23, 59}, "Tue - Jan 1, 1980 11:59 pm", "1980/01/01 - 11:59 pm"},
      {{2026, 12, 13, 4, 11}, "Sun - Dec 13, 2026 04:11 am", "2026/12/13 - 04:11 am"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateText(c.stamp), c.date);
    EXPECT_EQ(DateSortKey(c.stamp), c.key);
  }
  // Within one day the sort key puts 01:15 pm before 11:40 am: the text decides, not the clock.
  EXPECT_LT(DateSortKey({2026, 1, 2, 13, 15}), DateSortKey({2026, 1, 2, 11, 40}));
}

TEST(SnoopTexts, StatusAndWordsFound) {
  EXPECT_EQ(FoundText(0), "Found 0 suspect files.");
  EXPECT_EQ(FoundText(12), "Found 12 suspect files.");
  EXPECT_EQ(SearchingText("C:\\WINDOWS\\"), "Searching: C:\\WINDOWS\\");
  EXPECT_EQ(WordsFoundText({" sex ", "drugs", "nude"}, {0, 2}), " sex  nude ");
  EXPECT_EQ(WordsFoundText({"drugs"}, {}), "");
}

TEST(SnoopTexts, ResultsBands) {
  const std::string none =
      "Actually this is not normal. Someone may be routinely deleting your temporary Internet files.";
  const std::string average =
      "This is an average number of files to find on a scan. Anyone that uses the Internet with any "
      "frequency "
      "will usually encounter sites that contain some of the words this program scans for.";
  const std::string notAverage =
      "This is not an average number of files to find on a scan. You can be relatively certain that someone "
      "is "
      "intentionally accessing objectionable material on this computer. You may want to consider installing "
      "a "
      "filtering program.";
  const std::string high =
      "This is a high number of files to find on a scan. You can be absolutely certain that someone is "
      "intentionally accessing objectionable material on this computer. You may want to consider installing "
      "a "
      "filtering program.";
  const std::string view =
      "You are encouraged to view these files to see if there is any objectionable material.";
  const struct {
    std::size_t rows;
    std::vector<std::string> head;
  } cases[] = {
      {0, {"Your scan returned no suspect files.", " ", none, " "}},
      {1, {"Your scan returned 1 suspect files.", " ", average, " ", view, " "}},
      {10, {"Your scan returned 10 suspect files.", " ", average, " ", view, " "}},
      {11, {"Your scan returned 11 suspect files.", " ", notAverage, " ", view, " "}},
      {98, {"Your scan returned 98 suspect files.", " ", notAverage, " ", view, " "}},
      {99, {"Your scan returned 99 suspect files.", " ", notAverage, " ", view, " "}},
      {100, {"Your scan returned 100 suspect files.", " ", high, " "}},
      {5000, {"Your scan returned 5000 suspect files.", " ", high, " "}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> expected = c.head;
    expected.push_back(
        "It is important to remember that this program scans for a relatively small list of 50 words or "
        "less. It "
        "is intended to merely be an advisory guide to give you some idea as to what may have been recently "
        "accessed. Our Hearthguard product scans for thousands of words, phrases and web sites and stops "
        "them from "
        "being viewed. Additionally, the results of this scan can easily be manipulated by a knowledgeable "
        "user. "
        "It would not be wise to rely solely on this program to protect your family from objectionable "
        "material.");
    expected.push_back(" ");
    expected.push_back(
        "If you have any concerns at all about what your family has access to, you should consider "
        "installing a "
        "filtering product such as Hearthguard.");
    EXPECT_EQ(ResultsLines(c.rows), expected) << c.rows;
  }
}

}  // namespace
}  // namespace snoop
