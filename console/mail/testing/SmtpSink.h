#pragma once
// The mail servers of testing/smtp_sink.py (aiosmtpd and a few misbehaving ones) on loopback,
// started by a Windows test under Wine and stopped when this object ends. Received messages
// come back as parsed by Python's email package.
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace mail::testing {

struct ReceivedMail {
  std::string mailFrom;
  std::vector<std::string> rcpt;
  std::string to, subject, fromName, fromAddr, xMailer, charset;
  std::vector<std::string> body;
  std::vector<std::pair<std::string, std::string>> attachments;  // file name, bytes
};

class SmtpSink {
 public:
  SmtpSink();
  ~SmtpSink();
  SmtpSink(const SmtpSink&) = delete;
  SmtpSink& operator=(const SmtpSink&) = delete;

  bool Ready() const { return !ports_.empty(); }
  // Port of a behaviour: "ok", "helo" (refuses EHLO), "mail", "rcpt", "data" (5xx there),
  // "drop" (closes at MAIL), "stall" (silent at MAIL), "refused" (nobody listens), "slow"
  // (accepts after a pause, so that a sender's progress stays on screen for a moment).
  unsigned short Port(const std::string& behaviour) const;
  // Messages accepted so far, in order.
  std::vector<ReceivedMail> Received() const;
  // Waits (bounded) until `count` messages have arrived.
  bool WaitForMessages(std::size_t count, std::chrono::milliseconds wait = std::chrono::seconds(10)) const;

 private:
  std::string stateDir_;  // Windows form of the state folder
  std::map<std::string, unsigned short> ports_;
};

}  // namespace mail::testing
