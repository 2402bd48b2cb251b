// A word list and a text from the fuzzer: the one-pass matcher must give the same answers as
// the plain search run word by word, on the text itself and on a file's bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/monitor/FileText.h"
#include "console/monitor/TextSearch.h"
#include "console/monitor/WordMatcher.h"

namespace {

std::vector<std::size_t> SearchedOneByOne(const std::vector<std::string>& words, std::string_view text) {
  std::vector<std::size_t> found;
  for (std::size_t w = 0; w < words.size(); ++w)
    if (snoop::TextSearch(words[w], text)) found.push_back(w);
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<std::string> words(input.ConsumeIntegralInRange<int>(1, 8));
  for (std::string& word : words) word = input.ConsumeRandomLengthString(12);
  // Repeating the text makes long ones out of short inputs: beyond a few kilobytes a text is
  // searched in parts side by side.
  const int repeat = input.ConsumeIntegralInRange<int>(1, 200);
  const std::string piece = input.ConsumeRemainingBytesAsString();
  std::string text;
  for (int r = 0; r < repeat; ++r) text += piece;

  const snoop::WordMatcher matcher(words);
  const std::vector<std::size_t> expected = SearchedOneByOne(words, text);
  if (matcher.FoundWords(text) != expected) std::abort();
  const auto first = matcher.FirstWord(text);
  if (first.has_value() != !expected.empty() || (first && *first != expected.front())) std::abort();
  if (matcher.FoundWordsInFile(text) != SearchedOneByOne(words, snoop::JoinLines(text))) std::abort();
  return 0;
}
