#include "console/RebootRemoval.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "console/WininitFile.h"

namespace uninstall {
namespace {

std::string ReadWhole(const std::string& path) {
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
    return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Folder(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Windows 95 and 98 have no MoveFileEx; there the old file goes first.
bool ReplaceWith(const std::string& temp, const std::string& path) {
  if (MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return false;
  DeleteFileA(path.c_str());
  return MoveFileA(temp.c_str(), path.c_str()) != FALSE;
}

}  // namespace

void AddToWininit(const std::string& path, const std::vector<std::string>& lines) {
  const std::string text = wininit::AddRenameLines(ReadWhole(path), lines);
  char temp[MAX_PATH];
  if (!GetTempFileNameA(Folder(path).c_str(), "hgw", 0, temp))
    throw std::runtime_error("Cannot write " + path);
  bool written = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    written = static_cast<bool>(out.write(text.data(), static_cast<std::streamsize>(text.size())).flush());
  }
  if (!written || !ReplaceWith(temp, path)) {
    DeleteFileA(temp);
    throw std::runtime_error("Cannot write " + path);
  }
}

bool ScheduleAtReboot(const PendingRemoval& removal) {
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT;
  if (removal.source.empty()) return MoveFileExA(removal.target.c_str(), nullptr, flags) != FALSE;
  return MoveFileExA(removal.source.c_str(), removal.target.c_str(), flags) != FALSE;
}

}  // namespace uninstall
