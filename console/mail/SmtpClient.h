#pragma once
// The console's SMTP client: connects to the mail server over Winsock, sends one message and
// says goodbye, reporting each step through SmtpEvents. Failures are SmtpErrors, reported to
// OnError first. Abort (the progress dialog's Cancel) ends the wait in progress.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "console/mail/MailMessage.h"
#include "console/mail/SmtpEvents.h"

namespace mail {

class SmtpSession;
class WinsockTransport;

class SmtpClient {
 public:
  explicit SmtpClient(SmtpEvents& events);
  ~SmtpClient();

  std::string host;
  unsigned short port = 25;
  std::chrono::milliseconds timeout{30000};  // for the connection and for every reply
  // Runs between the slices of every wait; false ends the wait (the program is closing).
  std::function<bool()> keepAlive;

  void Connect();
  void Send(const MailMessage& message);
  void Disconnect();
  void Abort() { cancelled_ = true; }

 private:
  template <typename Step>
  void Reported(Step step);

  SmtpEvents& events_;
  std::atomic<bool> cancelled_{false};
  std::unique_ptr<WinsockTransport> transport_;
  std::unique_ptr<SmtpSession> session_;
};

}  // namespace mail
