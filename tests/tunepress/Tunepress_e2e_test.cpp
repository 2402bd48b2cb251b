// tunepress.exe on the desktop under Wine: the play list built through the real open dialog and
// reordered through the pop-up menu, and recording to the test bed's emulated recorder.
#include <gtest/gtest.h>

#include "recorder/app/resource.h"
#include "tests/e2e/E2eDriver.h"
#include "tests/tunepress/RemoteListView.h"
#include "tests/tunepress/TunepressFolder.h"

namespace tunepress_e2e {
namespace {

using namespace e2e;

std::string AllSamplesQuoted() {
  std::string names;
  for (const char* song : kSampleSongs) names += std::string(names.empty() ? "" : " ") + "\"" + song + "\"";
  return names;
}

// Whether a pop-up menu is on the desktop.
bool MenuOpen() {
  HWND menu = FindWindowA("#32768", nullptr);
  return menu && IsWindowVisible(menu);
}

class Tunepress : public testing::Test {
 protected:
  // Starts the program in `folder` and waits for its main dialog.
  Control Start(const TunepressFolder& folder) {
    program_ = std::make_unique<RunningProgram>(folder.Program(), "", folder.Dir());
    return program_->WaitForWindow("Tunepress 1.04");
  }
  // Adds the three sample files through the open dialog.
  void InsertSamples(Control main) {
    Click(FindById(main, IDC_INSERT));
    ASSERT_TRUE(AnswerFileDialog("Open", AllSamplesQuoted()));
    RemoteListView list(FindById(main, IDC_PLAYLIST).hwnd);
    ASSERT_TRUE(WaitUntil([&] { return list.Count() == 3; }));
  }
  void ExitProgram(Control main) {
    Click(FindById(main, IDOK));
    EXPECT_TRUE(program_->WaitForExit());
    EXPECT_EQ(program_->ExitCode(), 0u);
  }

  std::unique_ptr<RunningProgram> program_;
};

TEST_F(Tunepress, BuildsThePlayListWithoutARecorder) {
  TunepressFolder folder("no-aspi", "");
  Control main = Start(folder);
  ASSERT_TRUE(main);
  EXPECT_EQ(Text(FindById(main, IDC_RECORDER_LINE)), "No CDR driver found.");
  EXPECT_EQ(Text(FindById(main, IDC_TOTALS)), "0 songs, total time: 00:00");
  InsertSamples(main);
  RemoteListView list(FindById(main, IDC_PLAYLIST).hwnd);
  EXPECT_EQ(list.Text(0, 0), "01 Plucked Melody");
  EXPECT_EQ(list.Text(0, 1), "00:06");
  EXPECT_EQ(list.Text(0, 2), folder.Path(kSampleSongs[0]));
  EXPECT_EQ(list.Text(2, 0), "03 Fading Chord");
  EXPECT_EQ(Text(FindById(main, IDC_TOTALS)), "3 songs, total time: 00:15");
  EXPECT_TRUE(IsEnabled(FindById(main, IDC_DELETE)));
  EXPECT_FALSE(IsEnabled(FindById(main, IDC_RECORD)));

  // A right click on the last row, in its path column, opens the menu; "&Up" moves the row.
  const RECT last = list.RowOnScreen(2);
  ClickAt(POINT{last.right - 20, (last.top + last.bottom) / 2}, true);
  ASSERT_TRUE(WaitUntil(MenuOpen));
  Screenshot(Control{FindWindowA("#32768", nullptr)}, "tunepress-popup-menu");
  PressKey('U');
  ASSERT_TRUE(WaitUntil([&] { return list.Text(1, 0) == "03 Fading Chord"; }));
  EXPECT_EQ(list.Text(1, 1), "00:05");
  EXPECT_EQ(list.Text(1, 2), folder.Path(kSampleSongs[2]));
  EXPECT_EQ(list.Text(2, 0), "02 Spoken Word");
  EXPECT_EQ(list.Focused(), 1);
  // Below the rows the menu does not open.
  ClickAt(POINT{last.left + 40, last.bottom + 60}, true);
  EXPECT_FALSE(WaitUntil(MenuOpen, 500ms));
  EXPECT_FALSE(Screenshot(main, "tunepress-play-list").empty());
  ExitProgram(main);
}

}  // namespace
}  // namespace tunepress_e2e
