#pragma once
// The download progress dialog: a status line, the copy-files animation and Cancel. It owns the
// network parts that the filter downloads (and the support mail) use in turn, and turns their
// events into status texts.
#include <functional>

#include "console/filters/HttpClient.h"
#include "console/filters/ProgressEvents.h"
#include "console/filters/RasDialer.h"
#include "console/filters/UpdateInterfaces.h"
#include "console/ui/Controls.h"
#include "console/ui/Form.h"

namespace console {

class TProgressDlg : public ui::Form, public filters::ProgressDisplay {
 public:
  TProgressDlg();

  ui::Label Status;
  ui::CustomControl Animate1;
  ui::Button CancelBtn;
  dialup::RasDialer agRas1;
  http::HttpClient HTTP;
  // Runs after the dialog's own Cancel work, for parts added by the support mail.
  std::function<void()> OnCancel;

  void CancelBtnClick();
  void FormClose() override;
  // The dialog stays above other windows, except while a message or question is on screen,
  // which it would otherwise cover.
  void SetStayOnTop(bool onTop);

  // The progress display, as the downloads see it.
  void SetCaption(const std::string& caption) override { ui::Form::SetCaption(caption); }
  void SetStatus(const std::string& text) override;
  void ShowProgress() override;
  void CloseProgress() override;
  void StartAnimation() override;
  void StopAnimation() override;
  bool CancelRequested() const override { return cancelled_; }

 protected:
  void BuildControls() override;

 private:
  filters::ProgressEvents events_;
  bool cancelled_ = false;
};

}  // namespace console
