#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "testbed/aspi/DiscLayout.h"
#include "testbed/aspi/Subchannel.h"

// The program area of a burnt session as a CDRWIN image (.bin/.cue), streamed to disk as the
// sectors arrive, with a CloneCD-style .sub beside it for raw sessions.
namespace testbed {

// The .cue text for a .bin that starts at LBA 0 and holds `sectors` sectors; tracks that start
// beyond them are left out.
std::string CueText(const DiscLayout& layout, const std::string& binName, int sectors);

class DiscImage {
 public:
  DiscImage() = default;
  DiscImage(const DiscImage&) = delete;
  DiscImage& operator=(const DiscImage&) = delete;
  ~DiscImage() { Abandon(); }

  // Starts `<dir>/<base>.bin` (and `.sub` when `withSub`) under temporary names. Returns an
  // error text, or an empty string.
  std::string Begin(const std::string& dir, const std::string& base, bool withSub);
  bool Open() const { return bin_ != nullptr; }
  void Append(const uint8_t* sector, const SubchannelFrame* sub);
  int Sectors() const { return sectors_; }
  // Closes the files, gives them their names and writes the .cue. Returns an error text, or "".
  std::string Finish(const DiscLayout& layout);
  void Abandon();

 private:
  std::string Path(const char* ext) const { return dir_ + "/" + base_ + ext; }

  std::string dir_, base_;
  std::FILE* bin_ = nullptr;
  std::FILE* sub_ = nullptr;
  int sectors_ = 0;
  bool failed_ = false;
};

}  // namespace testbed
