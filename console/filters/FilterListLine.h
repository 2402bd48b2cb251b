#pragma once
// One line of the filter definition file, "flag|source|title|local name|port|URL", and the
// field reader every writer of filter data uses. Portable.
#include <string>
#include <string_view>

namespace filters {

// Returns the field that starts at the 1-based `position` and moves `position` behind the
// delimiter; after the last field `position` is 0, so every later field reads empty.
std::string NextField(std::string_view text, char delimiter, int& position);

// The text as a whole decimal integer; `fallback` when it is not one or does not fit.
int IntegerOr(std::string_view text, int fallback);

struct FilterListLine {
  int flag = 0;  // 1: in use; greater than 0: shown ticked
  std::string source, title, localName, port, url;

  bool InUse() const { return flag == 1; }
  bool Ticked() const { return flag > 0; }
  // The row of the filter list page: source + " - " + title.
  std::string RowText() const { return source + " - " + title; }
  // Field 5 as a TCP port; 80 when it is not one.
  int PortOr80() const;
};

FilterListLine ParseFilterListLine(std::string_view plain);

// A local name from the server may only name a file inside the filter folder.
bool IsSafeLocalName(std::string_view name);

// The line with its first character, the flag, replaced by "1" or "0"; cut at 512 characters.
std::string WithFlag(std::string_view plain, bool ticked);

}  // namespace filters
