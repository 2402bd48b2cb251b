#include "console/filters/FilterFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/filters/FilterLog.h"
#include "console/filters/testing/FilterSandbox.h"

namespace filters {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;

class FilterFilesTest : public testing::FilterSandbox {
 protected:
  // The names in the filter folder.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((places.filterDir + "*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      if (found.cFileName[0] != '.') names.emplace_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
  }
};

TEST_F(FilterFilesTest, AReplacementThatCannotBeMovedInKeepsTheOldFile) {
  const std::string path = places.filterDir + "main.flt";
  WriteFile(path, "old filter");
  ASSERT_TRUE(ReplaceFileWith(path, "new filter"));
  EXPECT_EQ(ReadFile(path), "new filter");
  // Another program holds the file open and does not share deletion: the move must fail.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ReplaceFileWith(path, "newer filter"));
  CloseHandle(held);
  EXPECT_EQ(ReadFile(path), "new filter");
  EXPECT_THAT(FolderNames(), ElementsAre("main.flt"));  // no temporary file left behind
}

TEST_F(FilterFilesTest, TempNamesAreEightHexDigitsAndDiffer) {
  const std::string first = MakeTempName(".tmp"), second = MakeTempName(".tmp");
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(first.find_first_not_of("0123456789ABCDEF"), 8u) << first;
  EXPECT_THAT(first, EndsWith(".tmp"));
  EXPECT_NE(first, second);
}

TEST_F(FilterFilesTest, TheLogIsCreatedAndAppendedLineByLine) {
  const FilterLog log(places.windowsDir);
  log.Append("    Main (OK) Code 200");
  log.AppendTimed(" filter update finished (user)");
  EXPECT_EQ(log.Path(), places.windowsDir + "\\filtlog.txt");
  const std::string text = ReadFile(log.Path());
  EXPECT_THAT(text, ::testing::StartsWith("    Main (OK) Code 200\r\n"));
  EXPECT_THAT(text, EndsWith(" filter update finished (user)\r\n"));
  EXPECT_NE(text.substr(24, 1), " ");  // the time comes first
}

TEST_F(FilterFilesTest, TimesComeFromWinCom) {
  const std::string path = places.filterDir + "stamped.flt";
  WriteFile(path, "x");
  EXPECT_FALSE(SameTimes(path, places.WinCom()));
  CopyFileTimes(places.WinCom(), path);
  EXPECT_TRUE(SameTimes(path, places.WinCom()));
}

}  // namespace
}  // namespace filters
