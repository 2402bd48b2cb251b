#include "console/mail/SupportMailRun.h"

#include "console/mail/SmtpClient.h"
#include "console/mail/SmtpProgressEvents.h"
#include "console/mail/SupportSender.h"

namespace mail {

bool RunSupportMail(const SupportRequest& request, SupportMailWindows& windows, std::chrono::milliseconds timeout) {
  windows.DisableControls();
  windows.ShowProgress("Message Progress");
  const MailMessage message = BuildSupportMessage(request);

  SmtpProgressEvents events([&](const std::string& text) { windows.SetStatus(text); },
                            [&](const std::string& text) { windows.LogTimed(text); },
                            [&] { windows.StartAnimation(); });
  SmtpClient client(events);
  const MailServer server = ConfiguredMailServer();
  client.host = server.host;
  client.port = server.port;
  client.timeout = timeout;
  client.keepAlive = [&] {
    if (windows.CancelRequested()) client.Abort();
    return windows.KeepAlive();
  };

  windows.DialUp();
  windows.StartAnimation();

  const bool sent = SendSupportMail(client, message);
  if (!sent) windows.ShowError(kSendFailed);
  windows.HangUp();
  windows.EnableControls();
  windows.CloseProgress();
  windows.SetMessage(sent ? kSentMessage : kErrorMessage);
  return sent;
}

}  // namespace mail
