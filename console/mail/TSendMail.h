#pragma once
// The support request dialog: the user's description, the recipient, the attachment choice and
// the browser. Send closes it with OK once the texts it needs are there.
#include <string>
#include <vector>

#include "console/mail/SupportReport.h"
#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

class TSendMail : public ui::Form {
 public:
  TSendMail();

  static const std::vector<std::string>& MailToItems();
  static const std::vector<std::string>& BrowserItems();

  ui::Label Label1, BrowserLabel;
  ui::CustomControl MessageText;  // a memo with both scroll bars
  ui::CustomControl MailGroup;
  ui::ComboBox MailTo;
  ui::CheckBox AttachIVF;
  ui::CustomControl BrowserName;  // a combo box the user may type in
  ui::Button SendBtn, CancelBtn;

  void FormShow() override;
  void FormClose() override;
  void FormResize() override;
  void MailToChange();
  void SendBtnClick();

  // What the user asked for, read from the controls.
  mail::SupportRequest Request() const;

 protected:
  void BuildControls() override;
};

}  // namespace console
