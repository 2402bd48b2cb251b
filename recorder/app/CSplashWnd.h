// The splash window: the product's picture, centred, for two seconds after the main dialog is
// made. Input does not close it earlier.
#pragma once

#include <windows.h>

namespace app {

class CSplashWnd {
 public:
  static constexpr UINT_PTR kCloseTimer = 1;
  static constexpr UINT kShownMs = 2000;

  // Shows the splash over `mainWindow`, which is repainted when it goes. The window frees
  // itself; the handle is for tests.
  static HWND Show(HWND mainWindow);

 private:
  CSplashWnd(HWND mainWindow, HBITMAP picture) : mainWindow_(mainWindow), picture_(picture) {}
  ~CSplashWnd();
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Paint(HWND hwnd);

  HWND mainWindow_;
  HBITMAP picture_;
};

}  // namespace app
