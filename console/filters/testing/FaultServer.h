#pragma once
// A small HTTP server on loopback, on a free port, for the faults nginx does not make. The path
// of the request chooses the answer:
//   /404, /500        an error page with that status
//   /truncated        Content-Length 100, ten bytes, then the connection closes
//   /stall            headers and three bytes, then nothing until the server stops
//   /garbage          a line that is no HTTP status line
//   /chunked          a chunked 200 answer, "chunked-body"
//   anything else     200 "fault-server-ok"
#include <winsock.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace filters::testing {

class FaultServer {
 public:
  FaultServer();
  ~FaultServer();
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path) const;
  // A loopback port on which nothing listens.
  static int RefusedPort();

 private:
  void AcceptLoop();
  void Serve(SOCKET client);

  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  HANDLE stop_ = nullptr;
  std::thread acceptor_;
  std::mutex lock_;
  std::vector<std::thread> connections_;
};

}  // namespace filters::testing
