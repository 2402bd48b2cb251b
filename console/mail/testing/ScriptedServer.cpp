#include "console/mail/testing/ScriptedServer.h"

namespace mail::testing {

ScriptedServer::ScriptedServer()
    : replies{{"greeting", "220 test ESMTP\r\n"},
              {"EHLO", "250-test\r\n250 8BITMIME\r\n"},
              {"HELO", "250 test\r\n"},
              {"MAIL", "250 OK\r\n"},
              {"RCPT", "250 OK\r\n"},
              {"DATA", "354 go ahead\r\n"},
              {"message", "250 queued\r\n"},
              {"QUIT", "221 bye\r\n"}} {}

void ScriptedServer::Answer(const std::string& key) {
  if (silent_) return;
  const std::string& reply = replies[key];
  silent_ = reply.empty();
  outbox_ += reply;
}

void ScriptedServer::Send(std::string_view bytes, Deadline) {
  inbox_.append(bytes);
  for (;;) {
    if (inData_) {
      const std::size_t end = inbox_.find("\r\n.\r\n");
      if (end == std::string::npos) return;
      data = inbox_.substr(0, end + 2);
      inbox_.erase(0, end + 5);
      inData_ = false;
      Answer("message");
      continue;
    }
    const std::size_t end = inbox_.find("\r\n");
    if (end == std::string::npos) return;
    const std::string line = inbox_.substr(0, end);
    inbox_.erase(0, end + 2);
    commands.push_back(line);
    const std::string verb = line.substr(0, 4);
    Answer(verb);
    inData_ = verb == "DATA" && outbox_.starts_with("354");
  }
}

std::string ScriptedServer::Receive(Deadline) {
  if (!greeted_) Answer("greeting");
  greeted_ = true;
  if (outbox_.empty()) throw SmtpError("Timed out waiting for the server");
  // Hands out one byte at a time so that replies split across reads are exercised.
  std::string one = outbox_.substr(0, 1);
  outbox_.erase(0, 1);
  return one;
}

}  // namespace mail::testing
