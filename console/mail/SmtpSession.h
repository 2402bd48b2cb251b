#pragma once
// The SMTP dialogue of RFC 5321 over any byte stream: greeting, EHLO (HELO when the server does
// not know EHLO), MAIL, RCPT for each recipient, DATA with the dot-stuffed message, QUIT. Every
// reply is awaited with its own time-out; anything but the expected reply is an SmtpError.
#include <chrono>
#include <string>
#include <string_view>

#include "console/mail/MailMessage.h"
#include "console/mail/MessageWriter.h"
#include "console/mail/SmtpEvents.h"
#include "console/mail/SmtpReply.h"

namespace mail {

using Deadline = std::chrono::steady_clock::time_point;

class SmtpTransport {
 public:
  virtual ~SmtpTransport() = default;
  // Both throw SmtpError when the connection fails, closes, or the deadline passes.
  virtual void Send(std::string_view bytes, Deadline deadline) = 0;
  virtual std::string Receive(Deadline deadline) = 0;  // at least one byte
};

class SmtpSession {
 public:
  static constexpr std::size_t kChunk = 4096;  // bytes of message text between progress events

  SmtpSession(SmtpTransport& transport, SmtpEvents& events, std::chrono::milliseconds replyTimeout);

  void Greet(const std::string& clientName);
  void Send(const MailMessage& message, const MessageStamp& stamp);
  // Says goodbye; the message is already accepted, so a failing QUIT is no error.
  void Quit();

 private:
  SmtpReply Command(const std::string& line);
  SmtpReply ReadReply();
  void Expect(const SmtpReply& reply, int wanted, const std::string& step);

  SmtpTransport& transport_;
  SmtpEvents& events_;
  std::chrono::milliseconds replyTimeout_;
  SmtpReplyParser parser_;
};

}  // namespace mail
