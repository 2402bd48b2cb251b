#include "console/mail/MailWindows.h"

#include "console/ConsoleWindows.h"
#include "console/SystemProbes.h"
#include "console/filters/ConsoleMessages.h"
#include "console/filters/DownloadSteps.h"
#include "console/filters/FilterLog.h"
#include "console/filters/MessagePump.h"
#include "console/mail/DiagnosticFiles.h"
#include "console/ui/MessageBoxes.h"

namespace console {

void MailWindows::DisableControls() { windows_.main->DisableControls(); }
void MailWindows::EnableControls() { windows_.main->EnableControls(); }
// The outcome restarts the status line's count, so it stays in view for the full seven seconds.
void MailWindows::SetMessage(const std::string& text) { windows_.main->ShowHint(text); }

void MailWindows::ShowError(const std::string& text) {
  ConsoleMessages(*windows_.stat, *windows_.progress).ShowError(text);
}

void MailWindows::ShowProgress(const std::string& caption) {
  windows_.progress->SetCaption(caption);
  windows_.progress->ShowProgress();
}

void MailWindows::SetStatus(const std::string& text) { windows_.progress->SetStatus(text); }
void MailWindows::StartAnimation() { windows_.progress->StartAnimation(); }
void MailWindows::CloseProgress() { windows_.progress->CloseProgress(); }
bool MailWindows::CancelRequested() const { return windows_.progress->CancelRequested(); }
bool MailWindows::KeepAlive() { return filters::PumpPendingMessages(); }

void MailWindows::LogTimed(const std::string& text) { filters::FilterLog(probes::WindowsDir()).AppendTimed(text); }

// A dial that does not connect is left to the send, which then fails with its own error.
void MailWindows::DialUp() { filters::DialUpChoice(windows_.progress->agRas1, *windows_.progress); }
void MailWindows::HangUp() { windows_.progress->agRas1.HangUp(); }

void SendSupportRequest(ConsoleWindows& windows) {
  mail::WriteDiagnosticFiles();
  if (mail::ConfiguredSenderAddress().empty() || mail::ConfiguredMailServer().host.empty()) {
    ui::ShowError("You have not specified your e-mail address and/or server name");
    windows.options->ShowOnPage(OptionsPage::EMail);
    return;
  }
  if (windows.sendMail->ShowModal() != IDOK) return;
  MailWindows mailWindows(windows);
  mail::RunSupportMail(windows.sendMail->Request(), mailWindows);
}

}  // namespace console
