#pragma once
// The scan's view of the real disks through Win32: fixed drives, folder listings, folder
// identities for link loops and whole-file reads into one reused buffer. Reading costs the
// scan most of its time under every system, so a file takes one open, one read and one close.
#include <windows.h>

#include <memory>

#include "console/monitor/SnoopScan.h"

namespace console {

class Win32SnoopDisk : public snoop::SnoopDisk {
 public:
  std::vector<std::string> FixedDiskRoots() override;
  void EnterDisk(const std::string& root) override;
  bool ListFolder(const std::string& folder, std::vector<snoop::FolderEntry>& entries) override;
  std::string FolderIdentity(const std::string& folder) override;
  std::optional<std::string_view> ReadFile(const std::string& path, std::uint64_t size) override;

 private:
  // Room for `size` bytes, keeping the first `keep`; gives back memory held for a huge file.
  bool Reserve(std::size_t size, std::size_t keep);

  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
};

// A file's last-write time as the list shows it, in local time.
snoop::FileStamp LocalStamp(const FILETIME& written);

}  // namespace console
