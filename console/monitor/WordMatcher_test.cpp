#include "console/monitor/WordMatcher.h"

#include <gtest/gtest.h>

#include <random>

#include "console/monitor/FileText.h"
#include "console/monitor/SnoopWords.h"
#include "console/monitor/TextSearch.h"

namespace snoop {
namespace {

std::vector<std::size_t> SearchedOneByOne(const std::vector<std::string>& words, std::string_view text) {
  std::vector<std::size_t> found;
  for (std::size_t w = 0; w < words.size(); ++w)
    if (TextSearch(words[w], text)) found.push_back(w);
  return found;
}

// Texts made of pieces of the words, their case flips, and bytes the case rule treats oddly.
std::string RandomText(std::mt19937& random, const std::vector<std::string>& words) {
  static const std::string odd = " \r\n\t@[\\]^_`{|}~\x7f\xc4\xe4?";
  std::string text;
  const int pieces = random() % 12;
  for (int p = 0; p < pieces; ++p) {
    const std::string& word = words[random() % words.size()];
    const std::size_t from = random() % (word.size() + 1);
    std::string piece = word.substr(from, random() % (word.size() - from + 1));
    for (char& c : piece)
      if (random() % 3 == 0) c ^= 0x20;
    text += piece;
    text += odd[random() % odd.size()];
  }
  return text;
}

TEST(WordMatcher, SameAnswersAsTheWordByWordSearch) {
  std::mt19937 random(7);
  const std::vector<std::vector<std::string>> lists = {
      SnoopWordList(),
      {"<title>", "</title>"},
      {"he", "she", "his", "hers"},
      {"a?c", "?b", "abc", "c?"},
      {"@", "`", "[", "{", "_"},
      {"x\r\ny", "b\nc", "?\r"},
      {"", "a", ""},
  };
  for (const auto& list : lists) {
    const WordMatcher matcher(list);
    EXPECT_TRUE(matcher.UsesAutomaton());
    for (int i = 0; i < 3000; ++i) {
      const std::string text = RandomText(random, list);
      const auto expected = SearchedOneByOne(list, text);
      EXPECT_EQ(matcher.FoundWords(text), expected) << text;
      const auto first = matcher.FirstWord(text);
      EXPECT_EQ(first.has_value(), !expected.empty()) << text;
      if (first && !expected.empty()) {
        EXPECT_EQ(*first, expected.front()) << text;
      }
      // A file's bytes are read as its lines joined with CR LF.
      EXPECT_EQ(matcher.FoundWordsInFile(text), SearchedOneByOne(list, JoinLines(text))) << text;
    }
  }
}

TEST(WordMatcher, LongTextsFindWordsAcrossEveryPartOfTheText) {
  // A long text is searched in parts side by side; a word may lie across any boundary.
  const std::vector<std::string>& list = SnoopWordList();
  const WordMatcher matcher(list);
  const std::string filler(40000, 'x');
  EXPECT_FALSE(matcher.FirstWord(filler));
  for (std::size_t boundary : {10000u, 20000u, 30000u, 40000u}) {
    for (std::size_t word :
         {std::size_t{11}, std::size_t{12}, std::size_t{1}}) {  // sextracker, nude, over 18
      for (std::size_t at = boundary - 12; at <= boundary && at + list[word].size() <= filler.size(); ++at) {
        std::string text = filler;
        text.replace(at, list[word].size(), list[word]);
        ASSERT_EQ(matcher.FoundWords(text), std::vector<std::size_t>{word}) << list[word] << " at " << at;
      }
    }
  }
}

TEST(WordMatcher, ListTooLargeForAnAutomatonIsSearchedWordByWord) {
  // Words full of "?" make the automaton's states explode; the answers must not change.
  std::vector<std::string> list;
  for (int w = 0; w < 12; ++w) {
    std::string word(10 + w, '?');
    list.push_back("a" + word.append("b").append(std::to_string(w)));
  }
  const WordMatcher matcher(list);
  EXPECT_FALSE(matcher.UsesAutomaton());
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) {
    std::string text;
    for (int c = 0; c < 60; ++c) text += "ab0123456789"[random() % 12];
    EXPECT_EQ(matcher.FoundWords(text), SearchedOneByOne(list, text)) << text;
  }
}

TEST(WordMatcher, LineBreaksAreReadAsCrLf) {
  const WordMatcher matcher({"a\r\nb", "c??d"});
  EXPECT_EQ(matcher.FoundWordsInFile("a\nb"), std::vector<std::size_t>{0});
  EXPECT_EQ(matcher.FoundWordsInFile("a\rb"), std::vector<std::size_t>{0});
  EXPECT_EQ(matcher.FoundWordsInFile("c\nd"), std::vector<std::size_t>{1});
  EXPECT_EQ(matcher.FoundWordsInFile("c\r\nd"), std::vector<std::size_t>{1});
  EXPECT_TRUE(matcher.FoundWordsInFile("c\n\nd").empty());  // two lines: four characters
  EXPECT_EQ(matcher.FoundWordsInFile("a"), std::vector<std::size_t>{});
  EXPECT_EQ(JoinLines("x\n\ry"), "x\r\n\r\ny\r\n");
  EXPECT_EQ(JoinLines(""), "");
  EXPECT_EQ(JoinLines("\r\n"), "\r\n");
}

}  // namespace
}  // namespace snoop
