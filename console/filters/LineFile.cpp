#include "console/filters/LineFile.h"

#include "console/filters/TextCipher.h"

namespace filters {

std::vector<std::string> SplitLines(std::string_view content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] != '\r' && content[i] != '\n') continue;
    lines.emplace_back(content.substr(start, i - start));
    if (content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < content.size()) lines.emplace_back(content.substr(start));
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  return content;
}

namespace {

std::vector<std::string> Decipher(const std::vector<std::string>& enciphered, bool skipEmpty) {
  cipher::CipherState state;
  state.SetSeed(cipher::CipherKey);
  std::vector<std::string> plain;
  plain.reserve(enciphered.size());
  for (const std::string& line : enciphered)
    if (!skipEmpty || !line.empty()) plain.push_back(state.Decrypt(line));
  return plain;
}

}  // namespace

std::vector<std::string> DecipherLines(const std::vector<std::string>& enciphered) {
  return Decipher(enciphered, false);
}

std::vector<std::string> DecipherNonEmptyLines(const std::vector<std::string>& enciphered) {
  return Decipher(enciphered, true);
}

std::vector<std::string> EncipherLines(const std::vector<std::string>& plain) {
  cipher::CipherState state;
  state.SetSeed(cipher::CipherKey);
  std::vector<std::string> enciphered;
  enciphered.reserve(plain.size());
  for (const std::string& line : plain) enciphered.push_back(state.Encrypt(line));
  return enciphered;
}

}  // namespace filters
