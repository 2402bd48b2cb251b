// A folder from which tunepress runs as it would when installed: the program, its recorder
// list and the sample play list; with ASPI also the test bed's emulated recorder and its
// configuration, whose trace, report and disc image land in the same folder.
#pragma once

#include <string>

namespace tunepress_e2e {

class TunepressFolder {
 public:
  // Empties (or makes) `dir` and fills it. `deviceSection` is the emulated recorder's
  // "[device 0:1]" section; empty: no ASPI at all.
  TunepressFolder(const std::string& dir, const std::string& deviceSection);

  std::string Dir() const { return dir_; }
  std::string Program() const { return dir_ + "\\tunepress.exe"; }
  std::string Path(const std::string& file) const { return dir_ + "\\" + file; }
  // The whole file, or empty when it does not exist.
  std::string Read(const std::string& file) const;

 private:
  std::string dir_;
};

// A folder for one test's run below the build tree.
std::string RunFolder(const std::string& name);

// The files of the sample play list, in the order they were made.
extern const char* const kSampleSongs[3];

}  // namespace tunepress_e2e
