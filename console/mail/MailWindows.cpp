#include "console/mail/MailWindows.h"

#include <fstream>

#include "console/ConsoleWindows.h"
#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/mail/DiagnosticFiles.h"
#include "console/mail/WinsockTransport.h"
#include "console/ui/MessageBoxes.h"

namespace console {

void MailWindows::DisableControls() { windows_.main->DisableControls(); }
void MailWindows::EnableControls() { windows_.main->EnableControls(); }
void MailWindows::SetMessage(const std::string& text) { windows_.main->Msg.SetText(text); }
void MailWindows::ShowError(const std::string& text) { ui::ShowError(text); }

void MailWindows::ShowProgress(const std::string& caption) {
  windows_.progress->SetCaption(caption);
  windows_.progress->Show();
}

void MailWindows::SetStatus(const std::string&) {}

void MailWindows::CloseProgress() { windows_.progress->Hide(); }

bool MailWindows::KeepAlive() { return mail::PumpWaitingMessages(); }

void MailWindows::LogTimed(const std::string& text) {
  std::ofstream(probes::WindowsDir() + "\\filtlog.txt", std::ios::app | std::ios::binary)
      << settings::NowDisplayText() << text << "\r\n";
}

void SendSupportRequest(ConsoleWindows& windows) {
  mail::WriteDiagnosticFiles();
  if (mail::ConfiguredSenderAddress().empty() || mail::ConfiguredMailServer().host.empty()) {
    ui::ShowError("You have not specified your e-mail address and/or server name");
    windows.options->ShowModal();
    return;
  }
  if (windows.sendMail->ShowModal() != IDOK) return;
  MailWindows mailWindows(windows);
  mail::RunSupportMail(windows.sendMail->Request(), mailWindows);
}

}  // namespace console
