#include "console/filters/testing/FilterSandbox.h"

#include <shlwapi.h>
#include <shellapi.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "console/SystemProbes.h"
#include "console/filters/LineFile.h"

namespace filters::testing {
namespace {

std::atomic<int> counter{0};

std::string Env(const char* name) {
  char value[MAX_PATH] = {};
  GetEnvironmentVariableA(name, value, MAX_PATH);
  return value;
}

void DeleteTree(const std::string& dir) {
  std::string from = dir + std::string(2, '\0');
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  SHFileOperationA(&op);
}

HKEY CreateKey(HKEY root, const std::string& key) {
  HKEY k = nullptr;
  RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr);
  return k;
}

}  // namespace

void FilterSandbox::SetUp() {
  const std::string id = std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
  scratch_ = "Software\\HgFilterTests\\" + id;
  hklm_ = CreateKey(HKEY_CURRENT_USER, scratch_ + "\\HKLM");
  hkcu_ = CreateKey(HKEY_CURRENT_USER, scratch_ + "\\HKCU");
  ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, hklm_), ERROR_SUCCESS);
  ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, hkcu_), ERROR_SUCCESS);

  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  root = std::string(temp) + "hgfilters_" + id + "\\";
  places = {root + "filter\\", root + "sys", root + "win"};
  for (const std::string& dir : {root, places.filterDir, places.systemDir, places.windowsDir})
    CreateDirectoryA(dir.c_str(), nullptr);
  probes::OverrideSystemDir(places.systemDir);
  OSVERSIONINFOA nt4{};
  nt4.dwOSVersionInfoSize = sizeof nt4;
  nt4.dwMajorVersion = 4;
  nt4.dwPlatformId = VER_PLATFORM_WIN32_NT;
  probes::OverrideVersion(nt4);
  SetWinsock2(true);

  // win.com of a day that no download happens on, so that copied times are seen to be copied.
  WriteFile(places.WinCom(), "MZ");
  SYSTEMTIME st{1998, 5, 1, 11, 9, 30, 0, 0};
  FILETIME ft;
  SystemTimeToFileTime(&st, &ft);
  HANDLE h = CreateFileA(places.WinCom().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  SetFileTime(h, &ft, &ft, &ft);
  CloseHandle(h);
  ConfigureRas({});
}

void FilterSandbox::TearDown() {
  SetEnvironmentVariableA("HG_RAS_CONFIG", nullptr);
  probes::OverrideSystemDir(std::nullopt);
  probes::OverrideVersion(std::nullopt);
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegCloseKey(hklm_);
  RegCloseKey(hkcu_);
  SHDeleteKeyA(HKEY_CURRENT_USER, scratch_.c_str());
  DeleteTree(root.substr(0, root.size() - 1));
}

void FilterSandbox::SetDword(HKEY r, const std::string& key, const std::string& name, DWORD value) {
  HKEY k = CreateKey(r, key);
  RegSetValueExA(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(k);
}

void FilterSandbox::SetText(HKEY r, const std::string& key, const std::string& name, const std::string& value) {
  HKEY k = CreateKey(r, key);
  RegSetValueExA(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(k);
}

long long FilterSandbox::Dword(HKEY r, const std::string& key, const std::string& name) {
  DWORD value = 0, size = sizeof value, type = 0;
  HKEY k = nullptr;
  if (RegOpenKeyExA(r, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return -1;
  const LONG rc = RegQueryValueExA(k, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(k);
  return rc == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long long>(value) : -1;
}

std::string FilterSandbox::Text(HKEY r, const std::string& key, const std::string& name) {
  char value[1024] = {};
  DWORD size = sizeof value - 1, type = 0;
  HKEY k = nullptr;
  if (RegOpenKeyExA(r, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return {};
  RegQueryValueExA(k, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(k);
  return type == REG_SZ ? std::string(value) : std::string();
}

bool FilterSandbox::Exists(HKEY r, const std::string& key, const std::string& name) {
  HKEY k = nullptr;
  if (RegOpenKeyExA(r, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  const LONG rc = RegQueryValueExA(k, name.c_str(), nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(k);
  return rc == ERROR_SUCCESS;
}

void FilterSandbox::SetWinsock2(bool present) {
  const std::string path = places.systemDir + "\\ws2_32.dll";
  if (present)
    WriteFile(path, "x");
  else
    DeleteFileA(path.c_str());
}

void FilterSandbox::WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string FilterSandbox::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool FilterSandbox::FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool FilterSandbox::SameTimes(const std::string& a, const std::string& b) {
  WIN32_FILE_ATTRIBUTE_DATA da{}, db{};
  if (!GetFileAttributesExA(a.c_str(), GetFileExInfoStandard, &da) ||
      !GetFileAttributesExA(b.c_str(), GetFileExInfoStandard, &db))
    return false;
  return CompareFileTime(&da.ftLastWriteTime, &db.ftLastWriteTime) == 0 &&
         CompareFileTime(&da.ftCreationTime, &db.ftCreationTime) == 0;
}

void FilterSandbox::WriteDefinition(const std::vector<std::string>& plainLines) {
  WriteFile(places.filterDir + "wfileu.drv", JoinLines(EncipherLines(plainLines)));
}

std::vector<std::string> FilterSandbox::LogLines() const { return FileLines(places.windowsDir + "\\filtlog.txt"); }

int FilterSandbox::ServerPort(const std::string& name) {
  const int port = testing::ServerPort(name);
  if (port == 0) ADD_FAILURE() << "no server port " << name << " (HG_SERVERS_DIR=" << Env("HG_SERVERS_DIR") << ")";
  return port;
}

std::string FilterSandbox::TestFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("/").append(info->test_suite_name()).append("_").append(info->name());
  for (char& c : name)
    if (c == '/') c = '_';
  name[0] = '/';
  return name.append("/");
}

void FilterSandbox::ConfigureRas(const std::vector<std::string>& entries, const std::string& outcome) {
  std::ostringstream config;
  for (const std::string& entry : entries) config << "entry=" << entry << "\n";
  config << "outcome=" << outcome << "\ntrace=" << root << "ras-trace.txt\n";
  WriteFile(root + "ras.ini", config.str());
  SetEnvironmentVariableA("HG_RAS_CONFIG", (root + "ras.ini").c_str());
}

std::vector<std::string> FilterSandbox::RasTrace() const { return FileLines(root + "ras-trace.txt"); }

std::string FilterSandbox::RasLibrary() { return Env("HG_RAS_DLL"); }

}  // namespace filters::testing
