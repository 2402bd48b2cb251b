#include "console/testing/UninstallPrefix.h"

#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"

namespace console::testing {
namespace {

using uninstall::SystemKind;

const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";
const char kPendingRenames[] = "PendingFileRenameOperations";
const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const kRunValues[] = {"CInit", "AKeeper", "HgTestOther"};
const char* const kWindowsFiles[] = {"hgpanel.exe", "initsys.exe", "AKeeper.exe", "AKeeper.log",
                                     "Hlpc97.hlp",  "hgnews.hlp",  "hg97.exe"};
const char* const kFilterFiles[] = {"wfileu.drv", "gdwfil.dll", "srchin.dll", "srchout.dll",
                                    "adwfil.dll", "lgwfil.dll", "iawfil.dll", "ltwfil.dll"};

std::atomic<int> counter{0};

std::string SecretKey() { return settings::kSecretKey.substr(0, settings::kSecretKey.size() - 1); }

void SetValue(HKEY root, const std::string& key, const std::string& name, DWORD type, const void* data,
              DWORD size) {
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS)
      << key;
  ASSERT_EQ(RegSetValueExA(k, name.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(k);
}

void SetText(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
  SetValue(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

void SetDword(HKEY root, const std::string& key, const std::string& name, DWORD value) {
  SetValue(root, key, name, REG_DWORD, &value, sizeof value);
}

// The raw bytes of a value; false when it is missing.
bool RawValue(HKEY root, const std::string& key, const std::string& name, std::string& data, DWORD& type) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  DWORD size = 0;
  bool found = RegQueryValueExA(k, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
  data.assign(size, '\0');
  if (found && size > 0)
    found = RegQueryValueExA(k, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
            ERROR_SUCCESS;
  RegCloseKey(k);
  return found;
}

void DeleteTree(HKEY root, const std::string& key) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return;
  char name[256];
  for (;;) {
    DWORD length = sizeof name;
    if (RegEnumKeyExA(k, 0, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const std::string sub(name, length);
    DeleteTree(k, sub);
    if (RegDeleteKeyA(k, sub.c_str()) != ERROR_SUCCESS) break;
  }
  RegCloseKey(k);
  RegDeleteKeyA(root, key.c_str());
}

void DeleteFolderTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        DeleteFolderTree(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(find, &found));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

// The loader stand-in outlives the uninstall by a moment; its file can go only once it has ended.
void WaitForLoadersToEnd() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, "mslspc.exe") != 0) continue;
    if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
      WaitForSingleObject(process, 10000);
      CloseHandle(process);
    }
  }
  CloseHandle(snapshot);
}

// Lines "ROOT\key\name=type:data" for every value under the key, subkeys included.
void DumpKey(HKEY root, const std::string& rootName, const std::string& key,
             std::vector<std::string>& lines) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return;
  lines.push_back(rootName + "\\" + key);
  char name[256];
  BYTE data[2048];
  for (DWORD i = 0;; ++i) {
    DWORD nameLength = sizeof name, size = sizeof data, type = 0;
    if (RegEnumValueA(k, i, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    const std::string text = type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(data))
                                               : std::string(reinterpret_cast<char*>(data), size);
    lines.push_back(rootName + "\\" + key + "\\" + std::string(name, nameLength) + "=" +
                    std::to_string(type) + ":" + text);
  }
  std::vector<std::string> subkeys;
  for (DWORD i = 0;; ++i) {
    DWORD nameLength = sizeof name;
    if (RegEnumKeyExA(k, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subkeys.emplace_back(name, nameLength);
  }
  RegCloseKey(k);
  for (const std::string& sub : subkeys) DumpKey(root, rootName, key + "\\" + sub, lines);
}

}  // namespace

void UninstallPrefix::SetUp() {
  scratch_ = probes::TempDir() + "\\hguninstall_" + std::to_string(GetCurrentProcessId()) + "_" +
             std::to_string(++counter);
  DeleteFolderTree(scratch_);
  ASSERT_TRUE(CreateDirectoryA(scratch_.c_str(), nullptr)) << scratch_;
  places.systemDir = scratch_ + "\\system";
  places.filterDir = scratch_ + "\\filters\\";
  places.windowsDir = probes::WindowsDir();
  places.commonPrograms = Text(HKEY_LOCAL_MACHINE, kShellFolders, "Common Programs");
  CreateDirectoryA(places.systemDir.c_str(), nullptr);
  CreateDirectoryA(places.filterDir.c_str(), nullptr);
  probes::OverrideSystemDir(places.systemDir);

  hadWininit_ = FileExists(WininitPath());
  if (hadWininit_) savedWininit_ = ReadFile(WininitPath());
  DWORD type = 0;
  hadPendingRenames_ =
      RawValue(HKEY_LOCAL_MACHINE, kSessionManager, kPendingRenames, savedPendingRenames_, type);
  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
    RegDeleteValueA(k, kPendingRenames);
    RegCloseKey(k);
  }
  RemoveRegistry();
}

void UninstallPrefix::TearDown() {
  RemoveRegistry();
  for (auto it = createdFiles_.rbegin(); it != createdFiles_.rend(); ++it) {
    SetFileAttributesA(it->c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(it->c_str());
  }
  for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) RemoveDirectoryA(it->c_str());
  SetFileAttributesA(WininitPath().c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(WininitPath().c_str());
  if (hadWininit_) std::ofstream(WininitPath(), std::ios::binary) << savedWininit_;

  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
    if (hadPendingRenames_)
      RegSetValueExA(k, kPendingRenames, 0, REG_MULTI_SZ,
                     reinterpret_cast<const BYTE*>(savedPendingRenames_.data()),
                     static_cast<DWORD>(savedPendingRenames_.size()));
    else
      RegDeleteValueA(k, kPendingRenames);
    RegCloseKey(k);
  }
  probes::OverrideSystemDir(std::nullopt);
  WaitForLoadersToEnd();
  DeleteFolderTree(scratch_);
}

void UninstallPrefix::Install(SystemKind kind, bool winsockSaved) {
  const bool winsock2 = kind == SystemKind::Winsock2;
  violationsFile = scratch_ + (winsock2 ? "\\viol98.txt" : "\\violnet.txt");
  otherViolationsFile = scratch_ + (winsock2 ? "\\violnet.txt" : "\\viol98.txt");
  InstallRegistry(kind);
  InstallFiles(kind, winsockSaved);
}

void UninstallPrefix::InstallRegistry(SystemKind kind) {
  const bool winsock2 = kind == SystemKind::Winsock2;
  SetDword(HKEY_LOCAL_MACHINE, settings::kNet98Key, "E00", 1);
  SetDword(HKEY_LOCAL_MACHINE, settings::kNet98Key, "E01", 1);
  SetText(HKEY_LOCAL_MACHINE, settings::kNet98Key, "LA05", winsock2 ? violationsFile : otherViolationsFile);
  SetDword(HKEY_LOCAL_MACHINE, settings::kNetKey, "OptStat", 1);
  SetDword(HKEY_LOCAL_MACHINE, settings::kNetKey, "Opt9", 1);
  SetText(HKEY_LOCAL_MACHINE, settings::kNetKey, "AltFile", winsock2 ? otherViolationsFile : violationsFile);
  SetText(HKEY_LOCAL_MACHINE, SecretKey() + "\\EMP", "Value", "enciphered");
  for (const char* name : {"Top", "Left", "Width", "Height"})
    SetDword(HKEY_LOCAL_MACHINE, SecretKey() + "\\FM", name, 100);
  SetText(HKEY_CURRENT_USER, settings::kUserKey, "Last Use", "12/12/2026 10:00:00");
  SetText(HKEY_CURRENT_USER, settings::kUserKey, "UserName", "Parent");
  SetText(HKEY_CURRENT_USER, settings::kUserKey + "\\Lists", "HostURL", "http://127.0.0.1/");
  SetText(HKEY_LOCAL_MACHINE, settings::kRunKey, "CInit", "INITSYS.EXE");
  SetText(HKEY_LOCAL_MACHINE, settings::kRunKey, "AKeeper", "AKEEPER.EXE");
  SetText(HKEY_LOCAL_MACHINE, settings::kRunKey, "HgTestOther", "other.exe");
}

void UninstallPrefix::InstallFiles(SystemKind kind, bool winsockSaved) {
  WriteFile(violationsFile, "violations\r\n");
  WriteFile(otherViolationsFile, "other violations\r\n");
  const std::string sys = places.systemDir + "\\";
  const char* loader = std::getenv("UNINSTALL_LOADER");
  ASSERT_NE(loader, nullptr) << "UNINSTALL_LOADER names the loader stand-in";
  ASSERT_TRUE(CopyFileA(loader, (sys + "mslspc.exe").c_str(), FALSE)) << loader;
  WriteFile(sys + "lspcs.dll", "provider");
  if (kind == SystemKind::Winsock2) {
    WriteFile(sys + "ws2_32.dll", "winsock 2");
  } else {
    WriteFile(sys + "stcp.dll", "older engine");
    WriteFile(sys + "WSOCK32.DLL", std::string(64, 'w') + "QMVFILTERAB12345");
    if (winsockSaved) WriteFile(sys + "WSOCKC97.DLL", "the system's own winsock");
  }
  const std::string filters = kind == SystemKind::WindowsNT ? sys : places.filterDir;
  for (const char* name : kFilterFiles) WriteFile(filters + name, "filter");
  for (const char* name : kWindowsFiles) WriteFile(places.windowsDir + "\\" + name, "installed");

  const std::string folder = kind == SystemKind::WindowsNT ? places.commonPrograms + "\\Hearthguard 99"
                             : kind == SystemKind::Windows95
                                 ? places.windowsDir + "\\Start Menu\\Programs\\Hearthguard 97"
                                 : places.windowsDir + "\\Start Menu\\Programs\\Hearthguard 99";
  MakeFolders(folder);
  shortcut = folder + (kind == SystemKind::Windows95 ? "\\Hearthguard 97.lnk" : "\\Hearthguard 99.lnk");
  WriteFile(shortcut, "shortcut");
  SetFileAttributesA(shortcut.c_str(), FILE_ATTRIBUTE_READONLY);
}

void UninstallPrefix::MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('\\', 3);; slash = path.find('\\', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (CreateDirectoryA(part.c_str(), nullptr)) createdFolders_.push_back(part);
    if (slash == std::string::npos) break;
  }
}

void UninstallPrefix::RemoveRegistry() {
  DeleteTree(HKEY_LOCAL_MACHINE, settings::kNet98Key);
  DeleteTree(HKEY_LOCAL_MACHINE, settings::kNetKey);
  DeleteTree(HKEY_LOCAL_MACHINE, SecretKey());
  DeleteTree(HKEY_CURRENT_USER, settings::kUserKey);
  HKEY k = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, settings::kRunKey.c_str(), 0, KEY_SET_VALUE, &k) != ERROR_SUCCESS)
    return;
  for (const char* name : kRunValues) RegDeleteValueA(k, name);
  RegCloseKey(k);
}

bool UninstallPrefix::FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool UninstallPrefix::FolderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string UninstallPrefix::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void UninstallPrefix::WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  ASSERT_TRUE(FileExists(path)) << path;
  createdFiles_.push_back(path);
}

std::string UninstallPrefix::LoaderParameters() const {
  const std::string log = places.systemDir + "\\mslspc.log";
  HANDLE change = FindFirstChangeNotificationA(places.systemDir.c_str(), FALSE,
                                               FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE);
  const DWORD deadline = GetTickCount() + 60000;  // a process start on a busy machine
  std::string text = ReadFile(log);
  while (text.find("\r\n") == std::string::npos && static_cast<LONG>(deadline - GetTickCount()) > 0) {
    // Change notifications wake the wait early; the short bound covers a missed one.
    if (change != INVALID_HANDLE_VALUE) {
      WaitForSingleObject(change, 100);
      FindNextChangeNotification(change);
    } else {
      WaitForSingleObject(GetCurrentProcess(), 100);
    }
    text = ReadFile(log);
  }
  if (change != INVALID_HANDLE_VALUE) FindCloseChangeNotification(change);
  return text.substr(0, text.find("\r\n"));
}

bool UninstallPrefix::LoaderStarted() const { return FileExists(places.systemDir + "\\mslspc.log"); }

void UninstallPrefix::RemoveLoader() {
  ASSERT_TRUE(DeleteFileA((places.systemDir + "\\mslspc.exe").c_str()));
}

std::vector<std::string> UninstallPrefix::PendingRenames() const {
  std::string data;
  DWORD type = 0;
  std::vector<std::string> entries;
  if (!RawValue(HKEY_LOCAL_MACHINE, kSessionManager, kPendingRenames, data, type)) return entries;
  EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
  // Pairs of strings, the list ending with an empty string where a source would be.
  for (std::size_t start = 0; start < data.size();) {
    const std::size_t end = std::min(data.find('\0', start), data.size());
    entries.push_back(data.substr(start, end - start));
    start = end + 1;
  }
  while (entries.size() % 2 != 0 && entries.back().empty()) entries.pop_back();
  return entries;
}

std::string UninstallPrefix::RegistryDump() const {
  std::vector<std::string> lines;
  DumpKey(HKEY_LOCAL_MACHINE, "HKLM", settings::kNet98Key, lines);
  DumpKey(HKEY_LOCAL_MACHINE, "HKLM", settings::kNetKey, lines);
  DumpKey(HKEY_LOCAL_MACHINE, "HKLM", SecretKey(), lines);
  DumpKey(HKEY_CURRENT_USER, "HKCU", settings::kUserKey, lines);
  for (const char* name : kRunValues)
    if (ValueExists(HKEY_LOCAL_MACHINE, settings::kRunKey, name))
      lines.push_back(std::string("Run\\") + name + "=" + Text(HKEY_LOCAL_MACHINE, settings::kRunKey, name));
  std::string dump;
  for (const std::string& line : lines) dump += line + "\n";
  return dump;
}

bool UninstallPrefix::KeyExists(HKEY root, const std::string& key) const {
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

bool UninstallPrefix::ValueExists(HKEY root, const std::string& key, const std::string& name) const {
  std::string data;
  DWORD type = 0;
  return RawValue(root, key, name, data, type);
}

std::string UninstallPrefix::Text(HKEY root, const std::string& key, const std::string& name) const {
  std::string data;
  DWORD type = 0;
  if (!RawValue(root, key, name, data, type) || type != REG_SZ) return {};
  return data.substr(0, data.find('\0'));
}

long long UninstallPrefix::Dword(HKEY root, const std::string& key, const std::string& name) const {
  std::string data;
  DWORD type = 0;
  if (!RawValue(root, key, name, data, type) || type != REG_DWORD || data.size() != sizeof(DWORD)) return -1;
  return *reinterpret_cast<const DWORD*>(data.data());
}

}  // namespace console::testing
