#pragma once
// The console's windows as the support mail run sees them: the main window's buttons and
// message panel, the progress dialog with its dial-up, the update log and the message boxes.
#include "console/mail/SupportMailRun.h"

namespace console {

struct ConsoleWindows;

class MailWindows : public mail::SupportMailWindows {
 public:
  explicit MailWindows(ConsoleWindows& windows) : windows_(windows) {}

  void DisableControls() override;
  void EnableControls() override;
  void SetMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ShowProgress(const std::string& caption) override;
  void SetStatus(const std::string& text) override;
  void StartAnimation() override;
  void CloseProgress() override;
  bool CancelRequested() const override;
  bool KeepAlive() override;
  void LogTimed(const std::string& text) override;
  void DialUp() override;
  void HangUp() override;

 private:
  ConsoleWindows& windows_;
};

// The main window's "On-line Technical Support": the diagnostic files, the send dialog and,
// when the user sends, the message.
void SendSupportRequest(ConsoleWindows& windows);

}  // namespace console
