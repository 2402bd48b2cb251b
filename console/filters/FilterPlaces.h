#pragma once
// The folders the filter downloads and the custom lists write to. The console takes them from
// the run (`console::FilterDir()`) and the system; tests give folders of their own.
#include <string>

namespace filters {

struct FilterPlaces {
  std::string filterDir;   // ends in "\"
  std::string systemDir;   // the fixed files
  std::string windowsDir;  // the news file, win.com and filtlog.txt

  // `filterDir` with the system's folders.
  static FilterPlaces WithSystemFolders(const std::string& filterDir);
  std::string WinCom() const { return windowsDir + "\\win.com"; }
};

}  // namespace filters
