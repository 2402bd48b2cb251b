#pragma once
// An in-memory disk set for the scan's tests: folders with attributes, files with contents,
// folder links (which may loop) and folders that cannot be read; it records what was listed.
#include <map>
#include <string>
#include <vector>

#include "console/monitor/SnoopScan.h"

namespace snoop::testing {

struct Attributes {
  bool hidden = false, system = false;
};

class FakeDisk : public SnoopDisk {
 public:
  // Folder paths end in "\" ("C:\" for a root); a root makes a fixed disk.
  void AddFolder(const std::string& folder, Attributes attributes = {});
  void AddFile(const std::string& path, const std::string& contents, FileStamp written = {},
               Attributes attributes = {});
  // A folder entry named by `link` that leads to the folder `target`.
  void AddLink(const std::string& link, const std::string& target);
  // A folder (path ending in "\") or a file that cannot be read.
  void MakeUnreadable(const std::string& path);

  std::vector<std::string> FixedDiskRoots() override;
  void EnterDisk(const std::string& root) override { current_ = root; }
  bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) override;
  std::string FolderIdentity(const std::string& folder) override;
  std::optional<std::string_view> ReadFile(const std::string& path, std::uint64_t size) override;

  const std::vector<std::string>& Listed() const { return listed_; }
  const std::string& CurrentDirectory() const { return current_; }

 private:
  struct Entry {
    FolderEntry entry;
    std::string target;  // folders: the folder it leads to
    std::string contents;
    bool unreadable = false;
  };
  struct Folder {
    std::map<std::string, Entry> entries;
    bool unreadable = false;
  };
  // Follows links; "" when the path leads nowhere.
  std::string Resolve(const std::string& folder) const;
  void EnsureFolder(const std::string& folder);
  Entry& AddEntry(const std::string& path, bool folder, Attributes attributes);

  std::map<std::string, Folder> folders_;
  std::vector<std::string> listed_;
  std::string current_;
  std::string read_;
};

}  // namespace snoop::testing
