#include "recorder/app/CSplashWnd.h"

#include "recorder/app/resource.h"

namespace app {

namespace {

const char kClassName[] = "TunepressSplash";

}  // namespace

CSplashWnd::~CSplashWnd() { DeleteObject(picture_); }

HWND CSplashWnd::Show(HWND mainWindow) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HBITMAP picture = LoadBitmapA(instance, MAKEINTRESOURCEA(IDB_SPLASH));
  if (!picture) return nullptr;
  WNDCLASSA cls{};
  cls.lpfnWndProc = WindowProc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  cls.lpszClassName = kClassName;
  RegisterClassA(&cls);  // fails harmlessly when registered by an earlier splash
  BITMAP size{};
  GetObjectA(picture, sizeof size, &size);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - size.bmWidth) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - size.bmHeight) / 2;
  auto* splash = new CSplashWnd(mainWindow, picture);
  HWND hwnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, "", WS_POPUP | WS_VISIBLE, x, y,
                              size.bmWidth, size.bmHeight, mainWindow, nullptr, instance, splash);
  if (!hwnd) {
    delete splash;
    return nullptr;
  }
  SetTimer(hwnd, kCloseTimer, kShownMs, nullptr);
  UpdateWindow(hwnd);
  return hwnd;
}

void CSplashWnd::Paint(HWND hwnd) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, picture_);
  BITMAP size{};
  GetObjectA(picture_, sizeof size, &size);
  BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
  EndPaint(hwnd, &paint);
}

LRESULT CALLBACK CSplashWnd::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
  }
  auto* splash = reinterpret_cast<CSplashWnd*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_PAINT:
      splash->Paint(hwnd);
      return 0;
    case WM_TIMER:
      if (wp == kCloseTimer) DestroyWindow(hwnd);
      return 0;
    case WM_NCDESTROY: {
      const HWND mainWindow = splash->mainWindow_;
      delete splash;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      if (mainWindow) UpdateWindow(mainWindow);
      break;
    }
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace app
