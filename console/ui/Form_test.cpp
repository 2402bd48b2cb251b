#include "console/ui/Form.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "console/testing/ConsoleFixture.h"
#include "console/ui/Controls.h"
#include "console/ui/Menu.h"
#include "console/ui/PageControl.h"
#include "console/ui/Timer.h"
#include "console/ui/Tooltips.h"

namespace ui {
namespace {

using FormLayer = console::testing::ConsoleFixture;

// A form with one control of each kind, two pages and a menu; it lays out its memo on resize.
class SampleForm : public Form {
 public:
  SampleForm() : Form("HgSampleForm", "Sample") { Create(WS_OVERLAPPEDWINDOW, 400, 300); }

  CheckBox Box;
  Edit Name, Memo;
  Button Ok;
  Label Note;
  ListBox List;
  ComboBox Choice;
  PageControl Pages;
  TabSheet First, Second;
  Button OnSecond;
  CustomControl View;
  Tooltips Hints;
  MainMenu Menu;
  Timer Tick;
  int resized = 0;

  void FormResize() override {
    ++resized;
    const RECT client = ClientRect();
    Memo.SetBounds(0, 200, client.right, client.bottom - 200);
  }

 protected:
  void BuildControls() override {
    Menu.Create(*this);
    Menu.AddPopup("&File");
    Menu.AddItem("E&xit", [this] { Close(); });
    Box.Create(*this, 8, 8, 120, 18, 0, "Box");
    Name.Create(*this, 8, 30, 120, 22);
    Ok.Create(*this, "OK", 8, 56, 75, 25, IDOK);
    Note.Create(*this, "Note", 8, 84, 120, 16);
    List.Create(*this, 140, 8, 100, 80);
    Choice.Create(*this, 140, 92, 100, 120);
    Pages.Create(*this, 250, 8, 140, 120);
    First.Create(Pages, "First");
    Second.Create(Pages, "Second");
    OnSecond.Create(Second, "Press", 8, 8, 60, 24);
    View.Create(*this, WC_LISTVIEWA, LVS_REPORT, WS_EX_CLIENTEDGE, 8, 104, 120, 90);
    Memo.Create(*this, 0, 200, 400, 100, Edit::Multiline);
    Hints.Create(*this);
    Hints.Add(Ok, "Confirm");
    Tick.Create(*this, 60000);
  }
};

TEST_F(FormLayer, AHiddenFormHasNoWindowUntilFirstShown) {
  SampleForm form;
  EXPECT_FALSE(form.HandleAllocated());
  EXPECT_FALSE(form.Box.HandleAllocated());
  EXPECT_FALSE(form.OnSecond.HandleAllocated());
  EXPECT_EQ(form.Caption(), "Sample");
  form.Show();
  ASSERT_TRUE(form.HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(form.Handle()));
  for (Control* c : std::initializer_list<Control*>{&form.Box, &form.Name, &form.Ok, &form.Note, &form.List,
                                                    &form.Choice, &form.Pages, &form.First, &form.Second,
                                                    &form.OnSecond, &form.View, &form.Memo})
    EXPECT_TRUE(IsWindow(c->Handle())) << c->Id();
  EXPECT_EQ(GetParent(form.OnSecond.Handle()), form.Second.Handle());
  EXPECT_EQ(GetMenu(form.Handle()), form.Menu.Handle());
  EXPECT_EQ(form.Hints.TextOf(form.Ok), "Confirm");  // read back from the tooltip control
  // The client area keeps its declared size under the menu bar.
  EXPECT_EQ(form.ClientRect().right, 400);
  EXPECT_EQ(form.ClientRect().bottom, 300);
}

TEST_F(FormLayer, StateSetBeforeTheWindowShowsOnceItExists) {
  SampleForm form;
  form.SetCaption("Changed");
  form.SetBounds(40, 50, 500, 400);
  form.Box.SetChecked(true);
  form.Name.SetText("typed");
  form.Name.SetReadOnly(true);
  form.Ok.SetEnabled(false);
  form.Note.Hide();
  form.List.SetItems({"one", "two", "three"});
  form.List.SetItemIndex(1);
  form.Choice.AddItem("alpha");
  form.Choice.AddItem("beta");
  form.Choice.SetItemIndex(1);
  form.Pages.SetActivePage(form.Second);
  ASSERT_FALSE(form.HandleAllocated());

  const HWND wnd = form.Handle();
  char text[64] = {};
  GetWindowTextA(wnd, text, sizeof text);
  EXPECT_STREQ(text, "Changed");
  RECT r{};
  GetWindowRect(wnd, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.bottom - r.top, 400);
  EXPECT_EQ(SendMessageA(form.Box.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  GetWindowTextA(form.Name.Handle(), text, sizeof text);
  EXPECT_STREQ(text, "typed");
  EXPECT_TRUE(GetWindowLongA(form.Name.Handle(), GWL_STYLE) & ES_READONLY);
  EXPECT_FALSE(IsWindowEnabled(form.Ok.Handle()));
  EXPECT_FALSE(GetWindowLongA(form.Note.Handle(), GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(SendMessageA(form.List.Handle(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(form.List.Handle(), LB_GETCURSEL, 0, 0), 1);
  SendMessageA(form.List.Handle(), LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "three");
  EXPECT_EQ(SendMessageA(form.Choice.Handle(), CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(form.Choice.Handle(), CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessageA(form.Pages.Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageA(form.Pages.Handle(), TCM_GETCURSEL, 0, 0), 1);
  EXPECT_TRUE(GetWindowLongA(form.Second.Handle(), GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongA(form.First.Handle(), GWL_STYLE) & WS_VISIBLE);

  // And the objects now read the windows, so what the user changes is what they report.
  SendMessageA(form.Box.Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
  SetWindowTextA(form.Name.Handle(), "by hand");
  EXPECT_FALSE(form.Box.Checked());
  EXPECT_EQ(form.Name.Text(), "by hand");
}

// Clicks the tab of a page as the user would.
void ClickTab(PageControl& pages, int index) {
  RECT r{};
  SendMessageA(pages.Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(pages.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(pages.Handle(), WM_LBUTTONUP, 0, at);
}

TEST_F(FormLayer, APageChangeRefusedByItsHandlerStaysOnThePage) {
  SampleForm form;
  bool allow = false;
  int changes = 0;
  form.Pages.OnChanging = [&] { return allow; };
  form.Pages.OnChange = [&] { ++changes; };
  form.Show();
  ClickTab(form.Pages, 1);
  EXPECT_EQ(form.Pages.ActivePageIndex(), 0);
  EXPECT_EQ(SendMessageA(form.Pages.Handle(), TCM_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(IsWindowVisible(form.First.Handle()));
  EXPECT_FALSE(IsWindowVisible(form.Second.Handle()));
  EXPECT_EQ(changes, 0);

  allow = true;
  ClickTab(form.Pages, 1);
  EXPECT_EQ(form.Pages.ActivePageIndex(), 1);
  EXPECT_FALSE(IsWindowVisible(form.First.Handle()));
  EXPECT_TRUE(IsWindowVisible(form.Second.Handle()));
  EXPECT_EQ(changes, 1);
  // A button on a page reaches its handler through the page.
  int pressed = 0;
  form.OnSecond.OnClick = [&] { ++pressed; };
  SendMessageA(form.OnSecond.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(pressed, 1);
}

TEST_F(FormLayer, TypingRunsTheTextChangedHandler) {
  SampleForm form;
  form.Memo.SetText("confirm");
  // As typing in one box clears another.
  form.Name.OnChange = [&] { form.Memo.SetText(""); };
  form.Show();
  SendMessageA(form.Name.Handle(), WM_CHAR, 'x', 0);
  EXPECT_EQ(form.Name.Text(), "x");
  EXPECT_EQ(form.Memo.Text(), "");
}

TEST_F(FormLayer, NotificationsAndSelectionsReachTheirControl) {
  SampleForm form;
  std::vector<UINT> codes;
  form.View.OnNotify = [&](NMHDR& header) {
    codes.push_back(header.code);
    return LRESULT{0};
  };
  form.View.OnCreated = [](HWND view) {
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    SendMessageA(view, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  };
  form.Show();
  LVITEMA item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<char*>("row");
  SendMessageA(form.View.Handle(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_NE(std::find(codes.begin(), codes.end(), static_cast<UINT>(LVN_INSERTITEM)), codes.end());

  int selected = -2;
  form.List.SetItems({"a", "b"});
  form.List.OnSelect = [&] { selected = form.List.ItemIndex(); };
  RECT r{};
  SendMessageA(form.List.Handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  SendMessageA(form.List.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 2));
  SendMessageA(form.List.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(r.left + 2, r.top + 2));
  EXPECT_EQ(selected, 1);
}

TEST_F(FormLayer, AResizeHandlerLaysOut) {
  SampleForm form;
  form.Show();
  const int before = form.resized;
  form.SetBounds(10, 10, 600, 500);
  EXPECT_GT(form.resized, before);
  RECT client{}, memo{};
  GetClientRect(form.Handle(), &client);
  GetWindowRect(form.Memo.Handle(), &memo);
  EXPECT_EQ(memo.right - memo.left, client.right);
  EXPECT_EQ(memo.bottom - memo.top, client.bottom - 200);
}

TEST_F(FormLayer, AModalFormStaysAboveItsOwner) {
  SampleForm owner, dialog;
  owner.Show();
  dialog.SetOwner(&owner);
  HWND seenOwner = nullptr;
  bool ownerEnabled = true;
  onModal = [&](Form& form) {
    seenOwner = GetWindow(form.Handle(), GW_OWNER);
    ownerEnabled = IsWindowEnabled(owner.Handle()) != FALSE;
  };
  EXPECT_EQ(dialog.ShowModal(), IDOK);
  EXPECT_EQ(seenOwner, owner.Handle());
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  EXPECT_FALSE(dialog.Visible());
}

// Every window a form made, the form's first.
std::vector<HWND> WindowsOf(SampleForm& form) {
  std::vector<HWND> list{form.Handle()};
  for (Control* c : std::initializer_list<Control*>{&form.Box, &form.Name, &form.Ok, &form.Note, &form.List,
                                                    &form.Choice, &form.Pages, &form.First, &form.Second,
                                                    &form.OnSecond, &form.View, &form.Memo})
    list.push_back(c->Handle());
  return list;
}

// After the objects are gone, no window of theirs may still lead to them: each is destroyed, or
// at least no longer names its control.
void ExpectNothingLeadsBack(const std::vector<HWND>& windows) {
  for (HWND wnd : windows) {
    EXPECT_TRUE(!IsWindow(wnd) || Control::FromHandle(wnd) == nullptr);
    // Messages to the former handles must find nothing to run.
    SendMessageA(wnd, WM_MOUSEMOVE, 0, 0);
    SendMessageA(wnd, WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), reinterpret_cast<LPARAM>(wnd));
    SendMessageA(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("late"));
  }
}

class FormsDestroyed : public FormLayer, public ::testing::WithParamInterface<int> {};

TEST_P(FormsDestroyed, InAnyOrderLeaveNoDanglingSubclass) {
  auto a = std::make_unique<SampleForm>(), b = std::make_unique<SampleForm>();
  a->Show();
  b->SetOwner(a.get());
  b->Show();
  int moves = 0;
  a->Ok.OnMouseMove = [&] { ++moves; };
  std::vector<HWND> windows = WindowsOf(*a);
  const std::vector<HWND> more = WindowsOf(*b);
  windows.insert(windows.end(), more.begin(), more.end());
  SendMessageA(a->Ok.Handle(), WM_MOUSEMOVE, 0, 0);
  ASSERT_EQ(moves, 1);
  switch (GetParam()) {
    case 0:  // objects in the order made
      a.reset();
      b.reset();
      break;
    case 1:  // owned form last
      b.reset();
      a.reset();
      break;
    case 2:  // the windows go first (the main window closing), the objects later
      DestroyWindow(b->Handle());
      DestroyWindow(a->Handle());
      EXPECT_FALSE(a->Ok.HandleAllocated());
      EXPECT_EQ(a->Handle(), nullptr);  // and never made again
      a.reset();
      b.reset();
      break;
  }
  ExpectNothingLeadsBack(windows);
  EXPECT_EQ(moves, 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, FormsDestroyed, ::testing::Values(0, 1, 2));

TEST_F(FormLayer, AControlDestroyedBeforeItsFormTakesItsWindowAlong) {
  SampleForm form;
  auto extra = std::make_unique<Button>();
  extra->Create(form, "Extra", 300, 200, 60, 24);
  form.Hints.Add(*extra, "Extra button");  // the tooltip subclasses it on top of ours
  form.Show();
  const HWND wnd = extra->Handle();
  int clicks = 0;
  extra->OnClick = [&] { ++clicks; };
  extra.reset();
  ExpectNothingLeadsBack({wnd});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(IsWindow(form.Handle()));
}

}  // namespace
}  // namespace ui
