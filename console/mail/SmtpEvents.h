#pragma once
// What the SMTP client reports while it works; the progress dialog shows these as texts.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace mail {

// A failed send: refused connection, a refusal by the server, a broken or stalled dialogue.
class SmtpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SmtpEvents {
 public:
  virtual ~SmtpEvents() = default;
  virtual void OnOpen() {}
  virtual void OnPrepare() {}
  virtual void OnSending() {}
  virtual void OnProgress(std::size_t /*bytesSent*/) {}
  virtual void OnClosing() {}
  virtual void OnClosed() {}
  virtual void OnError(const std::string& /*message*/) {}
};

}  // namespace mail
