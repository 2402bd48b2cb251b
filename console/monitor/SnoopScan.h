#pragma once
// The snooper's walk over the fixed disks. It looks at the files of each folder that match the
// search kind's mask, lists those that qualify, then enters the subfolders. It lets pending
// window messages run after each folder and each file and stops at the next folder once asked
// to. A folder reached again through a link is not entered a second time, the depth is
// bounded, and a folder that cannot be read is passed over. The disks and the dialog are behind
// small interfaces, so the walk itself is portable.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/monitor/SnoopTexts.h"
#include "console/monitor/SnoopWords.h"
#include "console/monitor/WordMatcher.h"

namespace snoop {

struct FolderEntry {
  std::string name;
  bool folder = false, hidden = false, system = false;
  std::uint64_t size = 0;
  FileStamp written;
};

class SnoopDisk {
 public:
  virtual ~SnoopDisk() = default;
  // Roots of the fixed disks ("C:\" and so on) in drive-letter order.
  virtual std::vector<std::string> FixedDiskRoots() = 0;
  // The scan makes each disk's root the current directory and leaves the last one so.
  virtual void EnterDisk(const std::string& root) = 0;
  // The entries of a folder whose path ends in "\"; false when it cannot be read.
  virtual bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) = 0;
  // One text for all paths that lead to the same folder, whether through links or not.
  virtual std::string FolderIdentity(const std::string& folder) = 0;
  // A whole file, valid until the next call; nothing when it cannot be read.
  virtual std::optional<std::string_view> ReadFile(const std::string& path, std::uint64_t size) = 0;
};

// One row of the result list.
struct SnoopRow {
  std::string caption;  // page title or file name
  std::string date;     // DateText
  std::string path;
  std::string sortKey;  // DateSortKey
};

// Where the scan lets pending window messages run: after listing each folder, and after each
// file. A host may let the messages after a file wait a few milliseconds, because handing them
// over costs more than reading a small file.
enum class PumpPoint { Folder, File };

class ScanHost {
 public:
  virtual ~ScanHost() = default;
  virtual void PumpMessages(PumpPoint point) = 0;
  virtual bool StopRequested() const = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // False when the list cannot take another row.
  virtual bool AddRow(const SnoopRow& row) = 0;
};

enum class ScanEnd { Finished, Stopped, ListFull };

class SnoopScan {
 public:
  // Folders deeper than this below a disk's root are not entered; no real cache or temporary
  // folder comes near it, while a chain of links could go on without end.
  static constexpr int kMaxDepth = 64;

  SnoopScan(SnoopDisk& disk, ScanHost& host, SearchKind kind, const WordMatcher& words);
  ScanEnd Run();
  std::size_t Rows() const { return rows_; }

 private:
  // Both return false once the list is full.
  bool ScanFolder(const std::string& folder, int depth);
  bool CheckFile(const std::string& folder, const FolderEntry& file);
  std::optional<SnoopRow> PageRow(const std::string& path, const FolderEntry& file);
  bool EnterOnce(const std::string& folder);

  SnoopDisk& disk_;
  ScanHost& host_;
  const SearchKindInfo& kind_;
  const WordMatcher& words_;
  std::size_t rows_ = 0;
  std::set<std::string> entered_;
};

}  // namespace snoop
