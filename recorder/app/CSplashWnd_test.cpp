// The splash window in-process (headless): its picture's size, centred, and two seconds on
// screen whatever the user does.
#include "recorder/app/CSplashWnd.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(SplashWindow, ShowsThePictureCentredForTwoSecondsWhateverTheInput) {
  const DWORD start = GetTickCount();
  HWND splash = CSplashWnd::Show(nullptr);
  ASSERT_TRUE(splash);
  RECT r;
  GetWindowRect(splash, &r);
  EXPECT_EQ(r.right - r.left, 240);
  EXPECT_EQ(r.bottom - r.top, 90);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 240) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 90) / 2);
  EXPECT_EQ(GetWindowLongA(splash, GWL_STYLE) & (WS_CAPTION | WS_BORDER | WS_THICKFRAME), 0);
  SendMessageA(splash, WM_LBUTTONDOWN, MK_LBUTTON, 0);
  SendMessageA(splash, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(IsWindow(splash));
  // Gone once its timer has fired, and not before.
  MSG msg;
  while (IsWindow(splash) && GetTickCount() - start < 10000) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
      continue;
    }
    DispatchMessageA(&msg);
  }
  EXPECT_FALSE(IsWindow(splash));
  EXPECT_GE(GetTickCount() - start, 1900u);
}

}  // namespace
}  // namespace app
