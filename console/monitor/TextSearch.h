#pragma once
// The snooper's text search: the first place where a pattern occurs in a text. Letter case is
// ignored in one particular way that the word list and the title tags rely on: a text character
// from "A" (65) to "z" (122) also matches the pattern character that differs from it only in
// bit 0x20, when that pattern character is at most "z". So "`" (96) in a text matches "@" in a
// pattern, but "[" (91) never matches "{". A "?" in the pattern matches any one character.
#include <cstddef>
#include <string_view>

namespace snoop {

constexpr bool CharMatches(unsigned char pattern, unsigned char text) {
  if (pattern == '?' || pattern == text) return true;
  return text >= 'A' && text <= 'z' && pattern <= 'z' && (text ^ 0x20) == pattern;
}

// 1-based position of the first occurrence, 0 when there is none (an empty pattern never occurs).
std::size_t TextSearch(std::string_view pattern, std::string_view text);

}  // namespace snoop
