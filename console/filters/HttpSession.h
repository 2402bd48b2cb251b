#pragma once
// What the downloads ask of an HTTP client, and the events it reports while it works.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace http {

// A request that failed: socket failures, time-outs, malformed or oversized answers, an abort,
// a refused address or proxy setting. An answer with any status code is no error.
class HttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HttpEvents {
 public:
  virtual ~HttpEvents() = default;
  virtual void HttpOpen() {}
  virtual void HttpSending() {}
  virtual void HttpProgress(std::uint64_t /*bytes*/) {}
  virtual void HttpClosing() {}
  virtual void HttpFailed(const std::string& /*message*/) {}
};

class HttpSession {
 public:
  virtual ~HttpSession() = default;
  virtual bool LoadWinsock() = 0;
  virtual void SetDefaultPort(int port) = 0;
  // "host:port", or empty for a direct connection; throws HttpError for a text without ":".
  virtual void SetProxy(const std::string& proxy) = 0;
  // Throws HttpError unless the address begins with "http://" in any letter case.
  virtual void SetUrl(const std::string& url) = 0;
  // The status code of the answer, -1 when the server sent nothing; throws HttpError.
  virtual int Get() = 0;
  virtual const std::vector<std::string>& ResponseHeaders() const = 0;  // status line first
  virtual const std::string& Body() const = 0;
  // Ends the transfer in progress, from an event handler or a Cancel button.
  virtual void Abort() = 0;
};

}  // namespace http
