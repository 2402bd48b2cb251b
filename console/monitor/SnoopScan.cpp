#include "console/monitor/SnoopScan.h"

#include <cctype>

#include "console/monitor/FileText.h"
#include "console/monitor/NameMask.h"
#include "console/monitor/PageTitle.h"

namespace snoop {
namespace {

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Pictures count only where browsers and other programs keep copies of what they showed.
bool IsCacheOrTempFolder(const std::string& folder) {
  const std::string lower = LowerCase(folder);
  return lower.find("cache") != std::string::npos || lower.find("temp") != std::string::npos;
}

bool IsOrdinaryFile(const FolderEntry& entry) { return !entry.folder && !entry.hidden && !entry.system; }

bool IsEnterableFolder(const FolderEntry& entry) {
  return entry.folder && !entry.hidden && entry.name != "." && entry.name != "..";
}

}  // namespace

SnoopScan::SnoopScan(SnoopDisk& disk, ScanHost& host, SearchKind kind, const WordMatcher& words)
    : disk_(disk), host_(host), kind_(KindInfo(kind)), words_(words) {}

ScanEnd SnoopScan::Run() {
  for (const std::string& root : disk_.FixedDiskRoots()) {
    if (host_.StopRequested()) break;
    disk_.EnterDisk(root);
    if (!ScanFolder(root, 0)) return ScanEnd::ListFull;
  }
  return host_.StopRequested() ? ScanEnd::Stopped : ScanEnd::Finished;
}

bool SnoopScan::EnterOnce(const std::string& folder) {
  return entered_.insert(disk_.FolderIdentity(folder)).second;
}

bool SnoopScan::ScanFolder(const std::string& folder, int depth) {
  std::vector<FolderEntry> entries;
  if (!EnterOnce(folder) || !disk_.ListFolder(folder, entries)) return true;
  host_.PumpMessages(PumpPoint::Folder);
  if (host_.StopRequested()) return true;
  host_.ShowStatus(SearchingText(folder));

  for (const FolderEntry& entry : entries) {
    if (!IsOrdinaryFile(entry) || !NameMatchesMask(entry.name, kind_.mask)) continue;
    if (!CheckFile(folder, entry)) return false;
    host_.PumpMessages(PumpPoint::File);
  }
  if (depth == kMaxDepth) return true;
  for (const FolderEntry& entry : entries) {
    if (host_.StopRequested()) return true;
    if (!IsEnterableFolder(entry)) continue;
    if (!ScanFolder(folder + entry.name + "\\", depth + 1)) return false;
  }
  return true;
}

bool SnoopScan::CheckFile(const std::string& folder, const FolderEntry& file) {
  const std::string path = folder + file.name;
  std::optional<SnoopRow> row;
  if (kind_.kind == SearchKind::WebPages)
    row = PageRow(path, file);
  else if (IsCacheOrTempFolder(folder))
    row = SnoopRow{file.name, DateText(file.written), path, DateSortKey(file.written)};
  if (!row) return true;
  if (!host_.AddRow(*row)) return false;
  ++rows_;
  return true;
}

std::optional<SnoopRow> SnoopScan::PageRow(const std::string& path, const FolderEntry& file) {
  const std::optional<std::string_view> bytes = disk_.ReadFile(path, file.size);
  if (!bytes || !words_.FirstWordInFile(*bytes)) return std::nullopt;
  return SnoopRow{PageTitle(JoinLines(*bytes), TitleUse::List), DateText(file.written), path,
                  DateSortKey(file.written)};
}

}  // namespace snoop
