// The scan over a real scratch disk of the Wine prefix: drive S: is a fixed disk mapped to a
// folder of the build tree (with two folder links that loop), T: a CD-ROM; the CTest fixture
// testing/scratch-disk.sh maps both before this runs.
#include "console/monitor/Win32SnoopDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "console/monitor/testing/RecordingHost.h"

namespace console {
namespace {

using Strings = std::vector<std::string>;
const char kHit[] = "<title>Hit</title> drugs";

// The real disk, kept to the scratch disk so that a scan stays off C: and Z:.
class ScratchDisk : public Win32SnoopDisk {
 public:
  std::vector<std::string> FixedDiskRoots() override { return {"S:\\"}; }
};

void Write(const std::string& path, const std::string& contents) {
  std::ofstream(path, std::ios::binary) << contents;
}

void MakeFolder(const std::string& folder, DWORD attributes = 0) {
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) << folder;
  if (attributes) {
    ASSERT_TRUE(SetFileAttributesA(folder.c_str(), attributes)) << folder;
  }
}

void SetLocalWriteTime(const std::string& path, WORD year, WORD month, WORD day, WORD hour, WORD minute) {
  SYSTEMTIME local = {year, month, 0, day, hour, minute, 0, 0};
  FILETIME localTime, utc;
  ASSERT_TRUE(SystemTimeToFileTime(&local, &localTime));
  ASSERT_TRUE(LocalFileTimeToFileTime(&localTime, &utc));
  HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  SetFileTime(file, nullptr, nullptr, &utc);
  CloseHandle(file);
}

std::vector<std::string> SortedPaths(const snoop::testing::RecordingHost& host) {
  std::vector<std::string> paths;
  for (const auto& row : host.rows) paths.push_back(row.path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

class ScratchScan : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* folder :
         {"S:\\Temp\\", "S:\\pictures\\", "S:\\pages\\", "S:\\gone\\", "S:\\gone\\inner\\"})
      MakeFolder(folder);
    MakeFolder("S:\\hidden\\", FILE_ATTRIBUTE_HIDDEN);
    MakeFolder("S:\\system\\", FILE_ATTRIBUTE_SYSTEM);
    Write("S:\\Temp\\pic.gif", "GIF89a");
    Write("S:\\pictures\\pic.gif", "GIF89a");
    Write("S:\\pages\\hit.htm", kHit);
    SetLocalWriteTime("S:\\pages\\hit.htm", 2026, 1, 2, 13, 15);
    Write("S:\\pages\\miss.html", "<title>Essex</title> Sussex and Wessex");
    Write("S:\\pages\\hidden.htm", kHit);
    SetFileAttributesA("S:\\pages\\hidden.htm", FILE_ATTRIBUTE_HIDDEN);
    Write("S:\\pages\\locked.htm", kHit);
    Write("S:\\hidden\\h.htm", kHit);
    Write("S:\\system\\s.htm", kHit);
    Write("S:\\loops\\a\\b\\l.htm", kHit);
    Write("S:\\gone\\trigger.htm", "nothing here");
    Write("S:\\gone\\inner\\g.htm", kHit);
    // A folder whose path is longer than the system's path slot.
    std::wstring deep = L"\\\\?\\S:\\deep";
    CreateDirectoryW(deep.c_str(), nullptr);
    for (int i = 0; i < 3; ++i) {
      deep += L"\\" + std::wstring(100, L'x');
      CreateDirectoryW(deep.c_str(), nullptr);
    }
    HANDLE file =
        CreateFileW((deep + L"\\d.htm").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, kHit, sizeof kHit - 1, &written, nullptr);
    CloseHandle(file);
  }

  ScratchDisk disk;
  snoop::testing::RecordingHost host;
  snoop::WordMatcher words{snoop::SnoopWordList()};
};

TEST(Win32SnoopDisk, OnlyFixedDisksAreScanned) {
  const Strings roots = Win32SnoopDisk().FixedDiskRoots();
  EXPECT_NE(std::find(roots.begin(), roots.end(), "C:\\"), roots.end());
  EXPECT_NE(std::find(roots.begin(), roots.end(), "S:\\"), roots.end());
  EXPECT_EQ(std::find(roots.begin(), roots.end(), "T:\\"), roots.end());  // the CD-ROM
}

TEST(Win32SnoopDisk, ReadsWholeFilesOfEverySize) {
  Win32SnoopDisk disk;
  const std::string path = "S:\\read.bin";
  for (std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 3000000u, 20000000u, 5u}) {
    std::string contents(size, '\0');
    for (std::size_t i = 0; i < size; ++i) contents[i] = static_cast<char>(i * 7 + i / 251);
    Write(path, contents);
    const auto read = disk.ReadFile(path, size);
    ASSERT_TRUE(read) << size;
    EXPECT_TRUE(*read == contents) << size;
    // A file that grew after it was listed is still read whole.
    const auto grown = disk.ReadFile(path, size / 3);
    ASSERT_TRUE(grown) << size;
    EXPECT_TRUE(*grown == contents) << size;
  }
  EXPECT_FALSE(disk.ReadFile("S:\\no such file.htm", 10));
  DeleteFileA(path.c_str());
}

TEST_F(ScratchScan, PagesFoundAndFoldersChosenAsTheyShouldBe) {
  // A file held open without sharing cannot be read; the scan passes over it without a word.
  HANDLE locked = CreateFileA("S:\\pages\\locked.htm", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  // The folder "inner" is listed with "gone" and removed before the scan gets to enter it.
  host.onPump = [&] {
    if (host.statuses.empty() || host.statuses.back() != "Searching: S:\\gone\\") return;
    DeleteFileA("S:\\gone\\inner\\g.htm");
    RemoveDirectoryA("S:\\gone\\inner");
  };
  const snoop::ScanEnd end = snoop::SnoopScan(disk, host, snoop::SearchKind::WebPages, words).Run();
  CloseHandle(locked);

  EXPECT_EQ(end, snoop::ScanEnd::Finished);
  EXPECT_EQ(SortedPaths(host),
            (Strings{"S:\\loops\\a\\b\\l.htm", "S:\\pages\\hit.htm", "S:\\system\\s.htm"}));
  const auto hit = std::find_if(host.rows.begin(), host.rows.end(),
                                [](auto& r) { return r.path == "S:\\pages\\hit.htm"; });
  ASSERT_NE(hit, host.rows.end());
  EXPECT_EQ(hit->caption, "Hit");
  EXPECT_EQ(hit->date, "Fri - Jan 2, 2026 01:15 pm");
  EXPECT_EQ(hit->sortKey, "2026/01/02 - 01:15 pm");
  // The looping links are there as folders and were followed, but no folder was searched twice.
  std::vector<snoop::FolderEntry> entries;
  ASSERT_TRUE(disk.ListFolder("S:\\loops\\a\\", entries));
  EXPECT_TRUE(
      std::any_of(entries.begin(), entries.end(), [](auto& e) { return e.name == "root" && e.folder; }));
  Strings statuses = host.statuses;
  std::sort(statuses.begin(), statuses.end());
  EXPECT_EQ(std::adjacent_find(statuses.begin(), statuses.end()), statuses.end());
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Searching: S:\\loops\\a\\b\\"), statuses.end());
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  EXPECT_STREQ(current, "S:\\");
}

TEST_F(ScratchScan, PicturesOnlyFromTempFolders) {
  snoop::SnoopScan(disk, host, snoop::SearchKind::GifFiles, words).Run();
  EXPECT_EQ(SortedPaths(host), Strings{"S:\\Temp\\pic.gif"});
  EXPECT_EQ(host.rows.at(0).caption, "pic.gif");
}

TEST_F(ScratchScan, StopIsHonouredAtTheNextFolder) {
  std::size_t foldersAtStop = 0;
  host.onPump = [&] {
    if (host.rows.empty() || host.stop) return;
    host.stop = true;
    foldersAtStop = host.statuses.size();
  };
  EXPECT_EQ(snoop::SnoopScan(disk, host, snoop::SearchKind::WebPages, words).Run(), snoop::ScanEnd::Stopped);
  EXPECT_EQ(host.statuses.size(), foldersAtStop);  // no folder searched after Stop
  for (const auto& row : host.rows)
    EXPECT_EQ(row.path.substr(0, row.path.rfind('\\')),
              host.rows[0].path.substr(0, host.rows[0].path.rfind('\\')));
}

}  // namespace
}  // namespace console
