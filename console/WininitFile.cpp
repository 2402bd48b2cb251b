#include "console/WininitFile.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

namespace wininit {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string Trimmed(const std::string& s) {
  const auto blank = [](unsigned char c) { return c == ' ' || c == '\t'; };
  std::size_t first = 0, last = s.size();
  while (first < last && blank(static_cast<unsigned char>(s[first]))) ++first;
  while (last > first && blank(static_cast<unsigned char>(s[last - 1]))) --last;
  return s.substr(first, last - first);
}

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsSectionHeader(const std::string& line) {
  const std::string t = Trimmed(line);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

bool IsRenameHeader(const std::string& line) { return SameText(Trimmed(line), "[rename]"); }

}  // namespace

std::string AddRenameLines(const std::string& existing, const std::vector<std::string>& lines) {
  std::vector<std::string> file = SplitLines(existing);
  auto header = std::find_if(file.begin(), file.end(), IsRenameHeader);
  if (header == file.end()) {
    file.push_back("[rename]");
    header = file.end() - 1;
  }
  // The section runs to the next header; new lines go after its last non-blank line, so that a
  // blank line separating it from the next section stays where it is.
  const auto sectionEnd = std::find_if(header + 1, file.end(), IsSectionHeader);
  auto insertAt = sectionEnd;
  while (insertAt != header + 1 && Trimmed(*(insertAt - 1)).empty()) --insertAt;

  std::vector<std::string> added;
  for (const std::string& line : lines) {
    const auto same = [&](const std::string& held) { return SameText(Trimmed(held), Trimmed(line)); };
    if (std::any_of(header + 1, sectionEnd, same) || std::any_of(added.begin(), added.end(), same)) continue;
    added.push_back(line);
  }
  file.insert(insertAt, added.begin(), added.end());

  std::string text;
  for (const std::string& line : file) text += line + "\r\n";
  return text;
}

}  // namespace wininit
