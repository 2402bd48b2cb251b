#pragma once
// What the snooper looks for: the word list (blanks inside an entry belong to it) and the three
// kinds of search offered in its "Search for" box.
#include <array>
#include <string>
#include <vector>

namespace snoop {

// Searched in this order; the first word found decides.
const std::vector<std::string>& SnoopWordList();

enum class SearchKind { WebPages = 0, GifFiles = 1, JpgFiles = 2 };

struct SearchKindInfo {
  SearchKind kind;
  const char* text;  // as listed in the box
  const char* mask;  // which file names are looked at
};

const std::array<SearchKindInfo, 3>& SearchKinds();
const SearchKindInfo& KindInfo(SearchKind kind);

}  // namespace snoop
