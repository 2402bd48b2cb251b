#pragma once
// The Options dialog: e-mail address, dial-up choice, automatic updates and boot activation,
// passwords, the filter list and the service blocks. Check boxes write the registry at once;
// the texts are written when the dialog closes, which only OK does, and only while the two
// password fields agree.
#include <string>
#include <vector>

#include "console/CheckListView.h"
#include "console/filters/Dialer.h"
#include "console/filters/UpdateInterfaces.h"
#include "console/ui/Controls.h"
#include "console/ui/Form.h"
#include "console/ui/PageControl.h"

namespace console {

struct ConsoleWindows;

// The pages, in tab order.
enum class OptionsPage { EMail, Connection, Security, FilterFiles, Blocking };

class TOptions : public ui::Form, public filters::ListWindow {
 public:
  explicit TOptions(ConsoleWindows& windows);

  // Shows the dialog modally on `page`, above `owner` (the main window when none is given);
  // the way every other window opens it.
  int ShowOnPage(OptionsPage page, ui::Form* owner = nullptr);

  ui::PageControl PageControl1;
  ui::TabSheet EMailPage, ConnectionPage, SecurityPage, FilterFilesPage, BlockingPage;
  ui::Button OKBtn, HelpBtn;
  // E-Mail.
  ui::Label EMailLabel, SMTPLabel, SMTPHint;
  ui::Edit EMail, SMTP;
  // Connection.
  ui::Label ServiceLabel, KeeperLabel;
  ui::ComboBox ServiceBox;
  ui::CheckBox NoDialup, AutoKeeper;
  // Security.
  ui::Label PasswordLabel, ConfirmLabel, BlankLabel;
  ui::Edit Password, Confirm;
  ui::CheckBox HginitBox;
  ui::Button SecAdvanced;
  // Filter Files.
  CheckListView URLList;
  ui::Button GetListsBtn, HTTPAdvBtn;
  // Blocking Options.
  ui::CheckBox IRCBox, FTPBox, ICQBox, NNTPBox, NoEMailBox, SearchBox;
  ui::Button AdvancedBtn;

  // The dial-up component of the progress dialog, set by the window set: its phone book fills
  // ServiceBox.
  dialup::Dialer* Dialup = nullptr;

  void FormCreate() override;
  void FormShow() override;
  void FormHelp() override { HelpBtnClick(); }
  // OK: the password check, then the closing writes.
  void OKBtnClick();
  void HelpBtnClick();
  bool PageControl1Changing();
  void ServiceBoxClick();  // any of the four service boxes
  void NoEMailBoxClick();
  void SearchBoxClick();
  void HginitBoxClick();
  void NoDialupClick();
  void AutoKeeperClick();
  void URLListClickCheck(std::size_t row, bool checked);
  void GetListsBtnClick();
  void SecAdvancedClick();
  void HTTPAdvBtnClick();
  void AdvancedBtnClick();

  // The dialog as the filter list download sees it.
  void EnableListControls(bool enabled) override;
  void RefreshList() override;
  void ShowDescription(const std::string& path) override;

 protected:
  void BuildControls() override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void BuildEMailPage();
  void BuildConnectionPage();
  void BuildSecurityPage();
  void BuildFilterFilesPage();
  void BuildBlockingPage();
  std::vector<ui::CheckBox*> ServiceBoxes();
  // Sets a box as showing does: a box whose state changes runs its click rule.
  void Assign(ui::CheckBox& box, bool checked, void (TOptions::*rule)());
  void ShowServices();
  void ShowBootBox();
  void ShowDialup();
  bool PasswordsMatch();
  void WriteTexts();

  ConsoleWindows& windows_;
  std::vector<std::string> entries_;  // the phone book as last shown
};

}  // namespace console
