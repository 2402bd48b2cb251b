#include "recorder/device/TraceBox.h"

#include <gtest/gtest.h>

#include <string>

#include "recorder/device/ShowTrace.h"

namespace {

using namespace device;

struct SeenBox {
  std::string caption;
  std::string text;
  bool topmost = false;
  int buttons = 0;
};

SeenBox seen;
HHOOK hook = nullptr;

// Message boxes differ in their control ids; what counts is what is visible.
BOOL CALLBACK ReadChild(HWND child, LPARAM) {
  if (!IsWindowVisible(child)) return TRUE;
  char className[32] = {};
  char text[256] = {};
  GetClassNameA(child, className, sizeof className);
  GetWindowTextA(child, text, sizeof text);
  if (std::string(className) == "Button") ++seen.buttons;
  if (std::string(className) == "Static" && text[0]) seen.text = text;
  return TRUE;
}

HWND openBox = nullptr;

// Runs from the box's own message loop, once the box is set up: reads it and presses OK.
void CALLBACK ReadAndAnswer(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  char text[256] = {};
  GetWindowTextA(openBox, text, sizeof text);
  seen.caption = text;
  seen.topmost = (GetWindowLongA(openBox, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  EnumChildWindows(openBox, ReadChild, 0);
  PostMessageA(openBox, WM_COMMAND, IDOK, 0);
}

LRESULT CALLBACK CatchBox(int code, WPARAM wParam, LPARAM lParam) {
  HWND box = reinterpret_cast<HWND>(wParam);
  char className[32] = {};
  if (code == HCBT_ACTIVATE) GetClassNameA(box, className, sizeof className);
  if (std::string(className) == "#32770" && !openBox) {
    openBox = box;
    SetTimer(nullptr, 0, 0, ReadAndAnswer);
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

TEST(TraceBox, DefaultIsASystemModalTraceBoxWithOneButton) {
  hook = SetWindowsHookExA(WH_CBT, CatchBox, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  ShowTrace("Cannot set cd speed.");
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(seen.caption, "trace");
  EXPECT_EQ(seen.text, "Cannot set cd speed.");
  EXPECT_TRUE(seen.topmost);
  EXPECT_EQ(seen.buttons, 1);
}

TEST(TraceBox, InstalledHandlerReplacesTheBoxUntilRemoved) {
  std::string got;
  const TraceHandler previous = SetTraceHandler([&got](const char* text) { got = text; });
  ShowTrace("Write data failed.");
  SetTraceHandler(previous);
  EXPECT_EQ(got, "Write data failed.");
  EXPECT_FALSE(previous);
}

}  // namespace
