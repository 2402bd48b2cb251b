#pragma once
// The console's main window: filtering on and off, blocking and the two kinds of logging, each
// switch written straight into the engine set; a status line with the last update and hints.
#include <functional>
#include <string>
#include <vector>

#include "console/TOptions.h"
#include "console/filters/UpdateInterfaces.h"
#include "console/ui/Controls.h"
#include "console/ui/Form.h"
#include "console/ui/Menu.h"
#include "console/ui/Timer.h"
#include "console/ui/Tooltips.h"

namespace console {

struct ConsoleWindows;

class TMain : public ui::Form, public filters::UpdateWindow {
 public:
  explicit TMain(ConsoleWindows& windows);
  ~TMain() override;

  ui::SpeedButton UpdateBtn, ViolationsBtn, ActiveBtn, SetupBtn, NewsBtn, HelpBtn, ExitBtn, SettingsBtn,
      CustomBtn;
  ui::CheckBox BlockBox, RecordBox, VisitedBox;
  ui::Label Label1, Label2, Label3;
  ui::Panel Msg;
  ui::Timer Timer1;
  ui::Tooltips Hints;
  ui::MainMenu MainMenu1;
  // Menu item ids, for the rules that enable and disable them.
  int UpdateItem = 0, CustomItem = 0, UninstallItem = 0, ExitItem = 0, ViolationsItem = 0, EMailItem = 0,
      ConnectionItem = 0, SecurityItem = 0, FilterFilesItem = 0, BlockingItem = 0, SupportItem = 0,
      SnooperItem = 0, TopicsItem = 0, SearchItem = 0, AboutItem = 0;
  static constexpr int kToolsMenu = 3;

  // Window state.
  std::string LastUpdateText;
  std::string NewsFile;
  std::string ProviderPath;
  bool Uninstalled = false;
  bool OldEngine = false;

  // Loads Winsock for the network components; replaceable so a test can make it fail.
  std::function<bool()> LoadWinsock;

  void FormCreate() override;
  void FormShow() override;
  void FormClose() override;
  void ActiveBtnClick();
  void BlockBoxClick();  // Block and Record boxes alike
  void VisitedBoxClick();
  void ShowHint(const std::string& text);
  void Timer1Timer();
  // Options on a page: SetupBtn and "E-Mail", SettingsBtn and "Filter Files", the other items.
  void OpenOptions(OptionsPage page);
  void UpdateBtnClick();
  void CustomBtnClick();
  void ViolationsBtnClick();
  void NewsBtnClick();
  void HelpBtnClick();
  void HelpTopicsClick();
  void ExitBtnClick();
  void AboutClick();
  void T2Click();  // "On-line Technical Support"
  void SystemSnooper1Click();
  void ExitItemClick();
  void UninstallItemClick();

  void DisableControls() override;
  void EnableControls() override;
  void DisableUser();

  // The main window as the filter update sees it.
  void SetMessage(const std::string& text) override;
  void SetLastUpdate(const std::string& text) override;
  void OpenDocument(const std::string& path) override;

 protected:
  void BuildControls() override;

 private:
  void BuildButtons();
  void BuildSwitches();
  void BuildMenu();
  void ReadSwitches();
  void PauseAndLoadWinsock();
  void ShowActiveState();
  void WarnAboutWsock32();
  std::vector<ui::SpeedButton*> SpeedButtons();
  ConsoleWindows& windows_;
  bool winsockLoaded_ = false;
  // Set when the Winsock 2 engine's provider is missing: the Active button stays off and disabled.
  bool activeLocked_ = false;
};

}  // namespace console
