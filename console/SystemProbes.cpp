#include "console/SystemProbes.h"

#include <cstdio>
#include <vector>

namespace probes {
namespace {

std::optional<std::string> systemDirOverride;
std::optional<OSVERSIONINFOA> versionOverride;

// Drops a trailing backslash unless the folder is a drive root ("C:\").
std::string Folder(const char* buffer, UINT length) {
  if (length == 0 || length >= MAX_PATH) return {};
  std::string dir(buffer, length);
  if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  return dir;
}

OSVERSIONINFOA Version() {
  if (versionOverride) return *versionOverride;
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  GetVersionExA(&info);
  return info;
}

}  // namespace

std::string SystemDir() {
  if (systemDirOverride) return *systemDirOverride;
  char buffer[MAX_PATH];
  return Folder(buffer, GetSystemDirectoryA(buffer, MAX_PATH));
}

std::string WindowsDir() {
  char buffer[MAX_PATH];
  return Folder(buffer, GetWindowsDirectoryA(buffer, MAX_PATH));
}

std::string TempDir() {
  char buffer[MAX_PATH];
  return Folder(buffer, GetTempPathA(MAX_PATH, buffer));
}

bool FileIsPresent(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDeleteFile(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_ARCHIVE);
  return DeleteFileA(path.c_str()) != FALSE;
}

bool HasWinsock2() { return FileIsPresent(SystemDir() + "\\ws2_32.dll"); }

std::string FormatWindowsVersion(const OSVERSIONINFOA& info, char decimalSeparator) {
  std::string text = info.dwPlatformId == VER_PLATFORM_WIN32_NT ? "NT v"
                     : info.dwMinorVersion != 0                 ? "98 v"
                                                                : "95 v";
  text += std::to_string(info.dwMajorVersion);
  text += decimalSeparator;
  text += std::to_string(info.dwMinorVersion);
  text += ' ';
  text += std::string(info.szCSDVersion, strnlen(info.szCSDVersion, sizeof info.szCSDVersion));
  return text;
}

char UserDecimalSeparator() {
  char sep[8] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, sizeof sep) < 2) return '.';
  return sep[0];
}

std::string WindowsVersionText() { return FormatWindowsVersion(Version(), UserDecimalSeparator()); }

bool IsWindows98() { return WindowsVersionText().rfind("98", 0) == 0; }

std::string FileVersionText(const std::string& path) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0) return FileIsPresent(path) ? "Unknown" : "";
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return "";
  char sub[64] = "\\StringFileInfo\\040904E4\\FileVersion";
  WORD* translation = nullptr;
  UINT length = 0;
  if (VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                     &length) &&
      length >= 4)
    std::snprintf(sub, sizeof sub, "\\StringFileInfo\\%04X%04X\\FileVersion", translation[0], translation[1]);
  char* value = nullptr;
  if (!VerQueryValueA(data.data(), sub, reinterpret_cast<void**>(&value), &length) || !value || length == 0)
    return "Unknown";
  return std::string(value, strnlen(value, length));
}

void OverrideSystemDir(std::optional<std::string> dir) { systemDirOverride = std::move(dir); }
void OverrideVersion(std::optional<OSVERSIONINFOA> info) { versionOverride = std::move(info); }

}  // namespace probes
