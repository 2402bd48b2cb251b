#include "console/TOptions.h"

#include "console/ConsoleWindows.h"
#include "console/DeniedPorts.h"
#include "console/EnginePorts.h"
#include "console/RunState.h"
#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/WindowPlace.h"
#include "console/filters/FilterCommands.h"
#include "console/filters/FilterListPage.h"
#include "console/ui/Application.h"
#include "console/ui/MessageBoxes.h"

namespace console {
namespace {

using settings::kNet98Key;
using settings::kNetKey;
using settings::kRunKey;
using settings::ReadRegValue;
using settings::WriteRegValue;
const HKEY HKLM = HKEY_LOCAL_MACHINE;

// The companions are looked for under their bare names, in the current directory: the
// program's folder when the console is started from its shortcut.
constexpr char kInitSys[] = "INITSYS.EXE";
constexpr char kAKeeper[] = "AKEEPER.EXE";

const char* const kHelpTopics[] = {"Options_Email_tab", "Options_Connection", "Options_Security",
                                   "Options_Filter_Files", "Options_Blocking_Options"};

void WriteRunEntry(const char* name, const char* program, bool on) {
  WriteRegValue(HKLM, kRunKey, name, on ? program : "");
}

}  // namespace

TOptions::TOptions(ConsoleWindows& windows) : Form("TOptions", "Options"), windows_(windows) {
  // Dialog border without border icons: OK is the only way out.
  Create(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 420, 330);
}

void TOptions::BuildControls() {
  PageControl1.Create(*this, 8, 8, 404, 280);
  EMailPage.Create(PageControl1, "E-Mail");
  ConnectionPage.Create(PageControl1, "Connection");
  SecurityPage.Create(PageControl1, "Security");
  FilterFilesPage.Create(PageControl1, "Filter Files");
  BlockingPage.Create(PageControl1, "Blocking Options");
  PageControl1.OnChanging = [this] { return PageControl1Changing(); };
  BuildEMailPage();
  BuildConnectionPage();
  BuildSecurityPage();
  BuildFilterFilesPage();
  BuildBlockingPage();
  OKBtn.Create(*this, "OK", 256, 296, 75, 25, IDOK, true);
  OKBtn.OnClick = [this] { OKBtnClick(); };
  HelpBtn.Create(*this, "Help", 337, 296, 75, 25);
  HelpBtn.OnClick = [this] { HelpBtnClick(); };
}

void TOptions::BuildEMailPage() {
  EMailLabel.Create(EMailPage, "Complete E-Mail Address", 16, 20, 360, 16);
  EMail.Create(EMailPage, 16, 38, 360, 22);
  // The mail server is kept, but not offered: the support mail finds its own.
  SMTPLabel.Create(EMailPage, "Mail Server (SMTP)", 16, 76, 360, 16);
  SMTP.Create(EMailPage, 16, 94, 360, 22);
  SMTPHint.Create(EMailPage, "For example: mail.yourprovider.com", 16, 120, 360, 16);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&SMTPLabel, &SMTP, &SMTPHint}) c->Hide();
}

void TOptions::BuildConnectionPage() {
  ServiceLabel.Create(ConnectionPage, "Prefered Dialup Connection", 16, 20, 360, 16);
  ServiceBox.Create(ConnectionPage, 16, 38, 360, 160);
  NoDialup.Create(ConnectionPage, 16, 76, 360, 20, 0, "Use direct or other network connection");
  NoDialup.OnClick = [this] { NoDialupClick(); };
  AutoKeeper.Create(ConnectionPage, 16, 124, 360, 20, 0, "Allow Hearthguard to automatically update filters");
  AutoKeeper.OnClick = [this] { AutoKeeperClick(); };
  KeeperLabel.Create(ConnectionPage, "Hearthguard can secretly update its filter files on a weekly basis.", 34,
                     146, 340, 32, true);
}

void TOptions::BuildSecurityPage() {
  PasswordLabel.Create(SecurityPage, "Password", 16, 20, 170, 16);
  Password.Create(SecurityPage, 16, 38, 170, 22, ui::Edit::Password);
  Password.OnChange = [this] { Confirm.SetText(""); };
  ConfirmLabel.Create(SecurityPage, "Confirm Password", 204, 20, 170, 16);
  Confirm.Create(SecurityPage, 204, 38, 170, 22, ui::Edit::Password);
  BlankLabel.Create(SecurityPage, "( Leave blank for no password )", 16, 66, 360, 16);
  HginitBox.Create(SecurityPage, 16, 110, 360, 20, 0, "Hearthguard should always be active on boot up");
  HginitBox.OnClick = [this] { HginitBoxClick(); };
  SecAdvanced.Create(SecurityPage, "Advanced", 300, 212, 75, 25);
  SecAdvanced.OnClick = [this] { SecAdvancedClick(); };
}

void TOptions::BuildFilterFilesPage() {
  URLList.Create(FilterFilesPage, 10, 10, 376, 196);
  URLList.OnClickCheck = [this](std::size_t row, bool checked) { URLListClickCheck(row, checked); };
  GetListsBtn.Create(FilterFilesPage, "Update List", 10, 214, 90, 25);
  GetListsBtn.OnClick = [this] { GetListsBtnClick(); };
  HTTPAdvBtn.Create(FilterFilesPage, "Advanced", 311, 214, 75, 25);
  HTTPAdvBtn.OnClick = [this] { HTTPAdvBtnClick(); };
}

void TOptions::BuildBlockingPage() {
  struct Row {
    ui::CheckBox& box;
    const char* caption;
  };
  const Row rows[] = {{IRCBox, "Block AOL Instant Messanger"},  {FTPBox, "Block FTP Sites"},
                      {ICQBox, "Block ICQ Chat"},               {NNTPBox, "Block all News Groups"},
                      {NoEMailBox, "Do not check E-Mail or attachments"},
                      {SearchBox, "Use only child safe search engine"}};
  int y = 16;
  for (const Row& row : rows) {
    row.box.Create(BlockingPage, 16, y, 360, 20, 0, row.caption);
    y += 28;
  }
  for (ui::CheckBox* box : ServiceBoxes()) box->OnClick = [this] { ServiceBoxClick(); };
  NoEMailBox.OnClick = [this] { NoEMailBoxClick(); };
  SearchBox.OnClick = [this] { SearchBoxClick(); };
  AdvancedBtn.Create(BlockingPage, "Advanced", 300, 212, 75, 25);
  AdvancedBtn.OnClick = [this] { AdvancedBtnClick(); };
}

std::vector<ui::CheckBox*> TOptions::ServiceBoxes() { return {&IRCBox, &FTPBox, &ICQBox, &NNTPBox}; }

void TOptions::FormCreate() { RestoreWindowPlace(*this, "OP", false); }

int TOptions::ShowOnPage(OptionsPage page, ui::Form* owner) {
  PageControl1.SetActivePageIndex(static_cast<int>(page));
  SetOwner(owner ? owner : windows_.main.get());
  return ShowModal();
}

void TOptions::Assign(ui::CheckBox& box, bool checked, void (TOptions::*rule)()) {
  if (box.Checked() == checked) return;
  box.SetChecked(checked);
  (this->*rule)();
}

void TOptions::FormShow() {
  ShowServices();
  ShowBootBox();
  EMail.SetText(settings::ReadSecret("EMA"));
  SMTP.SetText(settings::ReadSecret("EMS"));
  Assign(NoDialup, ReadRegValue(HKLM, kNetKey, "Opt10", 0) > 0, &TOptions::NoDialupClick);
  if (probes::FileIsPresent(kAKeeper)) {
    AutoKeeper.SetEnabled(true);
    Assign(AutoKeeper, ReadRegValue(HKLM, kNetKey, "Opt11", 0) > 0, &TOptions::AutoKeeperClick);
  } else {
    AutoKeeper.SetEnabled(false);
  }
  ShowDialup();
  const std::string password = settings::ReadSecret("EMP");
  Password.SetText(password);
  Confirm.SetText(password);
  RefreshList();
}

void TOptions::ShowServices() {
  std::string ports;
  if (probes::HasWinsock2()) {
    SearchBox.Show();
    SearchBox.SetChecked(ReadRegValue(HKLM, kNet98Key, "E14", 1) > 0);
    NoEMailBox.SetChecked(ReadRegValue(HKLM, kNet98Key, "P01", 0) > 0);
    ports = ReadRegValue(HKLM, kNet98Key, "Optd1", "");
  } else {
    SearchBox.Hide();
    NoEMailBox.SetChecked(ReadRegValue(HKLM, kNetKey, "Opt6", 0) > 0);
    ports = ReadRegValue(HKLM, kNetKey, "Optd1", "");
  }
  const std::vector<ui::CheckBox*> boxes = ServiceBoxes();
  for (std::size_t i = 0; i < boxes.size(); ++i)
    Assign(*boxes[i], ServiceTicked(ports, kServicePorts[i]), &TOptions::ServiceBoxClick);
}

void TOptions::ShowBootBox() {
  if (probes::WindowsVersionText().rfind("NT", 0) == 0) {
    HginitBox.Hide();
    return;
  }
  HginitBox.Show();
  Assign(HginitBox, ReadRegValue(HKLM, kNetKey, "Opt9", 0) > 0, &TOptions::HginitBoxClick);
  HginitBox.SetEnabled(probes::FileIsPresent(kInitSys));
}

void TOptions::ShowDialup() {
  entries_ = Dialup ? Dialup->Entries() : std::vector<std::string>{};
  ServiceBox.SetItems(entries_);
  if (entries_.empty()) {
    ServiceBox.SetEnabled(false);
    Assign(NoDialup, true, &TOptions::NoDialupClick);
    return;
  }
  ServiceBox.SetEnabled(!NoDialup.Checked());
  const std::string preferred = settings::ReadSecret("PDC");
  if (preferred.empty()) {
    ServiceBox.SetItemIndex(0);
    return;
  }
  // A stored entry that the phone book no longer holds shows as no choice, so that closing
  // keeps it rather than putting another entry in its place.
  int index = -1;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i] == preferred) index = static_cast<int>(i);
  ServiceBox.SetItemIndex(index);
}

void TOptions::ServiceBoxClick() {
  std::vector<bool> ticked;
  for (ui::CheckBox* box : ServiceBoxes()) ticked.push_back(box->Checked());
  WriteRegValue(HKLM, settings::EngineKey(), "Optd1", ServicePortList(ticked));
  StoreEffectivePorts();
}

void TOptions::NoEMailBoxClick() {
  if (probes::HasWinsock2())
    WriteRegValue(HKLM, kNet98Key, "P01", NoEMailBox.Checked());
  else
    WriteRegValue(HKLM, kNetKey, "Opt6", NoEMailBox.Checked());
}

void TOptions::SearchBoxClick() {
  WriteRegValue(HKLM, kNet98Key, "E14", SearchBox.Checked());
  WriteRegValue(HKLM, kNet98Key, "RL", 1);
}

void TOptions::HginitBoxClick() {
  WriteRunEntry("CInit", kInitSys, HginitBox.Checked());
  WriteRegValue(HKLM, kNetKey, "Opt9", HginitBox.Checked());
}

void TOptions::NoDialupClick() {
  if (!entries_.empty()) ServiceBox.SetEnabled(!NoDialup.Checked());
  WriteRegValue(HKLM, kNetKey, "Opt10", NoDialup.Checked());
}

void TOptions::AutoKeeperClick() {
  WriteRunEntry("AKeeper", kAKeeper, AutoKeeper.Checked());
  WriteRegValue(HKLM, kNetKey, "Opt11", AutoKeeper.Checked());
}

bool TOptions::PasswordsMatch() {
  if (Password.Text() == Confirm.Text()) return true;
  ui::ShowError("Passwords do not match");
  Password.SetText("");
  Confirm.SetText("");
  Password.SetFocus();
  return false;
}

bool TOptions::PageControl1Changing() { return PasswordsMatch(); }

void TOptions::OKBtnClick() {
  if (Password.Text() != Confirm.Text()) {
    PageControl1.SetActivePage(SecurityPage);
    PasswordsMatch();
    return;
  }
  WriteTexts();
  if (IsModal())
    SetModalResult(IDOK);
  else
    Hide();
}

void TOptions::WriteTexts() {
  if (probes::HasWinsock2()) WriteRegValue(HKLM, kNet98Key, "RL", 1);
  SaveWindowPlace(*this, "OP");
  settings::WriteSecret("EMA", EMail.Text());
  settings::WriteSecret("EMS", SMTP.Text());
  settings::WriteSecret("EMP", Password.Text());
  if (Password.Text().empty()) settings::WriteSecret("EMM", "");
  const int index = ServiceBox.ItemIndex();
  if (index >= 0 && !ServiceBox.Items().at(static_cast<std::size_t>(index)).empty())
    settings::WriteSecret("PDC", ServiceBox.Items()[static_cast<std::size_t>(index)]);
}

// A close from the keyboard (Alt+F4) goes the way of OK, so that the texts are neither lost
// nor stored past the password check.
LRESULT TOptions::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE && IsModal()) {
    OKBtnClick();
    return 0;
  }
  return Form::HandleMessage(msg, wp, lp);
}

void TOptions::HelpBtnClick() {
  const std::string macro =
      std::string("JI(`',`") + kHelpTopics[PageControl1.ActivePageIndex()] + "')";
  WinHelpA(Handle(), ui::Application::HelpFile().c_str(), HELP_COMMAND, reinterpret_cast<ULONG_PTR>(macro.c_str()));
}

void TOptions::URLListClickCheck(std::size_t row, bool checked) {
  filters::URLListClickCheck(row, checked, FilterDir(), [](const std::string& text) { ui::ShowError(text); });
}

void TOptions::RefreshList() {
  filters::FillURLS(URLList, FilterDir(), [](const std::string& text) { ui::ShowError(text); });
}

void TOptions::EnableListControls(bool enabled) {
  for (ui::Control* c : std::initializer_list<ui::Control*>{&GetListsBtn, &PageControl1, &OKBtn, &HelpBtn})
    c->SetEnabled(enabled);
}

void TOptions::GetListsBtnClick() { DownloadFilterLists(windows_, *this); }

// The last step of the list download: the description in the file viewer, modally.
void TOptions::ShowDescription(const std::string& path) {
  windows_.violations->SetOwner(this);
  windows_.violations->ShowFile(path);
}

void TOptions::SecAdvancedClick() {
  windows_.advSecurity->SetOwner(this);
  windows_.advSecurity->ShowModal();
}

void TOptions::HTTPAdvBtnClick() {
  windows_.httpAdvanced->SetOwner(this);
  windows_.httpAdvanced->ShowModal();
}

void TOptions::AdvancedBtnClick() {
  windows_.advancedOptions->SetOwner(this);
  windows_.advancedOptions->ShowModal();
}

}  // namespace console
