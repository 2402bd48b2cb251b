#pragma once
// One outgoing mail: the envelope and what the message writer turns into headers and MIME parts.
#include <string>
#include <vector>

namespace mail {

struct Attachment {
  std::string fileName;  // without folder
  std::string bytes;
};

struct MailMessage {
  static constexpr std::size_t kMaxSubject = 255;

  std::vector<std::string> recipients;
  std::string subject;
  std::string senderAddress;
  std::string senderName;
  std::string charset = "US-ASCII";
  std::vector<std::string> extraHeaders;  // whole lines, "Name: value"
  std::vector<std::string> body;          // text/plain, one entry a line
  std::vector<Attachment> attachments;

  void Clear() { *this = MailMessage{}; }
};

}  // namespace mail
