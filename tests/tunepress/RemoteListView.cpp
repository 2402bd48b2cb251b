#include "tests/tunepress/RemoteListView.h"

#include <commctrl.h>

#include <stdexcept>

#include "tests/e2e/E2eDriver.h"

namespace tunepress_e2e {

namespace {

constexpr SIZE_T kRemoteBytes = 4096;
constexpr int kTextOffset = 256;

}  // namespace

RemoteListView::RemoteListView(HWND list) : list_(list) {
  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (process_) {
    remote_ = static_cast<char*>(VirtualAllocEx(process_, nullptr, kRemoteBytes, MEM_COMMIT, PAGE_READWRITE));
  }
  if (!remote_) throw std::runtime_error("cannot reach the list's process");
}

RemoteListView::~RemoteListView() {
  VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
  CloseHandle(process_);
}

int RemoteListView::Count() const { return static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0)); }

int RemoteListView::Focused() const {
  return static_cast<int>(SendMessageA(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

std::string RemoteListView::Text(int row, int column) const {
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = remote_ + kTextOffset;
  item.cchTextMax = static_cast<int>(kRemoteBytes - kTextOffset);
  WriteProcessMemory(process_, remote_, &item, sizeof item, nullptr);
  SendMessageA(list_, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(remote_));
  char text[kRemoteBytes - kTextOffset] = "";
  ReadProcessMemory(process_, remote_ + kTextOffset, text, sizeof text - 1, nullptr);
  return text;
}

RECT RemoteListView::RowOnScreen(int row) const {
  RECT rect{LVIR_BOUNDS, 0, 0, 0};
  WriteProcessMemory(process_, remote_, &rect, sizeof rect, nullptr);
  SendMessageA(list_, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(remote_));
  ReadProcessMemory(process_, remote_, &rect, sizeof rect, nullptr);
  MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void ClickAt(POINT screenPoint, bool rightButton) {
  // Input goes to the active window: a click on another window would only activate it.
  HWND top = GetAncestor(WindowFromPoint(screenPoint), GA_ROOT);
  SetForegroundWindow(top);
  e2e::WaitUntil([top] { return GetForegroundWindow() == top; });
  // Each event carries the position: a pointer moved by SetCursorPos may not be there yet when
  // the buttons come, and the click would land where it was before.
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  const LONG x = screenPoint.x * 65536 / w + 1, y = screenPoint.y * 65536 / h + 1;
  constexpr DWORD kAt = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  INPUT inputs[3]{};
  for (INPUT& in : inputs) {
    in.type = INPUT_MOUSE;
    in.mi.dx = x;
    in.mi.dy = y;
    in.mi.dwFlags = kAt;
  }
  inputs[1].mi.dwFlags |= rightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  inputs[2].mi.dwFlags |= rightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
  SendInput(3, inputs, sizeof(INPUT));
}

}  // namespace tunepress_e2e
