#include "console/monitor/testing/FakeDisk.h"

namespace snoop::testing {
namespace {

// "C:\a\b\" -> ("C:\a\", "b"); "C:\a\f.htm" -> ("C:\a\", "f.htm").
std::pair<std::string, std::string> SplitLast(const std::string& path) {
  const std::string trimmed = path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
  const std::size_t slash = trimmed.rfind('\\');
  return {trimmed.substr(0, slash + 1), trimmed.substr(slash + 1)};
}

bool IsRoot(const std::string& folder) { return folder.size() == 3 && folder[1] == ':'; }

}  // namespace

FakeDisk::Entry& FakeDisk::AddEntry(const std::string& path, bool folder, Attributes attributes) {
  const auto [parent, name] = SplitLast(path);
  Entry& entry = folders_[parent].entries[name];
  entry.entry.name = name;
  entry.entry.folder = folder;
  entry.entry.hidden = attributes.hidden;
  entry.entry.system = attributes.system;
  return entry;
}

void FakeDisk::EnsureFolder(const std::string& folder) {
  if (!folders_.emplace(folder, Folder{}).second || IsRoot(folder)) return;
  EnsureFolder(SplitLast(folder).first);
  AddEntry(folder, true, {}).target = folder;
}

void FakeDisk::AddFolder(const std::string& folder, Attributes attributes) {
  EnsureFolder(folder);
  if (IsRoot(folder)) return;
  AddEntry(folder, true, attributes);
}

void FakeDisk::AddFile(const std::string& path, const std::string& contents, FileStamp written,
                       Attributes attributes) {
  EnsureFolder(SplitLast(path).first);
  Entry& entry = AddEntry(path, false, attributes);
  entry.contents = contents;
  entry.entry.size = contents.size();
  entry.entry.written = written;
}

void FakeDisk::AddLink(const std::string& link, const std::string& target) {
  EnsureFolder(SplitLast(link).first);
  AddEntry(link, true, {}).target = target;
}

void FakeDisk::MakeUnreadable(const std::string& path) {
  if (path.back() == '\\') {
    folders_[path].unreadable = true;
    return;
  }
  const auto [parent, name] = SplitLast(path);
  folders_.at(parent).entries.at(name).unreadable = true;
}

std::vector<std::string> FakeDisk::FixedDiskRoots() {
  std::vector<std::string> roots;
  for (const auto& [path, folder] : folders_)
    if (IsRoot(path)) roots.push_back(path);
  return roots;
}

std::string FakeDisk::Resolve(const std::string& folder) const {
  if (IsRoot(folder)) return folders_.count(folder) ? folder : "";
  const auto [parent, name] = SplitLast(folder);
  const std::string resolvedParent = Resolve(parent);
  if (resolvedParent.empty()) return "";
  const auto& entries = folders_.at(resolvedParent).entries;
  const auto it = entries.find(name);
  return it == entries.end() || !it->second.entry.folder ? "" : it->second.target;
}

bool FakeDisk::ListFolder(const std::string& folder, std::vector<FolderEntry>& entries) {
  listed_.push_back(folder);
  const std::string resolved = Resolve(folder);
  if (resolved.empty() || folders_.at(resolved).unreadable) return false;
  for (const auto& [name, entry] : folders_.at(resolved).entries) entries.push_back(entry.entry);
  return true;
}

std::string FakeDisk::FolderIdentity(const std::string& folder) {
  const std::string resolved = Resolve(folder);
  return resolved.empty() ? folder : resolved;
}

std::optional<std::string_view> FakeDisk::ReadFile(const std::string& path, std::uint64_t) {
  const auto [parent, name] = SplitLast(path);
  const std::string resolved = Resolve(parent);
  if (resolved.empty()) return std::nullopt;
  const auto& entries = folders_.at(resolved).entries;
  const auto it = entries.find(name);
  if (it == entries.end() || it->second.entry.folder || it->second.unreadable) return std::nullopt;
  read_ = it->second.contents;
  return read_;
}

}  // namespace snoop::testing
