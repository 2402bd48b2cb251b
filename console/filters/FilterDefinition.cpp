#include "console/filters/FilterDefinition.h"

#include "console/filters/LineFile.h"

namespace filters {

std::vector<FilterListLine> ReadFilterDefinition(std::string_view content) {
  std::vector<FilterListLine> lines;
  for (const std::string& plain : DecipherLines(SplitLines(content)))
    lines.push_back(ParseFilterListLine(plain));
  return lines;
}

std::vector<FilterRow> FilterRows(std::string_view content) {
  std::vector<FilterRow> rows;
  for (const FilterListLine& line : ReadFilterDefinition(content)) rows.push_back({line.RowText(), line.Ticked()});
  return rows;
}

std::string RewriteFlag(std::string_view content, std::size_t row, bool ticked) {
  std::vector<std::string> plain = DecipherLines(SplitLines(content));
  if (row >= plain.size()) return std::string(content);
  plain[row] = WithFlag(plain[row], ticked);
  return JoinLines(EncipherLines(plain));
}

}  // namespace filters
