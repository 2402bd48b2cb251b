#pragma once
// Gathers the support report from the registry, the system folder and the machine, and builds
// the message that the send dialog's choices ask for.
#include <optional>
#include <string>
#include <vector>

#include "console/mail/MailMessage.h"

namespace mail {

// What the user chose in the send dialog.
struct SupportRequest {
  int mailTo = 0;
  std::string mailToText;
  std::vector<std::string> messageLines;
  std::string browser;
  bool attachLogs = false;
};

struct MailServer {
  std::string host;
  unsigned short port = 25;
};

// "SMTP" and "SMTPPort" of the Net key, with the vendor's server and port 25 by default.
MailServer ConfiguredMailServer();
// The user's own address, the sender of the request ("EMA").
std::string ConfiguredSenderAddress();

// A custom list file deciphered line by line from CipherKey; none when there is no such file.
std::optional<std::vector<std::string>> ReadCustomListFile(const std::string& path);

MailMessage BuildSupportMessage(const SupportRequest& request);

}  // namespace mail
