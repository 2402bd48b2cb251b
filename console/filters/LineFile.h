#pragma once
// The line files of the filter data (the filter definition file and the custom lists): CR LF
// separated lines, each line enciphered with the text cipher whose state starts at CipherKey
// once per file and runs on across lines. Portable.
#include <string>
#include <string_view>
#include <vector>

namespace filters {

// Splits at CR LF, LF or CR; a break at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view content);
// Every line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// All lines in order from CipherKey, empty ones included (they stay empty).
std::vector<std::string> DecipherLines(const std::vector<std::string>& enciphered);
std::vector<std::string> EncipherLines(const std::vector<std::string>& plain);

// Custom lists skip empty stored lines on loading without moving the cipher state.
std::vector<std::string> DecipherNonEmptyLines(const std::vector<std::string>& enciphered);

}  // namespace filters
