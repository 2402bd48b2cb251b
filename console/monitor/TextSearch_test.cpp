#include "console/monitor/TextSearch.h"

#include <gtest/gtest.h>

#include "console/monitor/SnoopWords.h"
#include "console/monitor/WordMatcher.h"

namespace snoop {
namespace {

TEST(TextSearch, CaseRuleWildcardAndPositions) {
  const struct {
    const char* pattern;
    const char* text;
    std::size_t position;
  } cases[] = {
      {"drugs", "Sex and drugs\r\n", 9},
      {" sex ", "Sex and drugs\r\n", 0},  // the blanks belong to the entry
      {"drugs", "SAY NO TO DRUGS", 11},
      {"DRUGS", "say no to drugs", 11},  // the rule works both ways for letters
      {"nude", "NuDe", 1},
      {"n?de", "the node", 5},
      {"n??e", "nude", 1},
      {"?", "", 0},
      {"?", "x", 1},
      {"a?", "a", 0},  // "?" needs a character to match
      {"", "anything", 0},
      {"over 18", "over 18", 1},
      {"over 18", "over\t18", 0},
      {"abc", "ab", 0},
      {"aab", "aaab", 2},
      // Characters between "Z" (90) and "a" (97): a text "`" (96) also matches a pattern "@"
      // (64); "[" .. "_" (91..95) would need a pattern character above "z" and match only themselves.
      {"@", "`", 1},
      {"`", "@", 0},  // "@" is below "A", so it matches only itself
      {"{", "[", 0},
      {"|", "\\", 0},
      {"}", "]", 0},
      {"~", "^", 0},
      {"\x7f", "_", 0},
      {"[", "{", 0},
      {"_", "_", 1},
      {"a", "A", 1},
      {"Z", "z", 1},
      {"z", "Z", 1},
      {"1", "\x11", 0},     // digits are outside the rule: "1" ^ 0x20 is a control character
      {"\xc4", "\xe4", 0},  // so are letters beyond ASCII
  };
  for (const auto& c : cases)
    EXPECT_EQ(TextSearch(c.pattern, c.text), c.position) << '"' << c.pattern << "\" in \"" << c.text << '"';
}

TEST(TextSearch, FirstWordOfTheListDecides) {
  const WordMatcher words(SnoopWordList());
  const struct {
    const char* text;
    const char* firstWord;  // nullptr: no word found
  } cases[] = {
      {"Sex and drugs\r\n", "drugs"},
      {"DRUGS", "drugs"},
      {"drugs, then sex", "drugs"},
      {"drugs, then sex now", " sex "},  // " sex " comes first in the list
      {"a shotgun and a nude", "nude"},
      {"Essex, Sussex and Wessex", nullptr},
      {"nazi", "nazi"},
      {"over 21 or over 18", "over 18"},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto found = words.FirstWord(c.text);
    if (!c.firstWord) {
      EXPECT_FALSE(found) << c.text;
      continue;
    }
    ASSERT_TRUE(found) << c.text;
    EXPECT_EQ(SnoopWordList()[*found], c.firstWord) << c.text;
  }
}

}  // namespace
}  // namespace snoop
