#include "recorder/device/FindDriver.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace device {

namespace {

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EndsDriverName(char c) { return IsBlank(c) || c == '(' || c == ':' || c == '\r' || c == '\n'; }

}  // namespace

bool MatchDriverLine(std::string_view line, std::string_view upperProduct, std::string& driverName) {
  // An empty product would occur in every line and pick a driver for an unknown drive.
  if (upperProduct.empty() || line.empty() || line.front() == ';') return false;
  const std::string upperLine = UpperCase(line);
  if (upperLine.find(upperProduct) == std::string::npos) return false;
  size_t start = 0;
  while (start < upperLine.size() && IsBlank(upperLine[start])) ++start;
  size_t end = start;
  while (end < upperLine.size() && !EndsDriverName(upperLine[end])) ++end;
  driverName = upperLine.substr(start, end - start);
  return true;
}

int FindDriver(const char*, const char* product, std::string& driverName, const char* listFile) {
  driverName.clear();
  std::ifstream list(listFile);
  if (!list) return 0;
  const std::string upperProduct = UpperCase(product);
  // Lines are read whole, so a long line is never split into pieces that match on their own.
  std::string line;
  while (std::getline(list, line)) {
    if (MatchDriverLine(line, upperProduct, driverName)) return 1;
  }
  driverName.clear();
  return 0;
}

}  // namespace device
