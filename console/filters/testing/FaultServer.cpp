#include "console/filters/testing/FaultServer.h"

namespace filters::testing {
namespace {

void SendText(SOCKET s, const std::string& text) { send(s, text.data(), static_cast<int>(text.size()), 0); }

std::string ReadRequestPath(SOCKET s) {
  std::string request;
  char buffer[1024];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    const int n = recv(s, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t start = request.find(' ') + 1;
  return request.substr(start, request.find(' ', start) - start);
}

}  // namespace

FaultServer::FaultServer() {
  WSADATA data;
  WSAStartup(MAKEWORD(1, 1), &data);
  stop_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = inet_addr("127.0.0.1");
  bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener_, 16);
  int size = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

FaultServer::~FaultServer() {
  SetEvent(stop_);
  closesocket(listener_);
  acceptor_.join();
  for (std::thread& t : connections_) t.join();
  CloseHandle(stop_);
  WSACleanup();
}

std::string FaultServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int FaultServer::RefusedPort() {
  WSADATA data;
  WSAStartup(MAKEWORD(1, 1), &data);
  const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = inet_addr("127.0.0.1");
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  int size = sizeof address;
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  closesocket(s);
  WSACleanup();
  return ntohs(address.sin_port);
}

void FaultServer::AcceptLoop() {
  for (;;) {
    const SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    std::lock_guard<std::mutex> guard(lock_);
    connections_.emplace_back([this, client] { Serve(client); });
  }
}

void FaultServer::Serve(SOCKET client) {
  const std::string path = ReadRequestPath(client);
  if (path == "/404") {
    SendText(client, "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot found");
  } else if (path == "/500") {
    SendText(client, "HTTP/1.0 500 Internal Server Error\r\n\r\nbroken");
  } else if (path == "/truncated") {
    SendText(client, "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
  } else if (path == "/stall") {
    SendText(client, "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabc");
    WaitForSingleObject(stop_, INFINITE);
  } else if (path == "/garbage") {
    SendText(client, "SSH-2.0-OpenSSH\r\n\r\nnot http at all");
  } else if (path == "/chunked") {
    SendText(client, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7\r\nchunked\r\n5\r\n-body\r\n0\r\n\r\n");
  } else {
    SendText(client, "HTTP/1.0 200 OK\r\nContent-Length: 15\r\n\r\nfault-server-ok");
  }
  closesocket(client);
}

}  // namespace filters::testing
