// The interface texts of tunepress, looked up by number.
#pragma once

#include <string>

namespace app {

// The text of entry `number`; empty for a number without an entry.
const char* GetAppText(int number);

std::string FormatText(const char* format, ...);

// Entry `number` used as a printf format with `args`.
template <typename... Args>
std::string FormatAppText(int number, Args... args) {
  return FormatText(GetAppText(number), args...);
}

}  // namespace app
