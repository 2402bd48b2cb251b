#include "recorder/app/CTipDlg.h"

#include <sys/stat.h>

#include "recorder/app/resource.h"
#include "recorder/device/ShowTrace.h"

namespace app {

namespace {

constexpr char kSection[] = "Tip";

std::string LoadText(int id) {
  char text[256] = "";
  LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
  return text;
}

std::string ModifiedText(const std::string& path) {
  struct _stat info {};
  if (_stat(path.c_str(), &info) != 0) return {};
  return TimeStampText(info.st_mtime);
}

}  // namespace

std::string CTipDlg::ProfilePath(const std::string& programDirectory) { return programDirectory + "\\tunepress.ini"; }

bool CTipDlg::ShowsAtStartup(const std::string& programDirectory) {
  return GetPrivateProfileIntA(kSection, "StartUp", 0, ProfilePath(programDirectory).c_str()) == 0;
}

CTipDlg::CTipDlg(const std::string& programDirectory)
    : dlg::Dialog(IDD_TIP),
      profile_(ProfilePath(programDirectory)),
      showAtStartup_(ShowsAtStartup(programDirectory)),
      white_(CreateSolidBrush(RGB(255, 255, 255))) {
  long position = GetPrivateProfileIntA(kSection, "FilePos", 0, profile_.c_str());
  std::string path = programDirectory + "/tips.txt";
  if (!file_.Open(path)) {
    path = "tips.txt";
    if (!file_.Open(path)) {
      tip_ = LoadText(IDS_TIP_FILE_ABSENT);
      return;
    }
  }
  // A changed file starts again at its first tip.
  const std::string modified = ModifiedText(path);
  char stored[64] = "";
  GetPrivateProfileStringA(kSection, "TimeStamp", "", stored, sizeof stored, profile_.c_str());
  if (modified != stored) {
    position = 0;
    WritePrivateProfileStringA(kSection, "TimeStamp", modified.c_str(), profile_.c_str());
  }
  if (!file_.Seek(position)) {
    device::ShowTrace(LoadText(IDS_TIP_FILE_CORRUPT).c_str());
    return;
  }
  NextTip();
}

CTipDlg::~CTipDlg() {
  if (file_.IsOpen()) {
    WritePrivateProfileStringA(kSection, "FilePos", std::to_string(file_.Offset()).c_str(), profile_.c_str());
  }
  DeleteObject(white_);
}

void CTipDlg::NextTip() {
  if (!file_.IsOpen()) return;
  tip_ = file_.Next().value_or("");
  if (Handle()) SetDlgItemTextA(Handle(), IDC_TIP_TEXT, tip_.c_str());
}

BOOL CTipDlg::OnInitDialog() {
  CheckDlgButton(Handle(), IDC_TIP_STARTUP, showAtStartup_ ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemTextA(Handle(), IDC_TIP_TEXT, tip_.c_str());
  if (!file_.IsOpen()) EnableWindow(Item(IDC_TIP_NEXT), FALSE);
  return TRUE;
}

bool CTipDlg::OnCommand(int id, int code, HWND control) {
  if (id != IDC_TIP_NEXT) return dlg::Dialog::OnCommand(id, code, control);
  NextTip();
  return true;
}

void CTipDlg::OnOK() {
  const bool ticked = IsDlgButtonChecked(Handle(), IDC_TIP_STARTUP) == BST_CHECKED;
  WritePrivateProfileStringA(kSection, "StartUp", ticked ? "0" : "1", profile_.c_str());
  EndDialog(IDOK);
}

bool CTipDlg::HandleMessage(UINT msg, WPARAM, LPARAM lp, LRESULT& result) {
  if (msg == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lp) == Item(IDC_TIP_TEXT)) {
    result = reinterpret_cast<LRESULT>(white_);
    return true;
  }
  if (msg == WM_PAINT) {
    PaintHeading();
    return true;
  }
  return false;
}

// The frame white, the bulb in its corner and "Did you know..." beside it on one line.
void CTipDlg::PaintHeading() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Handle(), &paint);
  RECT frame;
  GetWindowRect(Item(IDC_TIP_FRAME), &frame);
  MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&frame), 2);
  FillRect(dc, &frame, white_);
  HBITMAP bulb = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_TIP_BULB));
  BITMAP size{};
  GetObjectA(bulb, sizeof size, &size);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ oldBitmap = SelectObject(memory, bulb);
  BitBlt(dc, frame.left + 1, frame.top + 1, size.bmWidth, size.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, oldBitmap);
  DeleteDC(memory);
  DeleteObject(bulb);
  RECT heading{frame.left + size.bmWidth + 8, frame.top + 1, frame.right - 4, frame.top + 1 + size.bmHeight};
  const std::string text = LoadText(IDS_DID_YOU_KNOW);
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0)));
  SetBkMode(dc, TRANSPARENT);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &heading, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  SelectObject(dc, oldFont);
  EndPaint(Handle(), &paint);
}

}  // namespace app
