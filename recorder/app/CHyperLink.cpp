#include "recorder/app/CHyperLink.h"

#include <commctrl.h>

#include <vector>

#include "recorder/app/AppText.h"
#include "recorder/app/LinkCommand.h"

namespace app {

namespace {

struct LinkColours {
  COLORREF normal = RGB(0, 0, 255);
  COLORREF focused = RGB(0, 128, 128);
  COLORREF visited = RGB(128, 0, 128);
  COLORREF hover = RGB(255, 0, 0);
};

LinkColours& Colours() {
  static LinkColours colours;
  return colours;
}

// Cursor 106 of the Windows help program is a hand; copied once and shared by every link.
HCURSOR HandCursor() {
  static HCURSOR hand = [] {
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, MAX_PATH);
    HMODULE help = LoadLibraryExA((std::string(windows) + "\\winhlp32.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!help) return HCURSOR{};
    HCURSOR found = LoadCursorA(help, MAKEINTRESOURCEA(106));
    HCURSOR copy = found ? static_cast<HCURSOR>(CopyImage(found, IMAGE_CURSOR, 0, 0, 0)) : nullptr;
    FreeLibrary(help);
    return copy;
  }();
  return hand;
}

// The default value of a key of HKEY_CLASSES_ROOT; empty when there is none.
std::string ClassesValue(const std::string& key) {
  LONG size = 0;
  if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), nullptr, &size) != ERROR_SUCCESS || size <= 1) return {};
  std::vector<char> value(size + 1, '\0');
  if (RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value.data(), &size) != ERROR_SUCCESS) return {};
  return value.data();
}

bool IsPicture(HWND control) {
  const LONG type = GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK;
  return type == SS_BITMAP || type == SS_ICON;
}

}  // namespace

CHyperLink::Opener& CHyperLink::Opening() {
  static Opener opener{
      [](const std::string& address) {
        return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
      },
      [](const std::string& commandLine) { return WinExec(commandLine.c_str(), SW_SHOWNORMAL) > 31; },
      [](const std::string& text) {
        MessageBeep(MB_ICONEXCLAMATION);
        MessageBoxA(nullptr, text.c_str(), "Tunepress", MB_OK | MB_ICONEXCLAMATION);
      }};
  return opener;
}

CHyperLink::~CHyperLink() {
  if (tooltip_) DestroyWindow(tooltip_);
  if (font_) DeleteObject(font_);
}

void CHyperLink::Attach(HWND control) {
  Subclass(control);
  cursor_ = HandCursor();
  tooltip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, control, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
  ApplyFont();
  FitToText();
}

void CHyperLink::SetURL(const std::string& address) {
  url_ = address;
  if (!tooltip_) return;
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = GetParent(hwnd_);
  tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  tool.lpszText = const_cast<char*>(url_.c_str());
  SendMessageA(tooltip_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void CHyperLink::SetColours(COLORREF normal, COLORREF focused, COLORREF visited, COLORREF hover) {
  Colours() = {normal, focused, visited, hover};
}

void CHyperLink::SetOptions(DWORD options) {
  options_ = options;
  if (!hwnd_) return;
  ApplyFont();
  FitToText();
  Redraw();
}

void CHyperLink::SetVisited(bool visited) {
  visited_ = visited;
  if (hwnd_) Redraw();
}

COLORREF CHyperLink::TextColour() const {
  const LinkColours& colours = Colours();
  if (hovering_ && (options_ & kUseHover)) {
    return colours.hover == kSystemHighlight ? GetSysColor(COLOR_HIGHLIGHT) : colours.hover;
  }
  if ((options_ & kNoFocusColour) || !focused_) return visited_ ? colours.visited : colours.normal;
  return colours.focused;
}

bool CHyperLink::OpenLink() {
  Opener& opener = Opening();
  INT_PTR result = opener.shellOpen(url_);
  if (result <= 32) {
    const std::string registered = ClassesValue(ClassesValue(".htm") + "\\shell\\open\\command");
    if (!registered.empty() && opener.run(LinkCommand(registered, url_))) result = 33;
  }
  if (result <= 32) {
    opener.tell("Can't open link:\n\n" + FormatText("Unknown Error (%d) occurred.", static_cast<int>(result)));
    return false;
  }
  SetVisited(true);
  return true;
}

void CHyperLink::ApplyFont() {
  if (IsPicture(hwnd_)) return;
  HFONT current = reinterpret_cast<HFONT>(GetParent(hwnd_) ? SendMessageA(GetParent(hwnd_), WM_GETFONT, 0, 0) : 0);
  LOGFONTA look{};
  GetObjectA(current ? static_cast<HGDIOBJ>(current) : GetStockObject(DEFAULT_GUI_FONT), sizeof look, &look);
  look.lfUnderline = (options_ & kUnderline) ? TRUE : FALSE;
  if (font_) DeleteObject(font_);
  font_ = CreateFontIndirectA(&look);
}

void CHyperLink::FitToText() {
  if (!(options_ & kAutoSize) || IsPicture(hwnd_)) return;
  const std::string text = Text();
  HDC dc = GetDC(hwnd_);
  HGDIOBJ old = SelectObject(dc, font_);
  SIZE size{};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  SetWindowPos(hwnd_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHyperLink::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT client;
  GetClientRect(hwnd_, &client);
  // The dialog's own background, so that a change of colour leaves no trace of the old text.
  const auto brush = reinterpret_cast<HBRUSH>(
      SendMessageA(GetParent(hwnd_), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)));
  FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, TextColour());
  HGDIOBJ old = SelectObject(dc, font_);
  const std::string text = Text();
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &client, DT_LEFT | DT_TOP | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(hwnd_, &paint);
}

void CHyperLink::MouseMoved(POINT point) {
  RECT client;
  GetClientRect(hwnd_, &client);
  if (!hovering_) {
    hovering_ = true;
    SetCapture(hwnd_);
    Redraw();
  } else if (!PtInRect(&client, point)) {
    hovering_ = false;
    ReleaseCapture();
    Redraw();
  }
}

LRESULT CHyperLink::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_MOUSEMOVE:
      MouseMoved(POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))});
      return 0;
    case WM_LBUTTONDOWN:
      if (options_ & kFocusOnClick) SetFocus(hwnd_);
      if (options_ & kOpenOnPress) OpenLink();
      focused_ = true;
      Redraw();
      return 0;
    case WM_LBUTTONUP:
      if (focused_ && !(options_ & kOpenOnPress)) OpenLink();
      return 0;
    case WM_SETFOCUS:
      focused_ = true;
      Redraw();
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      hovering_ = false;
      Redraw();
      return 0;
    case WM_KEYDOWN:
      if (wp != VK_SPACE) break;
      OpenLink();
      return 0;
    case WM_SETCURSOR:
      if (!cursor_ || (options_ & kNoHandCursor)) break;
      SetCursor(cursor_);
      return TRUE;
    case WM_PAINT:
      if (IsPicture(hwnd_)) break;
      Paint();
      return 0;
  }
  return CallDefault(msg, wp, lp);
}

}  // namespace app
