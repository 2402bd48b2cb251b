#include "tests/installers/testing/PrefixState.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "tests/e2e/E2eDriver.h"

namespace installers::testing {
namespace {

std::string Folder(int csidl) {
  char path[MAX_PATH] = "";
  SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}

std::string WithoutSlash(std::string path) {
  while (path.size() > 3 && path.back() == '\\') path.pop_back();
  return path;
}

void ListFiles(const std::string& folder, const std::set<std::string>& skipped, std::set<std::string>& files) {
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "\\" + name;
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      files.insert(path);
    else if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && !skipped.count(Lower(path)))
      ListFiles(path, skipped, files);
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

bool Holds(const std::string& text, const std::string& lowerWord) {
  return Lower(text).find(lowerWord) != std::string::npos;
}

// `path` names `key` below `root` in the hits.
void SearchKey(HKEY root, const std::string& key, const std::string& path, const std::string& lowerWord,
               std::vector<std::string>& hits) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return;
  if (Holds(key, lowerWord)) hits.push_back(path);
  std::vector<char> data(65536);
  char name[16384];
  for (DWORD i = 0;; ++i) {
    DWORD nameLength = sizeof name, size = static_cast<DWORD>(data.size()), type = 0;
    const LONG result = RegEnumValueA(k, i, name, &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &size);
    if (result == ERROR_MORE_DATA) continue;  // larger than any text of ours: not a mention
    if (result != ERROR_SUCCESS) break;
    std::string text;
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) text.assign(data.data(), size);
    std::replace(text.begin(), text.end(), '\0', ' ');
    const std::string valueName(name, nameLength);
    if (Holds(valueName, lowerWord) || Holds(text, lowerWord)) hits.push_back(path + "\\" + valueName + "=" + text);
  }
  DWORD nameLength = sizeof name;
  for (DWORD i = 0; RegEnumKeyExA(k, i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
       ++i, nameLength = sizeof name) {
    const std::string sub(name, nameLength);
    SearchKey(k, sub, path + "\\" + sub, lowerWord, hits);
  }
  RegCloseKey(k);
}

}  // namespace

std::string WindowsDir() { return WithoutSlash(Folder(CSIDL_WINDOWS)); }
std::string SystemDir() {
  char path[MAX_PATH] = "";
  GetSystemDirectoryA(path, MAX_PATH);
  return path;
}
std::string ProgramFilesDir() { return WithoutSlash(Folder(CSIDL_PROGRAM_FILES)); }
std::string CommonProgramsDir() { return WithoutSlash(Folder(CSIDL_COMMON_PROGRAMS)); }

std::set<std::string> FilesOnDrive() {
  char temp[MAX_PATH] = "";
  GetTempPathA(MAX_PATH, temp);
  const std::set<std::string> skipped = {Lower(WithoutSlash(temp)), Lower(WindowsDir() + "\\temp")};
  std::set<std::string> files;
  ListFiles("C:", skipped, files);
  return files;
}

std::vector<std::string> Added(const std::set<std::string>& before, const std::set<std::string>& after) {
  std::set<std::string> known;
  for (const std::string& path : before) known.insert(Lower(path));
  std::vector<std::string> added;
  for (const std::string& path : after)
    if (!known.count(Lower(path))) added.push_back(path);
  return added;
}

std::vector<std::string> RegistryMentions(const std::string& word) {
  std::vector<std::string> hits;
  const std::string lowerWord = Lower(word);
  SearchKey(HKEY_LOCAL_MACHINE, "Software", "HKLM\\Software", lowerWord, hits);
  SearchKey(HKEY_LOCAL_MACHINE, "System", "HKLM\\System", lowerWord, hits);
  SearchKey(HKEY_CURRENT_USER, "Software", "HKCU\\Software", lowerWord, hits);
  return hits;
}

bool KeyExists(HKEY root, const std::string& key) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

bool ValueExists(HKEY root, const std::string& key, const std::string& name) {
  return RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

std::string RegText(HKEY root, const std::string& key, const std::string& name) {
  char text[4096] = "";
  DWORD size = sizeof text;
  if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS) return {};
  return text;
}

long long RegDword(HKEY root, const std::string& key, const std::string& name) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    return -1;
  return value;
}

Shortcut ReadShortcut(const std::string& path) {
  Shortcut shortcut;
  CoInitialize(nullptr);
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t wide[MAX_PATH];
      MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
      char target[MAX_PATH] = "", dir[MAX_PATH] = "";
      if (SUCCEEDED(file->Load(wide, STGM_READ)) && SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
          SUCCEEDED(link->GetWorkingDirectory(dir, MAX_PATH))) {
        shortcut = {true, target, dir};
      }
      file->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return shortcut;
}

std::string ProductVersion(const std::string& program) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(program.c_str(), &handle);
  std::vector<char> info(size);
  if (size == 0 || !GetFileVersionInfoA(program.c_str(), 0, size, info.data())) return {};
  struct Translation {
    WORD language, codePage;
  }* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
      length < sizeof *translation)
    return {};
  char query[64];
  wsprintfA(query, "\\StringFileInfo\\%04x%04x\\ProductVersion", translation->language, translation->codePage);
  char* text = nullptr;
  if (!VerQueryValueA(info.data(), query, reinterpret_cast<void**>(&text), &length)) return {};
  return text;
}

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DWORD RunToEnd(const std::string& program, const std::string& args, DWORD timeoutMs) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::string line = "\"" + program + "\" " + args;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return ~0u;
  CloseHandle(info.hThread);
  DWORD code = ~0u;
  if (WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0) GetExitCodeProcess(info.hProcess, &code);
  CloseHandle(info.hProcess);
  return code;
}

struct TopWindowSearch {
  const std::string* prefix;
  HWND found;
};

BOOL CALLBACK MatchTopWindow(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<TopWindowSearch*>(param);
  char caption[256] = "";
  GetWindowTextA(hwnd, caption, sizeof caption);
  if (!IsWindowVisible(hwnd) || std::string(caption).rfind(*search->prefix, 0) != 0) return TRUE;
  search->found = hwnd;
  return FALSE;
}

HWND WaitForTopWindow(const std::string& prefix, DWORD timeoutMs) {
  TopWindowSearch search{&prefix, nullptr};
  e2e::WaitUntil(
      [&] {
        EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      std::chrono::milliseconds(timeoutMs));
  return search.found;
}

bool WaitForProcessesToEnd(const std::string& exeName, DWORD timeoutMs) {
  return e2e::WaitUntil(
      [&] {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE) return false;
        PROCESSENTRY32 entry{};
        entry.dwSize = sizeof entry;
        bool running = false;
        for (BOOL more = Process32First(snapshot, &entry); more && !running; more = Process32Next(snapshot, &entry))
          running = lstrcmpiA(entry.szExeFile, exeName.c_str()) == 0;
        CloseHandle(snapshot);
        return !running;
      },
      std::chrono::milliseconds(timeoutMs));
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace installers::testing
