#include "console/monitor/SnoopWords.h"

namespace snoop {

const std::vector<std::string>& SnoopWordList() {
  static const std::vector<std::string> words = {
      " sex ",       "over 18",   "least 18",   "over 21",     "adults only", " xxx ",  "bomb ",
      "drugs",       "explosive", "grenade",    "sexhound",    "sextracker",  "nude",   "nudity",
      "pussy",       "naked",     "trenchcoat", "trench coat", "mafia",       "hitler", "nigger",
      "white power", " guns ",    "shotgun",    "erotic",      "fuck",        "cunt",   "cumming",
      "masterbate",  "suck ",     "nazi",       "panty",       "lingerie",    "upskirt"};
  return words;
}

const std::array<SearchKindInfo, 3>& SearchKinds() {
  static const std::array<SearchKindInfo, 3> kinds = {{
      {SearchKind::WebPages, "Web pages", "*.htm*"},
      {SearchKind::GifFiles, "GIF Files", "*.gif"},
      {SearchKind::JpgFiles, "JPG Files", "*.jpg"},
  }};
  return kinds;
}

const SearchKindInfo& KindInfo(SearchKind kind) { return SearchKinds()[static_cast<int>(kind)]; }

}  // namespace snoop
