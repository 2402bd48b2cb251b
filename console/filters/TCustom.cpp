#include "console/filters/TCustom.h"

#include "console/ConsoleWindows.h"
#include "console/RunState.h"
#include "console/TStatDialog.h"
#include "console/WindowPlace.h"
#include "console/filters/CustomLists.h"
#include "console/filters/LineFile.h"
#include "console/ui/MessageBoxes.h"

namespace console {
namespace {

constexpr int kButtonPanelHeight = 40;
constexpr int kHelpHeight = 34;

const char kBlockHelp[] =
    "Enter the sites, words and phrases to block, one per line, each in brackets: [block this phrase]. "
    "Changes take effect after you restart your computer.";
const char kAllowHelp[] =
    "Enter the sites that are always allowed, one per line, each in brackets: [www.example.com]. "
    "Changes take effect after you restart your computer.";

void DeclareMemo(ui::CustomControl& memo, ui::TabSheet& page) {
  memo.Create(page, "EDIT",
              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                  ES_AUTOHSCROLL | ES_WANTRETURN,
              WS_EX_CLIENTEDGE, 0, 0, 10, 10);
  memo.OnCreated = [](HWND edit) {
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), FALSE);
  };
}

bool Modified(ui::CustomControl& memo) {
  return memo.HandleAllocated() && SendMessageA(memo.Handle(), EM_GETMODIFY, 0, 0) != 0;
}

}  // namespace

std::vector<std::string> MemoLines(const std::string& text) { return filters::SplitLines(text); }

std::string MemoText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text.append(i ? "\r\n" : "").append(lines[i]);
  return text;
}

TCustom::TCustom(ConsoleWindows& windows) : Form("TCustom", "Custom Sites"), windows_(windows) {
  Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 460, 340);
  RestoreWindowPlace(*this, "CS", true);
}

void TCustom::BuildControls() {
  Pages.Create(*this, 4, 4, 452, 292);
  BlockPage.Create(Pages, "Bad Sites, Words and Phrases");
  AllowPage.Create(Pages, "Always Allowable Sites");
  BlockHelp.Create(BlockPage, kBlockHelp, 6, 6, 430, kHelpHeight, true);
  AllowHelp.Create(AllowPage, kAllowHelp, 6, 6, 430, kHelpHeight, true);
  DeclareMemo(Memo1, BlockPage);
  DeclareMemo(Memo2, AllowPage);
  ButtonPanel.Create(*this, 0, 300, 460, kButtonPanelHeight);
  SaveBtn.Create(*this, "Save", 145, 306, 75, 25, IDOK, true);
  SaveBtn.OnClick = [this] { SaveBtnClick(); };
  CancelBtn.Create(*this, "Cancel", 240, 306, 75, 25, IDCANCEL);
  CancelBtn.OnClick = [this] { CancelBtnClick(); };
  FormResize();
}

void TCustom::Execute() {
  ShowModal();
  FormClose();
}

void TCustom::FormShow() {
  Pages.SetActivePageIndex(0);
  const filters::CustomLists lists = filters::LoadCustomLists();
  Memo1.SetText(MemoText(lists.block));
  Memo2.SetText(MemoText(lists.allow));
  MarkUnchanged();
  FormResize();  // the page area is known once the tabs exist
}

void TCustom::SaveBtnClick() {
  Save();
  SetModalResult(IDOK);
}

void TCustom::CancelBtnClick() {
  MarkUnchanged();
  SetModalResult(IDCANCEL);
}

void TCustom::FormClose() {
  if (Changed() && ui::AskYesNo("Do you want to save your changes?")) Save();
  SaveWindowPlace(*this, "CS");
}

void TCustom::FormResize() {
  const RECT client = ClientRect();
  const int width = client.right, height = client.bottom;
  const int pagesHeight = height - kButtonPanelHeight - 8;
  Pages.SetBounds(4, 4, width - 8, pagesHeight);
  const RECT page = Pages.PageBounds();
  const int pageWidth = page.right - page.left, pageHeight = page.bottom - page.top;
  for (ui::Label* help : {&BlockHelp, &AllowHelp}) help->SetBounds(6, 6, pageWidth - 12, kHelpHeight);
  for (ui::CustomControl* memo : {&Memo1, &Memo2})
    memo->SetBounds(6, kHelpHeight + 10, pageWidth - 12, pageHeight - kHelpHeight - 16);
  ButtonPanel.SetBounds(0, height - kButtonPanelHeight, width, kButtonPanelHeight);
  const int middle = width / 2, top = height - kButtonPanelHeight + 7;
  SaveBtn.SetBounds(middle - 5 - 75, top, 75, 25);
  CancelBtn.SetBounds(middle + 5, top, 75, 25);
}

bool TCustom::Changed() { return Modified(Memo1) || Modified(Memo2); }

void TCustom::Save() {
  const bool changed = Changed();
  filters::SaveCustomLists({MemoLines(Memo1.Text()), MemoLines(Memo2.Text())},
                           filters::FilterPlaces::WithSystemFolders(FilterDir()));
  if (changed)
    ShowOnceMessage(*windows_.stat, "CustomMsg", "Your changes will be applied the next time you re-start your computer.");
  MarkUnchanged();
}

void TCustom::MarkUnchanged() {
  for (ui::CustomControl* memo : {&Memo1, &Memo2})
    if (memo->HandleAllocated()) SendMessageA(memo->Handle(), EM_SETMODIFY, FALSE, 0);
}

}  // namespace console
