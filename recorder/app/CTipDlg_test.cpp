// The tip of the day in-process (headless): skipped lines, wrapping, the stored position and
// the time-stamp rule, the start-up box, and no tips file at all.
#include "recorder/app/CTipDlg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "recorder/app/resource.h"
#include "recorder/audio/testing/AudioTestFiles.h"

namespace app {
namespace {

using audio::test::Bytes;

class TipTest : public testing::Test {
 protected:
  // The dialog falls back to tips.txt in the current folder: that is the scratch folder too.
  void SetUp() override {
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(Directory().c_str());
  }
  void TearDown() override { SetCurrentDirectoryA(previous); }
  void WriteTips(const std::string& text) { dir.Write("tips.txt", Bytes(text.begin(), text.end())); }
  std::string Directory() const {
    std::string path = dir.Path("");
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
  }
  // The tip a freshly made dialog shows, and that of "&Next Tip" pressed `next` times.
  std::vector<std::string> Shown(int next) {
    CTipDlg tip(Directory());
    EXPECT_TRUE(tip.Create(nullptr));
    std::vector<std::string> shown{tip.TipText()};
    for (int i = 0; i < next; ++i) {
      SendMessageA(tip.Handle(), WM_COMMAND, IDC_TIP_NEXT, 0);
      char text[1024] = "";
      GetDlgItemTextA(tip.Handle(), IDC_TIP_TEXT, text, sizeof text);
      shown.push_back(text);
    }
    return shown;
  }

  audio::test::ScratchDir dir;
  char previous[MAX_PATH] = "";
};

TEST_F(TipTest, SkipsCommentsIndentedAndEmptyLinesAndWrapsAround) {
  WriteTips("; comment\r\n\r\nFirst tip\r\n  indented\r\n\tTabbed\r\nSecond tip\r\n;last comment\r\n");
  EXPECT_EQ(Shown(3), (std::vector<std::string>{"First tip", "Second tip", "First tip", "Second tip"}));
}

TEST_F(TipTest, GoesOnWhereTheLastDialogStoppedUntilTheFileChanges) {
  WriteTips("One\nTwo\nThree\n");
  EXPECT_EQ(Shown(0), (std::vector<std::string>{"One"}));
  EXPECT_EQ(Shown(1), (std::vector<std::string>{"Two", "Three"}));
  EXPECT_EQ(Shown(0), (std::vector<std::string>{"One"}));
  const std::filesystem::path tips = dir.Path("tips.txt");
  std::filesystem::last_write_time(tips, std::filesystem::last_write_time(tips) - std::chrono::hours(1));
  EXPECT_EQ(Shown(0), (std::vector<std::string>{"One"})) << "a changed file starts again";
}

TEST_F(TipTest, AFileWithoutTipsShowsNothingAndEnds) {
  WriteTips("; only a comment\n   and an indented line\n\n");
  EXPECT_EQ(Shown(2), (std::vector<std::string>{"", "", ""}));
}

TEST_F(TipTest, WithoutATipsFileNextIsOff) {
  CTipDlg tip(Directory());
  ASSERT_TRUE(tip.Create(nullptr));
  EXPECT_EQ(tip.TipText(), "Tips file does not exist in the prescribed directory");
  EXPECT_FALSE(IsWindowEnabled(tip.Item(IDC_TIP_NEXT)));
  char caption[64];
  GetWindowTextA(tip.Handle(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Tip of the Day");
}

TEST_F(TipTest, TheStartUpBoxDecidesWhetherTheTipOpensWithTheProgram) {
  WriteTips("One\n");
  EXPECT_TRUE(CTipDlg::ShowsAtStartup(Directory()));
  {
    CTipDlg tip(Directory());
    ASSERT_TRUE(tip.Create(nullptr));
    EXPECT_EQ(IsDlgButtonChecked(tip.Handle(), IDC_TIP_STARTUP), BST_CHECKED);
    CheckDlgButton(tip.Handle(), IDC_TIP_STARTUP, BST_UNCHECKED);
    SendMessageA(tip.Handle(), WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(tip.Ended());
  }
  EXPECT_FALSE(CTipDlg::ShowsAtStartup(Directory()));
}

}  // namespace
}  // namespace app
