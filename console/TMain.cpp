#include "console/TMain.h"

#include <winsock.h>

#include <cstdlib>

#include "console/ConsoleWindows.h"
#include "console/EngineContract.h"
#include "console/filters/FilterCommands.h"
#include "console/MainUninstallHost.h"
#include "console/RunState.h"
#include "console/SettingsStore.h"
#include "console/ShellOpen.h"
#include "console/SystemProbes.h"
#include "console/Uninstall.h"
#include "console/WindowPlace.h"
#include "console/mail/MailWindows.h"
#include "console/ui/Application.h"
#include "console/ui/MessageBoxes.h"

namespace console {
namespace {

using settings::kNet98Key;
using settings::kNetKey;
using settings::ReadRegValue;
using settings::WriteRegValue;
const HKEY HKLM = HKEY_LOCAL_MACHINE;

int ReadNet98(const char* name, int def) { return ReadRegValue(HKLM, kNet98Key, name, def); }
int ReadNet(const char* name, int def) { return ReadRegValue(HKLM, kNetKey, name, def); }
void WriteNet98(const char* name, int value) { WriteRegValue(HKLM, kNet98Key, name, value); }
void WriteNet(const char* name, int value) { WriteRegValue(HKLM, kNetKey, name, value); }

// Installers write "Opt1"; without it the older engine blocks and records, as the Winsock 2
// engine does with its defaults.
constexpr int kOpt1Default = 3;

bool SystemWinsockLoad() {
  WSADATA data;
  return WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

const char kWsock32Incompatible[] =
    "Hearthguard has determined that an incompatable version of\n\rWSOCK32.DLL (Winsock 2) was recently "
    "installed. \n\rYou will not be able to use Hearthguard unless this you\n\runinstall whatever program "
    "installed this file.";
const char kWsock32Different[] =
    "Hearthguard has determined that a different version of \n\rWSOCK32.DLL was recently installed. \n\rYou "
    "should reinstall Hearthguard to correct this problem.";

}  // namespace

TMain::TMain(ConsoleWindows& windows)
    : Form("TMain", "Hearthguard 99"), LoadWinsock(SystemWinsockLoad), windows_(windows) {
  SetMainForm(true);
  Create(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 460, 206);
}

TMain::~TMain() {
  if (winsockLoaded_) WSACleanup();
}

void TMain::BuildControls() {
  BuildButtons();
  BuildSwitches();
  Msg.Create(*this, 4, 180, 452, 22);
  Timer1.Create(*this, 7000, true);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  BuildMenu();
}

void TMain::BuildButtons() {
  struct Row {
    ui::SpeedButton& button;
    const char* caption;
    int x, y, width;
    const char* tooltip;
    const char* hint;
  };
  const Row rows[] = {
      {UpdateBtn, "&Update", 8, 8, 60, "Update filter file",
       "Connect to server and update your filter files."},
      {ViolationsBtn, "Violations", 72, 8, 60, "View violations list", "Display any pending violations."},
      {ActiveBtn, "Active", 136, 8, 60, "Toggle active status", "Toggle Hearthguard on or off."},
      {SetupBtn, "Options", 200, 8, 60, "Internet settings", "Display additional options dialog."},
      {NewsBtn, "&News", 264, 8, 60, "Latest News", "Read the latest news from Hearthguard."},
      {HelpBtn, "Help", 328, 8, 60, "On-line help", "Display the Hearthguard on-line help file."},
      {ExitBtn, "E&xit", 392, 8, 60, "Exit program", "Exit Hearthguard and save settings."},
      {SettingsBtn, "Settings", 8, 52, 124, "Modify filtering settings",
       "Show or modify selected filter settings."},
      {CustomBtn, "&Custom", 136, 52, 124, "Edit custom filter list",
       "Set up custom site blocks or overrides."},
  };
  Hints.Create(*this);
  for (const Row& row : rows) {
    row.button.Create(*this, row.caption, row.x, row.y, row.width, 38, 1, &row.button == &ActiveBtn);
    Hints.Add(row.button, row.tooltip);
    const std::string hint = row.hint;
    row.button.OnMouseMove = [this, hint] { ShowHint(hint); };
  }
  ActiveBtn.OnClick = [this] { ActiveBtnClick(); };
  SetupBtn.OnClick = [this] { OpenOptions(OptionsPage::EMail); };
  SettingsBtn.OnClick = [this] { OpenOptions(OptionsPage::FilterFiles); };

  UpdateBtn.OnClick = [this] { UpdateBtnClick(); };
  CustomBtn.OnClick = [this] { CustomBtnClick(); };
  ViolationsBtn.OnClick = [this] { ViolationsBtnClick(); };
  NewsBtn.OnClick = [this] { NewsBtnClick(); };
  HelpBtn.OnClick = [this] { HelpBtnClick(); };
  ExitBtn.OnClick = [this] { ExitBtnClick(); };
}

void TMain::BuildSwitches() {
  struct Row {
    ui::CheckBox& box;
    ui::Label& label;
    const char* caption;
    int tag, y;
    const char* hint;
  };
  const Row rows[] = {
      {BlockBox, Label1, "Block access to selected Internet material", 2, 100,
       "Block access to material you have selected."},
      {RecordBox, Label2, "Record all violations", 1, 124, "Record all blocked accesses to violations file."},
      {VisitedBox, Label3, "Record all WWW sites visited", 0, 148,
       "Record all web sites visited to violations file."},
  };
  for (const Row& row : rows) {
    row.box.Create(*this, 16, row.y, 16, 18, row.tag);
    row.label.Create(*this, row.caption, 38, row.y + 1, 400, 16);
    const std::string hint = row.hint;
    row.box.OnMouseMove = [this, hint] { ShowHint(hint); };
    row.label.OnMouseMove = [this, hint] { ShowHint(hint); };
    // A click on the label works the box, as a person expects of a box's caption.
    ui::CheckBox* box = &row.box;
    row.label.OnClick = [box] {
      if (!box->Enabled()) return;
      box->SetChecked(!box->Checked());
      if (box->OnClick) box->OnClick();
    };
  }
  // Clicks from the mouse and from the keyboard alike, so that the screen never shows a switch
  // that is not stored.
  BlockBox.OnClick = [this] { BlockBoxClick(); };
  RecordBox.OnClick = [this] { BlockBoxClick(); };
  VisitedBox.OnClick = [this] { VisitedBoxClick(); };
}

void TMain::BuildMenu() {
  MainMenu1.Create(*this);
  MainMenu1.AddPopup("&File");
  UpdateItem = MainMenu1.AddItem("Update Filter File", [this] { UpdateBtnClick(); });
  CustomItem = MainMenu1.AddItem("Custom Sites", [this] { CustomBtnClick(); });
  UninstallItem = MainMenu1.AddItem("Uninstall HearthGuard", [this] { UninstallItemClick(); });
  ExitItem = MainMenu1.AddItem("Exit", [this] { ExitItemClick(); });
  MainMenu1.AddPopup("&Violations");
  ViolationsItem = MainMenu1.AddItem("View Current Violations", [this] { ViolationsBtnClick(); });
  MainMenu1.AddPopup("&Options");
  EMailItem = MainMenu1.AddItem("E-Mail", [this] { OpenOptions(OptionsPage::EMail); });
  ConnectionItem = MainMenu1.AddItem("Connection", [this] { OpenOptions(OptionsPage::Connection); });
  SecurityItem = MainMenu1.AddItem("Security", [this] { OpenOptions(OptionsPage::Security); });
  FilterFilesItem = MainMenu1.AddItem("Filter Files", [this] { OpenOptions(OptionsPage::FilterFiles); });
  BlockingItem = MainMenu1.AddItem("Blocking", [this] { OpenOptions(OptionsPage::Blocking); });
  MainMenu1.AddPopup("&Tools");
  SupportItem = MainMenu1.AddItem("On-line Technical Support", [this] { T2Click(); });
  SnooperItem = MainMenu1.AddItem("System Snooper", [this] { SystemSnooper1Click(); });
  MainMenu1.AddPopup("&Help");
  TopicsItem = MainMenu1.AddItem("Topics", [this] { HelpTopicsClick(); });
  SearchItem = MainMenu1.AddItem("Search", [this] { HelpTopicsClick(); });
  AboutItem = MainMenu1.AddItem("About Hearthguard", [this] { AboutClick(); });
}

void TMain::FormCreate() {
  Uninstalled = false;
  SetCaption("Hearthguard 99 - Windows " + probes::WindowsVersionText().substr(0, 2));
  RestoreWindowPlace(*this, "FM", false);
  ProviderPath = probes::SystemDir() + "\\LSPCS.DLL";
  if (ReadRegValue(HKLM, kNet98Key, "OptID", "").empty())
    WriteRegValue(HKLM, kNet98Key, "OptID", settings::NowAsStoredDateTime());
  LastUpdateText.clear();
  const auto last = settings::ParseStoredDateTime(ReadRegValue(HKLM, kNetKey, "Last", ""));
  if (last) LastUpdateText = settings::DateTimeDisplayText(*last);
  Msg.SetText("Last filter update: " + (last ? LastUpdateText : std::string("Never")));
  std::string filterDir = ReadRegValue(HKLM, settings::EngineKey(), "PHRXXPATH", "");
  SetFilterDir(filterDir.empty() ? probes::SystemDir() + "\\" : filterDir);
  NewsFile = "hgnews.hlp";
}

void TMain::FormShow() {
  ReadSwitches();
  PauseAndLoadWinsock();
  if (!winsockLoaded_) return;
  ShowActiveState();
  if (MaintenanceMode()) DisableUser();
  if (!probes::HasWinsock2()) WarnAboutWsock32();
  if (probes::HasWinsock2()) WriteNet98("RL", 1);
  if (settings::ReadSecret("EMA").empty()) {
    const std::string mail = ReadRegValue(HKEY_CURRENT_USER, settings::kUserKey, "UserMail", "");
    if (!mail.empty()) settings::WriteSecret("EMA", mail);
  }
}

void TMain::ReadSwitches() {
  if (probes::HasWinsock2()) {
    BlockBox.SetChecked(ReadNet98("E01", 1) > 0);
    RecordBox.SetEnabled(BlockBox.Checked());
    Label2.SetEnabled(BlockBox.Checked());
    if (ReadNet98("LA18", 1) == 1) RecordBox.SetChecked(true);
    if (ReadNet98("LA04", 1) == 1) VisitedBox.SetChecked(true);
    return;
  }
  const int o = ReadNet("Opt1", kOpt1Default);
  if (o > 1) BlockBox.SetChecked(true);
  if (o % 2 == 1) RecordBox.SetChecked(true);
  if (ReadNet("OptLogAll", o) == 3) VisitedBox.SetChecked(true);
}

void TMain::PauseAndLoadWinsock() {
  const bool winsock2 = probes::HasWinsock2();
  const int state = winsock2 ? ReadNet98("E00", 0) : ReadNet("OptStat", 0);
  if (state == 1) {
    if (probes::IsWindows98())
      WriteNet98("E00", 0);
    else
      WriteNet("OptStat", 0);
  }
  winsockLoaded_ = LoadWinsock && LoadWinsock();
  // The old state goes back even when Winsock failed: the program ends then, and must not
  // leave filtering paused behind it.
  if (winsock2)
    WriteNet98("E00", state);
  else
    WriteNet("OptStat", state);
  if (!winsockLoaded_) {
    ui::ShowError(
        "Error loading Winsock. Hearthguard 99 requires that you use Windows 95 Dial-up Networking.");
    Close();
  }
}

void TMain::ShowActiveState() {
  int active = 0;
  if (probes::HasWinsock2()) {
    active = ReadNet98("E00", 0);
    activeLocked_ = !engine::LspInstalled();
    if (activeLocked_) {
      active = 0;
      ActiveBtn.SetEnabled(false);
    }
  } else {
    OldEngine = engine::OldEngineInstalled();
    active = OldEngine ? ReadNet("OptStat", 0) : 0;
  }
  ActiveBtn.SetText(active == 1 ? "Active" : "Inactive");
  ActiveBtn.SetDown(active != 1);
}

void TMain::WarnAboutWsock32() {
  // Any fault in reading the version is ignored: the warnings are advice only.
  const std::string version = probes::FileVersionText(probes::SystemDir() + "\\WSOCK32.DLL");
  if (version.size() < 3 || version[2] < '0' || version[2] > '9') return;
  if (version[2] > '0')
    ui::ShowError(kWsock32Incompatible);
  else if (!OldEngine)
    ui::ShowError(kWsock32Different);
}

void TMain::ActiveBtnClick() {
  const bool down = ActiveBtn.Down();
  if (probes::HasWinsock2()) {
    ActiveBtn.SetText(down ? "In&active" : "&Active");
    WriteNet98("E00", down ? 0 : 1);
    if (down)
      ShowOnceMessage(*windows_.stat, "ActiveMsg",
                      "If Hearthguard does not deactivate within 5 seconds, it may be necessary to exit your "
                      "browser and restart it.");
    return;
  }
  if (OldEngine) {
    ActiveBtn.SetText(down ? "In&active" : "&Active");
    WriteNet("OptStat", down ? 0 : 1);
    return;
  }
  ActiveBtn.SetDown(true);
  ActiveBtn.SetText("In&active");
}

void TMain::BlockBoxClick() {
  RecordBox.SetEnabled(BlockBox.Checked());
  Label2.SetEnabled(BlockBox.Checked());
  if (probes::HasWinsock2()) {
    WriteNet98("E01", BlockBox.Checked());
    WriteNet98("E02", BlockBox.Checked());
    WriteNet98("LA02", VisitedBox.Checked() ? 2 : 0);
    WriteNet98("LA18", RecordBox.Checked());
    WriteNet98("RL", 1);
    return;
  }
  const int v = (BlockBox.Checked() ? BlockBox.Tag : 0) + (RecordBox.Checked() ? RecordBox.Tag : 0);
  WriteNet("Opt1", v);
  WriteNet("Opt2", v);
  WriteNet("Opt3", v);
}

void TMain::VisitedBoxClick() {
  if (!probes::HasWinsock2()) {
    WriteNet("OptLogAll", VisitedBox.Checked() ? 3 : 0);
    return;
  }
  WriteNet98("LA02", 2 * VisitedBox.Checked() + RecordBox.Checked());
  WriteNet98("LA04", VisitedBox.Checked());
  WriteNet98("RL", 1);
}

void TMain::ShowHint(const std::string& text) {
  Timer1.SetInterval(7000);
  Msg.SetText(text);
}

void TMain::Timer1Timer() {
  if (Msg.Text().find("Last filter") == std::string::npos)
    Msg.SetText("Last filter update: " + LastUpdateText);
}

std::vector<ui::SpeedButton*> TMain::SpeedButtons() {
  return {&UpdateBtn, &ViolationsBtn, &ActiveBtn,   &SetupBtn, &NewsBtn,
          &HelpBtn,   &ExitBtn,       &SettingsBtn, &CustomBtn};
}

void TMain::DisableControls() {
  ui::Application::SetBusy(true);
  for (ui::SpeedButton* button : SpeedButtons())
    if (button->Tag == 1 && !button->Down()) button->SetEnabled(false);
}

void TMain::EnableControls() {
  // Enabling a locked Active button would let it claim filtering on with no engine to filter.
  for (ui::SpeedButton* button : SpeedButtons())
    if (button->Tag == 1 && !(button == &ActiveBtn && activeLocked_)) button->SetEnabled(true);
  ui::Application::SetBusy(false);
  if (MaintenanceMode()) DisableUser();
}

void TMain::DisableUser() {
  for (ui::Control* control :
       std::initializer_list<ui::Control*>{&ViolationsBtn, &ActiveBtn, &SetupBtn, &SettingsBtn, &CustomBtn,
                                           &BlockBox, &RecordBox, &VisitedBox})
    control->SetEnabled(false);
  for (int item : {CustomItem, UninstallItem, ViolationsItem, EMailItem, ConnectionItem, SecurityItem,
                   FilterFilesItem, BlockingItem, SupportItem})
    MainMenu1.SetItemEnabled(item, false);
  MainMenu1.SetPopupEnabled(kToolsMenu, false);
}

void TMain::OpenOptions(OptionsPage page) { windows_.options->ShowOnPage(page); }

void TMain::UpdateBtnClick() { UpdateFilterFiles(windows_, *this, NewsFile); }

void TMain::CustomBtnClick() {
  if (MaintenanceMode()) return;
  windows_.custom->Execute();
}

void TMain::SetMessage(const std::string& text) { Msg.SetText(text); }

void TMain::SetLastUpdate(const std::string& text) {
  LastUpdateText = text;
  Msg.SetText("Last filter update: " + text);
}

void TMain::OpenDocument(const std::string& path) { ShellOpen(Handle(), path); }

void TMain::ViolationsBtnClick() {
  if (MaintenanceMode()) return;
  const std::string path = probes::HasWinsock2() ? ReadRegValue(HKLM, kNet98Key, "LA05", "")
                                                 : ReadRegValue(HKLM, kNetKey, "AltFile", "");
  if (!probes::FileIsPresent(path)) {
    ui::ShowInfo("No current violations recorded.");
    return;
  }
  windows_.violations->SetOwner(this);
  windows_.violations->ShowFile(path);
}

void TMain::NewsBtnClick() {
  const std::string file = probes::WindowsDir() + "\\" + NewsFile;
  if (!probes::FileIsPresent(file)) {
    ui::ShowError(
        "Cannot locate news file. This file will be updated the next time you update your filter files");
    return;
  }
  if (ShellOpen(Handle(), file) <= 32)
    ui::ShowError("Non-fatal error loading news file. There may have been an error during download.");
}

void TMain::HelpBtnClick() { ui::Application::ShowHelpTopic(Handle(), "Main_Panel"); }

void TMain::HelpTopicsClick() { WinHelpA(Handle(), ui::Application::HelpFile().c_str(), HELP_FINDER, 0); }

void TMain::ExitBtnClick() {
  if (GetKeyState(VK_CONTROL) < 0) {
    if (!probes::FileIsPresent(probes::SystemDir() + "\\mslspc.exe"))
      ui::ShowError("Loader Not Found. Please reinstall.");
    if (!probes::FileIsPresent(probes::SystemDir() + "\\lspcs.dll"))
      ui::ShowError("LSP Not Found. Please reinstall.");
    engine::StartLoader(true);
    ui::ShowInfo("Hearthguard engine reload requested.");
  }
  Close();
}

void TMain::AboutClick() { windows_.about->ShowModal(); }

void TMain::T2Click() { SendSupportRequest(windows_); }

void TMain::SystemSnooper1Click() { windows_.snoop->Show(); }

void TMain::ExitItemClick() { Close(); }

void TMain::UninstallItemClick() {
  MainUninstallHost host(*this);
  uninstall::RunUninstall(host, FilterDir());
}

void TMain::FormClose() {
  // After an uninstall the console's keys are gone and must stay gone.
  if (Uninstalled) return;
  SaveWindowPlace(*this, "FM");
  WriteRegValue(HKEY_CURRENT_USER, settings::kUserKey, "Last Use", settings::NowDisplayText());
  if (probes::HasWinsock2()) WriteNet98("RL", 1);
}

}  // namespace console
