#include "console/mail/SupportSender.h"

#include "console/mail/DiagnosticFiles.h"

namespace mail {

bool SendSupportMail(SmtpClient& client, const MailMessage& message) {
  try {
    client.Connect();
    client.Send(message);
    client.Disconnect();
  } catch (const SmtpError&) {
    return false;
  }
  DeleteSentDiagnostics();
  return true;
}

}  // namespace mail
