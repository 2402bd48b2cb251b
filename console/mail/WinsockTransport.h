#pragma once
// A TCP connection over Winsock 1.1 for the SMTP dialogue. The socket is non-blocking and every
// wait is cut into short slices; between slices `keepAlive` runs (it keeps the windows
// responsive) and a cancel request is noticed. A deadline ends any wait with an SmtpError.
#include <winsock.h>

#include <atomic>
#include <functional>
#include <string>

#include "console/mail/SmtpSession.h"

namespace mail {

class WinsockTransport : public SmtpTransport {
 public:
  WinsockTransport(std::function<bool()> keepAlive, const std::atomic<bool>& cancelled);
  ~WinsockTransport() override;
  WinsockTransport(const WinsockTransport&) = delete;
  WinsockTransport& operator=(const WinsockTransport&) = delete;

  void Connect(const std::string& host, unsigned short port, Deadline deadline);
  void Send(std::string_view bytes, Deadline deadline) override;
  std::string Receive(Deadline deadline) override;
  void Close();

 private:
  enum class Wait { Read, Write };
  void WaitFor(Wait what, Deadline deadline, const char* timeoutText);

  std::function<bool()> keepAlive_;
  const std::atomic<bool>& cancelled_;
  SOCKET socket_ = INVALID_SOCKET;
  bool started_ = false;
};

}  // namespace mail
