// Any WININIT.INI text: adding lines keeps every earlier line in its order, and adding the same
// lines a second time changes nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/WininitFile.h"

namespace {

// Lines of the kind the uninstall writes: one line each, never a section header.
std::vector<std::string> TakeLines(std::string text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size() && lines.size() < 8) {
    const std::size_t end = std::min(text.find('|', start), text.size());
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.find_first_of("\r\n[]") != std::string::npos) continue;
    lines.push_back("NUL=" + line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\x01');
  const std::string existing = input.substr(0, split);
  const std::vector<std::string> lines =
      split == std::string::npos ? std::vector<std::string>{} : TakeLines(input.substr(split + 1));
  const std::string once = wininit::AddRenameLines(existing, lines);
  if (wininit::AddRenameLines(once, lines) != once) std::abort();
  // Every earlier line is still there, in its order.
  std::size_t from = 0, at = 0;
  while (from < existing.size()) {
    std::size_t end = std::min(existing.find('\n', from), existing.size());
    std::string line = existing.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = once.find(line + "\r\n", at);
    if (at == std::string::npos) std::abort();
    at += line.size() + 2;
    from = end + 1;
  }
  return 0;
}
