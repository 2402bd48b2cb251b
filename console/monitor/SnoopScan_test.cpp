#include "console/monitor/SnoopScan.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/monitor/NameMask.h"
#include "console/monitor/testing/FakeDisk.h"
#include "console/monitor/testing/RecordingHost.h"

namespace snoop {
namespace {

using testing::FakeDisk;
using testing::RecordingHost;
using Strings = std::vector<std::string>;

const char kHit[] = "<title>Hit</title> drugs";

class SnoopScanTest : public ::testing::Test {
 protected:
  ScanEnd Scan(SearchKind kind) { return SnoopScan(disk, host, kind, words).Run(); }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const SnoopRow& row : host.rows) paths.push_back(row.path);
    return paths;
  }

  FakeDisk disk;
  RecordingHost host;
  WordMatcher words{SnoopWordList()};
};

TEST(NameMask, SystemMaskRules) {
  const struct {
    const char* name;
    const char* mask;
    bool matches;
  } cases[] = {
      {"index.htm", "*.htm*", true}, {"INDEX.HTML", "*.htm*", true}, {"a.htm.bak", "*.htm*", true},
      {"a.shtml", "*.htm*", false},  {"htm", "*.htm*", false},       {"x.gif", "*.gif", true},
      {"x.GIF", "*.gif", true},      {"x.gifs", "*.gif", false},     {"x.gif.gif", "*.gif", true},
      {"a.jpg", "?.jpg", true},      {"ab.jpg", "?.jpg", false},     {"", "*", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NameMatchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

TEST_F(SnoopScanTest, PagesWithAWordAreListedWithTitleDateAndPath) {
  disk.AddFile("C:\\web\\a.htm", "<title> Sex and drugs </title>", {2026, 1, 2, 13, 15});
  disk.AddFile("C:\\web\\b.html", "Sex and more sex");  // " sex " needs its blanks
  disk.AddFile("C:\\web\\c.HTM", "NUDE");
  disk.AddFile("C:\\web\\d.txt", "drugs");  // not a page
  disk.AddFile("C:\\web\\e.htm", "drugs", {}, {.hidden = true});
  disk.AddFile("C:\\web\\f.htm", "drugs", {}, {.system = true});
  disk.AddFile("C:\\web\\g.htm", "drugs");
  disk.MakeUnreadable("C:\\web\\g.htm");
  disk.AddFile("D:\\h.htm", "<TITLE></TITLE>white power");

  EXPECT_EQ(Scan(SearchKind::WebPages), ScanEnd::Finished);
  EXPECT_EQ(Paths(), (Strings{"C:\\web\\a.htm", "C:\\web\\c.HTM", "D:\\h.htm"}));
  EXPECT_EQ(host.Captions(), (Strings{"Sex and drugs", "No title", "No title"}));
  EXPECT_EQ(host.rows[0].date, "Fri - Jan 2, 2026 01:15 pm");
  EXPECT_EQ(host.rows[0].sortKey, "2026/01/02 - 01:15 pm");
  EXPECT_EQ(disk.CurrentDirectory(), "D:\\");  // left at the last disk's root
  EXPECT_EQ(host.statuses, (Strings{"Searching: C:\\", "Searching: C:\\web\\", "Searching: D:\\"}));
}

TEST_F(SnoopScanTest, PicturesCountOnlyInCacheOrTempFolders) {
  for (const char* folder : {"C:\\Temp\\", "C:\\Windows\\Temporary Internet Files\\", "C:\\a\\Cache\\",
                             "C:\\pictures\\", "C:\\cached\\sub\\", "C:\\attempt\\"})
    disk.AddFile(std::string(folder) + "x.gif", "GIF89a");
  disk.AddFile("C:\\Temp\\y.jpg", "JFIF");

  Scan(SearchKind::GifFiles);
  std::vector<std::string> paths = Paths();
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (Strings{"C:\\Temp\\x.gif", "C:\\Windows\\Temporary Internet Files\\x.gif",
                            "C:\\a\\Cache\\x.gif", "C:\\attempt\\x.gif", "C:\\cached\\sub\\x.gif"}));
  EXPECT_EQ(host.rows[0].caption, "x.gif");

  host.rows.clear();
  Scan(SearchKind::JpgFiles);
  EXPECT_EQ(Paths(), Strings{"C:\\Temp\\y.jpg"});
}

TEST_F(SnoopScanTest, HiddenFoldersSkippedSystemFoldersEntered) {
  disk.AddFolder("C:\\hidden\\", {.hidden = true});
  disk.AddFile("C:\\hidden\\a.htm", kHit);
  disk.AddFolder("C:\\system\\", {.system = true});
  disk.AddFile("C:\\system\\b.htm", kHit);
  disk.AddFolder("C:\\system\\hidden\\", {.hidden = true, .system = true});
  disk.AddFile("C:\\system\\hidden\\c.htm", kHit);

  Scan(SearchKind::WebPages);
  EXPECT_EQ(Paths(), Strings{"C:\\system\\b.htm"});
}

TEST_F(SnoopScanTest, FolderLinksAreFollowedButNoFolderIsEnteredTwice) {
  disk.AddFile("C:\\a\\page.htm", kHit);
  disk.AddLink("C:\\a\\loop\\", "C:\\");        // back to the root
  disk.AddLink("C:\\a\\self\\", "C:\\a\\");     // to itself
  disk.AddLink("C:\\b\\to-d\\", "D:\\data\\");  // across disks, before D: is reached
  disk.AddFile("D:\\data\\other.htm", kHit);

  EXPECT_EQ(Scan(SearchKind::WebPages), ScanEnd::Finished);
  EXPECT_EQ(Paths(), (Strings{"C:\\a\\page.htm", "C:\\b\\to-d\\other.htm"}));
  std::vector<std::string> listed = disk.Listed();
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end());
}

TEST_F(SnoopScanTest, DepthIsBounded) {
  std::string folder = "C:\\";
  for (int depth = 0; depth <= SnoopScan::kMaxDepth + 3; ++depth) {
    disk.AddFile(folder + "p.htm", kHit);
    folder += "d\\";
  }
  Scan(SearchKind::WebPages);
  EXPECT_EQ(host.rows.size(), static_cast<std::size_t>(SnoopScan::kMaxDepth + 1));
}

TEST_F(SnoopScanTest, FolderThatCannotBeReadIsPassedOver) {
  disk.AddFile("C:\\a\\locked\\inner\\p.htm", kHit);
  disk.MakeUnreadable("C:\\a\\locked\\");
  disk.AddFile("C:\\b\\p.htm", kHit);

  EXPECT_EQ(Scan(SearchKind::WebPages), ScanEnd::Finished);
  EXPECT_EQ(Paths(), Strings{"C:\\b\\p.htm"});
}

TEST_F(SnoopScanTest, StopTakesEffectAtTheNextFolder) {
  disk.AddFile("C:\\a\\1.htm", kHit);
  disk.AddFile("C:\\a\\2.htm", kHit);
  disk.AddFile("C:\\a\\sub\\3.htm", kHit);
  disk.AddFile("C:\\b\\4.htm", kHit);
  disk.AddFile("D:\\5.htm", kHit);
  // Stop is pressed while the first page is being handled: the folder's files still finish.
  host.onPump = [&] {
    if (!host.rows.empty()) host.stop = true;
  };

  EXPECT_EQ(Scan(SearchKind::WebPages), ScanEnd::Stopped);
  EXPECT_EQ(Paths(), (Strings{"C:\\a\\1.htm", "C:\\a\\2.htm"}));
  EXPECT_EQ(disk.CurrentDirectory(), "C:\\");  // the drive loop stopped too
}

TEST_F(SnoopScanTest, FullListEndsTheScanAtOnce) {
  for (int i = 0; i < 5; ++i) disk.AddFile("C:\\a\\" + std::to_string(i) + ".htm", kHit);
  disk.AddFile("C:\\b\\x.htm", kHit);
  host.capacity = 3;

  SnoopScan scan(disk, host, SearchKind::WebPages, words);
  EXPECT_EQ(scan.Run(), ScanEnd::ListFull);
  EXPECT_EQ(scan.Rows(), 3u);
  EXPECT_EQ(host.statuses.back(), "Searching: C:\\a\\");
}

}  // namespace
}  // namespace snoop
