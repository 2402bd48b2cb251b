#include "console/mail/SmtpSession.h"

namespace mail {
namespace {

// An address goes between angle brackets on a command line: it must not be able to end that
// line or the brackets.
void CheckAddress(const std::string& address) {
  if (address.empty()) throw SmtpError("No e-mail address given");
  for (const char c : address) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F || c == '<' || c == '>')
      throw SmtpError("Invalid e-mail address: " + address);
  }
}

}  // namespace

SmtpSession::SmtpSession(SmtpTransport& transport, SmtpEvents& events, std::chrono::milliseconds replyTimeout)
    : transport_(transport), events_(events), replyTimeout_(replyTimeout) {}

SmtpReply SmtpSession::ReadReply() {
  const Deadline deadline = std::chrono::steady_clock::now() + replyTimeout_;
  try {
    for (;;) {
      if (std::optional<SmtpReply> reply = parser_.Next()) return *reply;
      parser_.Feed(transport_.Receive(deadline));
    }
  } catch (const SmtpProtocolError& e) {
    throw SmtpError(e.what());
  }
}

SmtpReply SmtpSession::Command(const std::string& line) {
  transport_.Send(line + "\r\n", std::chrono::steady_clock::now() + replyTimeout_);
  return ReadReply();
}

void SmtpSession::Expect(const SmtpReply& reply, int wanted, const std::string& step) {
  if (reply.code / 100 != wanted / 100) throw SmtpError(step + " refused: " + reply.Text());
}

void SmtpSession::Greet(const std::string& clientName) {
  Expect(ReadReply(), 220, "Connection");
  const SmtpReply ehlo = Command("EHLO " + clientName);
  if (ehlo.code / 100 == 2) return;
  // Servers from before ESMTP answer EHLO with "command not recognised" (500/502).
  if (ehlo.code / 100 != 5) throw SmtpError("EHLO refused: " + ehlo.Text());
  Expect(Command("HELO " + clientName), 250, "HELO");
}

void SmtpSession::Send(const MailMessage& message, const MessageStamp& stamp) {
  events_.OnPrepare();
  CheckAddress(message.senderAddress);
  if (message.recipients.empty()) throw SmtpError("No recipient given");
  for (const std::string& recipient : message.recipients) CheckAddress(recipient);
  const std::string data = DotStuff(WriteMessage(message, stamp));

  Expect(Command("MAIL FROM:<" + message.senderAddress + ">"), 250, "MAIL FROM");
  for (const std::string& recipient : message.recipients)
    Expect(Command("RCPT TO:<" + recipient + ">"), 250, "RCPT TO");
  events_.OnSending();
  Expect(Command("DATA"), 354, "DATA");
  for (std::size_t sent = 0; sent < data.size();) {
    const std::size_t n = std::min(kChunk, data.size() - sent);
    transport_.Send(std::string_view(data).substr(sent, n), std::chrono::steady_clock::now() + replyTimeout_);
    sent += n;
    events_.OnProgress(sent);
  }
  Expect(ReadReply(), 250, "Message");
}

void SmtpSession::Quit() {
  events_.OnClosing();
  try {
    Command("QUIT");
  } catch (const SmtpError&) {
  }
}

}  // namespace mail
