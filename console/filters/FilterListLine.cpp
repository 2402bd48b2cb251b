#include "console/filters/FilterListLine.h"

#include <charconv>

namespace filters {

std::string NextField(std::string_view text, char delimiter, int& position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) {
    position = 0;
    return {};
  }
  const std::size_t start = static_cast<std::size_t>(position) - 1;
  const std::size_t found = text.find(delimiter, start);
  if (found == std::string_view::npos) {
    position = 0;
    return std::string(text.substr(start));
  }
  position = static_cast<int>(found) + 2;
  return std::string(text.substr(start, found - start));
}

int IntegerOr(std::string_view text, int fallback) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return fallback;
  return value;
}

int FilterListLine::PortOr80() const {
  const int value = IntegerOr(port, 0);
  return value >= 1 && value <= 65535 ? value : 80;
}

FilterListLine ParseFilterListLine(std::string_view plain) {
  FilterListLine line;
  int position = 1;
  line.flag = IntegerOr(NextField(plain, '|', position), 0);
  line.source = NextField(plain, '|', position);
  line.title = NextField(plain, '|', position);
  line.localName = NextField(plain, '|', position);
  line.port = NextField(plain, '|', position);
  line.url = NextField(plain, '|', position);
  return line;
}

bool IsSafeLocalName(std::string_view name) {
  if (name.empty() || name.find_first_of("\\/:") != std::string_view::npos) return false;
  return name.find("..") == std::string_view::npos;
}

std::string WithFlag(std::string_view plain, bool ticked) {
  std::string line = ticked ? "1" : "0";
  if (plain.size() > 1) line += plain.substr(1, 511);
  return line;
}

}  // namespace filters
