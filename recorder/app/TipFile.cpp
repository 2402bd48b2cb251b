#include "recorder/app/TipFile.h"

namespace app {

namespace {

bool IsTip(const char* line) {
  return line[0] != ' ' && line[0] != '\t' && line[0] != '\n' && line[0] != '\r' && line[0] != ';' && line[0];
}

}  // namespace

TipFile::~TipFile() {
  if (file_) std::fclose(file_);
}

bool TipFile::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "rb");
  return file_ != nullptr;
}

bool TipFile::Seek(long offset) { return std::fseek(file_, offset, SEEK_SET) == 0; }

long TipFile::Offset() const { return std::ftell(file_); }

std::optional<std::string> TipFile::Next() {
  char line[kLineLimit + 2];
  // One pass over the whole file at most after the end was reached: a file without tips ends.
  bool rewound = false;
  for (;;) {
    if (!std::fgets(line, sizeof line, file_)) {
      if (rewound || !Seek(0)) return std::nullopt;
      rewound = true;
      continue;
    }
    if (!IsTip(line)) continue;
    std::string tip = line;
    while (!tip.empty() && (tip.back() == '\n' || tip.back() == '\r')) tip.pop_back();
    return tip;
  }
}

std::string TimeStampText(std::time_t modified) {
  char text[32] = "";
  std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", std::localtime(&modified));
  return text;
}

}  // namespace app
