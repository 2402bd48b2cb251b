#pragma once
// Sends the support request through a configured client: connect, send, say goodbye. After a
// successful send the diagnostic files that went out are deleted; after a failure they stay for
// the next try. The client has already reported the failure through its error event.
#include "console/mail/MailMessage.h"
#include "console/mail/SmtpClient.h"

namespace mail {

bool SendSupportMail(SmtpClient& client, const MailMessage& message);

}  // namespace mail
