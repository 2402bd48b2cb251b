#include "console/monitor/PageTitle.h"

#include "console/monitor/TextSearch.h"

namespace snoop {
namespace {

constexpr std::string_view kOpen = "<title>";
constexpr std::string_view kClose = "</title>";
constexpr char kNoTitle[] = "No title";

// Blanks here are every control character and the space, as in the title tags' surroundings.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string PageTitle(std::string_view text, TitleUse use) {
  const std::size_t open = TextSearch(kOpen, text);
  const std::size_t close = TextSearch(kClose, text);
  // Without an opening tag there is no title, whatever a stray closing tag says.
  if (open == 0 || close == 0) return kNoTitle;
  const std::size_t start = open - 1 + kOpen.size();
  const std::size_t end = close - 1;
  if (end <= start) return kNoTitle;
  const std::string_view title = TrimBlanks(text.substr(start, end - start));
  if (title.empty() && use == TitleUse::List) return kNoTitle;
  return std::string(title);
}

}  // namespace snoop
