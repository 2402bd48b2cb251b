// The dialog layer's modal loop: idle time, results, the owner, and what tests rely on.
#include "recorder/ui/Dialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace dlg {
namespace {

constexpr int kTestDialog = 900;

// Ends itself after a number of idle calls, posting itself one message half-way through.
class IdleDialog : public Dialog {
 public:
  IdleDialog() : Dialog(kTestDialog) {}
  bool OnIdle(long count) override {
    counts.push_back(count);
    if (counts.size() == 3) PostMessageA(Handle(), WM_USER, 0, 0);
    if (counts.size() == 6) EndDialog(42);
    return true;
  }
  std::vector<long> counts;
};

TEST(DialogModalLoop, ReportsIdleTimeCountingFromTheLastMessage) {
  IdleDialog dialog;
  EXPECT_EQ(dialog.DoModal(nullptr), 42);
  // The posted message restarts the count.
  EXPECT_EQ(dialog.counts, (std::vector<long>{0, 1, 2, 0, 1, 2}));
}

// A dialog that wants no more idle time waits for messages instead of spinning.
class QuietDialog : public Dialog {
 public:
  QuietDialog() : Dialog(kTestDialog) {}
  bool OnIdle(long) override {
    ++idleCalls;
    if (idleCalls == 1) SetTimer(Handle(), 1, 50, nullptr);
    return false;
  }
  void OnTimer(UINT_PTR) override {
    if (++ticks == 3) EndDialog(IDCANCEL);
  }
  int idleCalls = 0;
  int ticks = 0;
};

TEST(DialogModalLoop, WaitsForMessagesWhenNoIdleTimeIsWanted) {
  QuietDialog dialog;
  EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
  // Once after start and once after each timer message, not thousands of times.
  EXPECT_LE(dialog.idleCalls, 4);
  EXPECT_EQ(dialog.ticks, 3);
}

// A dialog that takes all idle time still gets its timer: a session's status line depends on it.
class BusyDialog : public Dialog {
 public:
  BusyDialog() : Dialog(kTestDialog) {}
  BOOL OnInitDialog() override {
    SetTimer(Handle(), 1, 20, nullptr);
    start = GetTickCount();
    return TRUE;
  }
  bool OnIdle(long) override {
    if (GetTickCount() - start > 5000) EndDialog(IDCANCEL);
    return true;
  }
  void OnTimer(UINT_PTR) override {
    if (++ticks == 3) EndDialog(IDOK);
  }
  DWORD start = 0;
  int ticks = 0;
};

TEST(DialogModalLoop, TimersTickWhileIdleTimeRunsContinuously) {
  BusyDialog dialog;
  EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
  EXPECT_EQ(dialog.ticks, 3);
}

TEST(DialogModalLoop, DisablesTheOwnerWhileItRuns) {
  HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(owner);
  bool ownerEnabledInside = true;
  Dialog::ModalHook() = [&](Dialog& dialog) {
    ownerEnabledInside = IsWindowEnabled(owner);
    EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), owner);
    PostMessageA(dialog.Handle(), WM_COMMAND, IDOK, 0);
  };
  Dialog dialog(kTestDialog);
  EXPECT_EQ(dialog.DoModal(owner), IDOK);
  Dialog::ModalHook() = nullptr;
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(dialog.Handle()));
  DestroyWindow(owner);
}

TEST(DialogModalLoop, EscapeAndTheCloseBoxCancel) {
  Dialog::ModalHook() = [](Dialog& dialog) { PostMessageA(dialog.Handle(), WM_CLOSE, 0, 0); };
  Dialog dialog(kTestDialog);
  EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
  Dialog::ModalHook() = nullptr;
}

// A quit request belongs to the loop outside the dialog: it ends the dialog and is kept.
TEST(DialogModalLoop, PassesAQuitRequestOn) {
  Dialog::ModalHook() = [](Dialog&) { PostQuitMessage(7); };
  Dialog dialog(kTestDialog);
  dialog.DoModal(nullptr);
  Dialog::ModalHook() = nullptr;
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST(DialogModalLoop, AMissingTemplateFailsWithoutTouchingTheOwner) {
  HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  Dialog dialog(12345);
  EXPECT_EQ(dialog.DoModal(owner), -1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

}  // namespace
}  // namespace dlg
