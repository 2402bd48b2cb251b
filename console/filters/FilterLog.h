#pragma once
// The update log "filtlog.txt" in the Windows folder: one entry per line, appended, the file
// created when missing. Entries with a time begin with the user's date and time text.
#include <string>

namespace filters {

class FilterLog {
 public:
  // The log in `windowsDir`.
  explicit FilterLog(const std::string& windowsDir);
  const std::string& Path() const { return path_; }
  void Append(const std::string& entry) const;
  // The current date and time, then `text`, which begins with a blank.
  void AppendTimed(const std::string& text) const;

 private:
  std::string path_;
};

// Appends to the log in the system's Windows folder.
void AppendFilterLog(const std::string& entry);
std::string FilterLogPath();

}  // namespace filters
