#pragma once
// The filter definition file "wfileu.drv" as a whole: its lines deciphered, the rows of the
// filter list page, and the flag rewrite, which re-enciphers the whole file because the cipher
// state runs across lines. Portable: works on the file's bytes.
#include <string>
#include <string_view>
#include <vector>

#include "console/filters/FilterListLine.h"

namespace filters {

std::vector<FilterListLine> ReadFilterDefinition(std::string_view content);

struct FilterRow {
  std::string text;
  bool ticked = false;
};
// One row per stored line, so that row n stands for line n.
std::vector<FilterRow> FilterRows(std::string_view content);

// The file's bytes with the flag of line `row` set to "1" or "0"; every line re-enciphered in
// order from CipherKey. A row past the end leaves the content as it is.
std::string RewriteFlag(std::string_view content, std::size_t row, bool ticked);

}  // namespace filters
