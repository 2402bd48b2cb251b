// The progress dialog and Custom Sites in-process: Cancel, the closing question, the place and
// the button layout on resize.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "console/ConsoleWindows.h"
#include "console/RunState.h"
#include "console/SettingsStore.h"
#include "console/testing/ConsoleFixture.h"

namespace console {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
const HKEY HKLM = HKEY_LOCAL_MACHINE;

class FilterForms : public testing::ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    SetFilterDir(SysDir() + "\\");
    SetWinsock2(true);
    windows = std::make_unique<ConsoleWindows>();
  }
  void TearDown() override {
    windows.reset();
    ConsoleFixture::TearDown();
  }
  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
  }
  static void SetMemo(ui::CustomControl& memo, const std::string& text) {
    SendMessageA(memo.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(memo.Handle(), EM_SETMODIFY, TRUE, 0);  // as typing leaves it
  }
  std::unique_ptr<ConsoleWindows> windows;
};

TEST_F(FilterForms, ProgressCancelStopsTheNetworkPartsUntilShownAgain) {
  TProgressDlg& progress = *windows->progress;
  int extra = 0;
  progress.OnCancel = [&] { ++extra; };
  progress.ShowProgress();
  EXPECT_TRUE(progress.Visible());
  EXPECT_EQ(progress.Caption(), "Download Progress");
  SendMessageA(progress.CancelBtn.Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(progress.CancelRequested());
  EXPECT_EQ(extra, 1);
  progress.CloseProgress();
  EXPECT_FALSE(progress.Visible());
  progress.ShowProgress();
  EXPECT_FALSE(progress.CancelRequested());
  progress.CloseProgress();
}

TEST_F(FilterForms, ClosingWithChangesAsksAndSavesOnYes) {
  TCustom& custom = *windows->custom;
  for (const int answer : {IDNO, IDYES}) {
    boxes.clear();
    boxAnswer = answer;
    custom.Show();
    custom.FormShow();
    SetMemo(custom.Memo1, "[blocked]");
    custom.FormClose();
    custom.Hide();
    EXPECT_THAT(Questions(), ElementsAre("Do you want to save your changes?")) << answer;
    EXPECT_EQ(Text(HKLM, settings::kNet98Key, "PHR01").empty(), answer == IDNO) << answer;
  }
  EXPECT_GE(Dword(HKLM, settings::WindowPlaceKey("CS"), "Width"), 0);
  EXPECT_GE(Dword(HKLM, settings::WindowPlaceKey("CS"), "Height"), 0);
}

TEST_F(FilterForms, CancelAndSaveLeaveNothingToAsk) {
  TCustom& custom = *windows->custom;
  custom.Show();
  custom.FormShow();
  SetMemo(custom.Memo2, "[allowed.example]");
  custom.CancelBtnClick();
  custom.FormClose();
  EXPECT_THAT(boxes, IsEmpty());
  EXPECT_FALSE(Exists(HKLM, settings::kNet98Key, "GURL02"));

  custom.FormShow();
  SetMemo(custom.Memo2, "[allowed.example]");
  custom.SaveBtnClick();
  custom.FormClose();
  EXPECT_THAT(modalForms, ElementsAre("TStatDialog"));  // the restart notice, shown once
  EXPECT_THAT(boxes, IsEmpty());
  EXPECT_EQ(Text(HKLM, settings::kNet98Key, "GURL02"), SysDir() + "\\usrgfil.dll");
  custom.Hide();
}

TEST_F(FilterForms, ResizeKeepsTheButtonsCentred) {
  TCustom& custom = *windows->custom;
  custom.Show();
  for (const int width : {420, 600, 777}) {
    custom.SetBounds(10, 10, width, 400);
    const int middle = (custom.ClientRect().right) / 2;
    EXPECT_EQ(custom.SaveBtn.Bounds().right, middle - 5) << width;
    EXPECT_EQ(custom.CancelBtn.Bounds().left, middle + 5) << width;
  }
  custom.Hide();
}

}  // namespace
}  // namespace console
