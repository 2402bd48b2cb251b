#include "console/filters/CustomLists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/SettingsStore.h"
#include "console/filters/LineFile.h"
#include "console/filters/testing/FilterSandbox.h"

namespace filters {
namespace {

using settings::kNet98Key;
using settings::kNetKey;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
const HKEY HKLM = HKEY_LOCAL_MACHINE;

class CustomListsTest : public testing::FilterSandbox {
 protected:
  std::string BlockFile() const { return places.filterDir + "usrfil.dll"; }
  std::string AllowFile() const { return places.filterDir + "usrgfil.dll"; }
};

TEST_F(CustomListsTest, SavedListsArePublishedAndReadBackWithoutBlankLines) {
  const CustomLists lists{{"[bad site]", "", "[  spaced phrase ]", ""}, {"[good.example]"}};
  SaveCustomLists(lists, places);
  EXPECT_EQ(Text(HKLM, kNet98Key, "PHR01"), BlockFile());
  EXPECT_EQ(Text(HKLM, kNet98Key, "GURL02"), AllowFile());
  EXPECT_EQ(Dword(HKLM, kNet98Key, "RL"), 1);
  EXPECT_TRUE(SameTimes(BlockFile(), places.WinCom()));
  // Blank lines are stored, enciphered from the key with the rest of the file.
  EXPECT_EQ(ReadFile(BlockFile()), JoinLines(EncipherLines(lists.block)));
  const std::string first = ReadFile(BlockFile()), firstAllow = ReadFile(AllowFile());
  SaveCustomLists(lists, places);
  EXPECT_EQ(ReadFile(BlockFile()), first);
  EXPECT_EQ(ReadFile(AllowFile()), firstAllow);

  const CustomLists loaded = LoadCustomLists();
  EXPECT_THAT(loaded.block, ElementsAre("[bad site]", "[  spaced phrase ]"));
  EXPECT_THAT(loaded.allow, ElementsAre("[good.example]"));
}

TEST_F(CustomListsTest, AnEmptyListUnpublishesItsFileAndLeavesItOnDisk) {
  SaveCustomLists({{"[x]"}, {"[y]"}}, places);
  SaveCustomLists({{}, {}}, places);
  EXPECT_EQ(Text(HKLM, kNet98Key, "PHR01"), "");
  EXPECT_EQ(Text(HKLM, kNet98Key, "GURL02"), "");
  EXPECT_TRUE(FileExists(BlockFile()));
  const CustomLists loaded = LoadCustomLists();
  EXPECT_THAT(loaded.block, IsEmpty());
  EXPECT_THAT(loaded.allow, IsEmpty());
}

TEST_F(CustomListsTest, WithoutWinsock2TheAllowListIsReadButNeverSaved) {
  SetText(HKLM, kNet98Key, "GURL02", AllowFile());
  WriteFile(AllowFile(), JoinLines(EncipherLines({"[kept.example]"})));
  SetWinsock2(false);
  SaveCustomLists({{"[old engine]"}, {"[new.example]"}}, places);
  EXPECT_EQ(Text(HKLM, kNetKey, "PHR01"), BlockFile());
  EXPECT_FALSE(Exists(HKLM, kNet98Key, "PHR01"));
  EXPECT_FALSE(Exists(HKLM, kNet98Key, "RL"));
  const CustomLists loaded = LoadCustomLists();
  EXPECT_THAT(loaded.block, ElementsAre("[old engine]"));
  EXPECT_THAT(loaded.allow, ElementsAre("[kept.example]"));
}

TEST_F(CustomListsTest, APathThatNamesNoFileLoadsEmpty) {
  SetText(HKLM, kNet98Key, "PHR01", places.filterDir + "gone.dll");
  EXPECT_THAT(LoadCustomLists().block, IsEmpty());
}

}  // namespace
}  // namespace filters
