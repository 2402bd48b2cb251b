#include "console/filters/testing/FilterSandbox.h"

#include <shlwapi.h>
#include <shellapi.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>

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

}  // namespace

void FilterSandbox::SetUp() {
  ConsoleFixture::SetUp();
  SetWinsock2(true);
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  root = std::string(temp) + "hgfilters_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter) + "\\";
  places = {root + "filter\\", SysDir(), root + "win"};
  for (const std::string& dir : {root, places.filterDir, places.windowsDir}) CreateDirectoryA(dir.c_str(), nullptr);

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
  DeleteTree(root.substr(0, root.size() - 1));
  ConsoleFixture::TearDown();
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
