#pragma once
// The console's HTTP/1.0 client over Winsock 1.1. It works on the user-interface thread and
// keeps the windows alive while it waits; every wait has a time-out and every answer a size
// limit. Win32 edge over the portable request and answer code.
#include <winsock.h>

#include "console/filters/HttpRequest.h"
#include "console/filters/HttpResponseParser.h"
#include "console/filters/HttpSession.h"

namespace http {

class HttpClient : public HttpSession {
 public:
  struct Timeouts {
    unsigned connectMs = 30000;
    unsigned idleMs = 30000;  // no byte moved for this long: the transfer is stalled
  };
  // Receive blocks: smaller reads cap a client under Wine far below the loopback rate.
  static constexpr int kReceiveBlock = 256 * 1024;

  HttpClient() = default;
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void SetEvents(HttpEvents* events) { events_ = events; }
  void SetTimeouts(Timeouts timeouts) { timeouts_ = timeouts; }
  void SetLimits(ParserLimits limits) { limits_ = limits; }

  bool LoadWinsock() override;
  void SetDefaultPort(int port) override { defaultPort_ = port; }
  int DefaultPort() const { return defaultPort_; }
  void SetProxy(const std::string& proxy) override;
  void SetUrl(const std::string& url) override;
  int Get() override;
  const std::vector<std::string>& ResponseHeaders() const override { return headers_; }
  const std::string& Body() const override { return body_; }
  void Abort() override { aborted_ = true; }

 private:
  [[noreturn]] void Fail(const std::string& message);
  SOCKET Connect(const Endpoint& to);
  void SendAll(SOCKET s, const std::string& bytes);
  void Receive(SOCKET s, ResponseParser& parser);
  // Waits until the socket can be read (or written), keeping the windows alive.
  void WaitFor(SOCKET s, bool forWriting, unsigned timeoutMs);

  HttpEvents* events_ = nullptr;
  Timeouts timeouts_;
  ParserLimits limits_;
  bool winsockLoaded_ = false;
  int defaultPort_ = 80;
  std::optional<Endpoint> proxy_;
  std::optional<Url> url_;
  std::vector<std::string> headers_;
  std::string body_;
  bool aborted_ = false;
  std::vector<char> block_;
};

}  // namespace http
