// The tips file: one tip a line, read in turn from a stored offset and wrapping around at the end.
// Lines that begin with a blank, a tab or a line end, and comment lines beginning with ";", are
// no tips.
#pragma once

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

namespace app {

class TipFile {
 public:
  static constexpr int kLineLimit = 1000;

  TipFile() = default;
  ~TipFile();
  TipFile(const TipFile&) = delete;
  TipFile& operator=(const TipFile&) = delete;

  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  bool Seek(long offset);
  long Offset() const;
  // The next tip; none when the file holds no tip at all or cannot be read from its start again.
  std::optional<std::string> Next();

 private:
  std::FILE* file_ = nullptr;
};

// A file's modification time as the profile keeps it: "Sat Jun 05 07:12:01 1999", local time.
std::string TimeStampText(std::time_t modified);

}  // namespace app
