#include "console/monitor/TextSearch.h"

namespace snoop {

std::size_t TextSearch(std::string_view pattern, std::string_view text) {
  if (pattern.empty() || pattern.size() > text.size()) return 0;
  for (std::size_t start = 0; start + pattern.size() <= text.size(); ++start) {
    std::size_t i = 0;
    while (i < pattern.size() && CharMatches(pattern[i], text[start + i])) ++i;
    if (i == pattern.size()) return start + 1;
  }
  return 0;
}

}  // namespace snoop
