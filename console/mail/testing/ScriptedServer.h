#pragma once
// An SMTP server in memory for the dialogue tests: it answers each command with the reply set
// for its verb (successful ones by default) and records everything the client sent.
#include <map>
#include <string>
#include <vector>

#include "console/mail/SmtpSession.h"

namespace mail::testing {

class ScriptedServer : public SmtpTransport {
 public:
  ScriptedServer();
  // Reply for "greeting", a verb ("EHLO", "HELO", "MAIL", "RCPT", "DATA", "QUIT") or "message"
  // (after the final "."). An empty reply makes the server go silent there.
  std::map<std::string, std::string> replies;

  void Send(std::string_view bytes, Deadline deadline) override;
  std::string Receive(Deadline deadline) override;

  // The command lines received, without CR LF, and the message text between DATA and ".".
  std::vector<std::string> commands;
  std::string data;

 private:
  void Answer(const std::string& key);

  std::string inbox_;
  std::string outbox_;
  bool inData_ = false;
  bool greeted_ = false;
  bool silent_ = false;
};

}  // namespace mail::testing
