#include "console/ui/PageControl.h"

#include <commctrl.h>

#include <algorithm>

#include "console/ui/Application.h"
#include "console/ui/Form.h"

namespace ui {
namespace {

const char kPageClass[] = "HgTabSheet";

// Controls on a page tell the page, not the form; the form routes every notification, so the
// page hands them up.
LRESULT CALLBACK PageProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      return SendMessageA(GetAncestor(wnd, GA_ROOT), msg, wp, lp);
    default:
      return DefWindowProcA(wnd, msg, wp, lp);
  }
}

void RegisterPageClass() {
  WNDCLASSA existing;
  if (GetClassInfoA(Application::Instance(), kPageClass, &existing)) return;
  WNDCLASSA cls{};
  cls.lpfnWndProc = PageProc;
  cls.hInstance = Application::Instance();
  cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = kPageClass;
  RegisterClassA(&cls);
}

}  // namespace

void TabSheet::Create(PageControl& pages, const std::string& caption) {
  RegisterPageClass();
  pages_ = &pages;
  const RECT r = pages.Bounds();
  // Pages are siblings laid over the tab control's display area (placed when made), not its
  // children, so that the tab control never has to pass on their notifications.
  Declare(pages.Parent(), kPageClass, WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, caption, r.left, r.top,
          r.right - r.left, r.bottom - r.top);
  pages.AddPage(*this);
}

Form& TabSheet::ParentForm() { return *OwnerForm(); }

void TabSheet::ApplyState() {
  const RECT r = pages_->PageBounds();
  SetWindowPos(ExistingHandle(), HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
}

void PageControl::Create(Container& parent, int x, int y, int width, int height) {
  parent_ = &parent;
  Declare(parent, WC_TABCONTROLA, WS_TABSTOP | WS_CLIPSIBLINGS, 0, "", x, y, width, height);
}

void PageControl::AddPage(TabSheet& page) {
  pages_.push_back(&page);
  page.SetVisible(pages_.size() == 1);
  if (ExistingHandle()) InsertTab(PageCount() - 1);
}

void PageControl::InsertTab(int index) {
  std::string caption = Page(index).Text();
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = caption.data();
  SendMessageA(ExistingHandle(), TCM_INSERTITEMA, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&item));
}

void PageControl::ApplyState() {
  for (int i = 0; i < PageCount(); ++i) InsertTab(i);
  SendMessageA(ExistingHandle(), TCM_SETCURSEL, static_cast<WPARAM>(active_), 0);
}

RECT PageControl::PageBounds() {
  RECT r = Bounds();
  if (!ExistingHandle()) return r;
  SendMessageA(ExistingHandle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  return r;
}

void PageControl::SetActivePage(const TabSheet& page) {
  const auto it = std::find(pages_.begin(), pages_.end(), &page);
  if (it != pages_.end()) SetActivePageIndex(static_cast<int>(it - pages_.begin()));
}

void PageControl::SetActivePageIndex(int index) {
  if (index < 0 || index >= PageCount()) return;
  active_ = index;
  if (ExistingHandle()) SendMessageA(ExistingHandle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowActivePage();
}

void PageControl::ShowActivePage() {
  for (int i = 0; i < PageCount(); ++i) Page(i).SetVisible(i == active_);
}

LRESULT PageControl::Notify(NMHDR& header) {
  if (header.code == static_cast<UINT>(TCN_SELCHANGING)) return OnChanging && !OnChanging() ? TRUE : FALSE;
  if (header.code == static_cast<UINT>(TCN_SELCHANGE)) {
    active_ = static_cast<int>(SendMessageA(ExistingHandle(), TCM_GETCURSEL, 0, 0));
    ShowActivePage();
    if (OnChange) OnChange();
    return 0;
  }
  return Control::Notify(header);
}

}  // namespace ui
