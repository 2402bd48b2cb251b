#include "console/filters/HttpClient.h"

#include <cstring>
#include <vector>

#include "console/filters/MessagePump.h"

namespace http {
namespace {

class Socket {
 public:
  explicit Socket(SOCKET s) : s_(s) {}
  ~Socket() {
    if (s_ != INVALID_SOCKET) closesocket(s_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  SOCKET get() const { return s_; }
  SOCKET Release() {
    const SOCKET s = s_;
    s_ = INVALID_SOCKET;
    return s;
  }

 private:
  SOCKET s_;
};

std::string SocketErrorText(int code) {
  switch (code) {
    case WSAECONNREFUSED:
      return "Connection refused";
    case WSAECONNRESET:
      return "Connection reset by the server";
    case WSAETIMEDOUT:
      return "Connection timed out";
    case WSAENETUNREACH:
    case WSAEHOSTUNREACH:
      return "Host unreachable";
    default:
      return "Socket error " + std::to_string(code);
  }
}

// Bounds the pause between message pumps while data keeps arriving.
constexpr DWORD kPumpIntervalMs = 50;

}  // namespace

HttpClient::~HttpClient() {
  if (winsockLoaded_) WSACleanup();
}

bool HttpClient::LoadWinsock() {
  if (winsockLoaded_) return true;
  WSADATA data;
  winsockLoaded_ = WSAStartup(MAKEWORD(1, 1), &data) == 0;
  return winsockLoaded_;
}

void HttpClient::SetProxy(const std::string& proxy) {
  if (proxy.empty()) {
    proxy_.reset();
    return;
  }
  proxy_ = ParseProxy(proxy);
  if (!proxy_) throw HttpError("Invalid proxy setting: " + proxy);
}

void HttpClient::SetUrl(const std::string& url) {
  url_ = ParseUrl(url);
  if (!url_) throw HttpError("Invalid URL: " + url);
}

void HttpClient::Fail(const std::string& message) {
  if (events_) events_->HttpFailed(message);
  throw HttpError(message);
}

int HttpClient::Get() {
  aborted_ = false;
  headers_.clear();
  body_.clear();
  if (!url_) Fail("No URL");
  if (!winsockLoaded_) Fail("Winsock is not loaded");
  const Endpoint to = proxy_ ? *proxy_ : ServerOf(*url_, defaultPort_);
  if (events_) events_->HttpOpen();
  Socket s(Connect(to));
  if (events_) events_->HttpSending();
  SendAll(s.get(), BuildGetRequest(*url_, proxy_.has_value()));
  ResponseParser parser(limits_);
  Receive(s.get(), parser);
  if (events_) events_->HttpClosing();
  headers_ = parser.HeaderLines();
  body_ = parser.TakeBody();
  return parser.Status();
}

SOCKET HttpClient::Connect(const Endpoint& to) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(to.port));
  address.sin_addr.s_addr = inet_addr(to.host.c_str());
  if (address.sin_addr.s_addr == INADDR_NONE) {
    const hostent* host = gethostbyname(to.host.c_str());
    if (!host || host->h_addrtype != AF_INET) Fail("Host not found: " + to.host);
    std::memcpy(&address.sin_addr, host->h_addr_list[0], sizeof address.sin_addr);
  }
  const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  if (s == INVALID_SOCKET) Fail(SocketErrorText(WSAGetLastError()));
  Socket guard(s);
  u_long nonBlocking = 1;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  if (connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR &&
      WSAGetLastError() != WSAEWOULDBLOCK)
    Fail(SocketErrorText(WSAGetLastError()));
  WaitFor(s, true, timeouts_.connectMs);  // a refused connection shows in the failure set
  return guard.Release();
}

void HttpClient::WaitFor(SOCKET s, bool forWriting, unsigned timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (aborted_) Fail("Transfer aborted");
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(s, &ready);
    FD_SET(s, &failed);
    timeval tick{0, 20000};
    const int n = select(0, forWriting ? nullptr : &ready, forWriting ? &ready : nullptr, &failed, &tick);
    if (n == SOCKET_ERROR) Fail(SocketErrorText(WSAGetLastError()));
    if (n > 0 && FD_ISSET(s, &failed)) {
      int error = 0;
      int size = sizeof error;
      getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size);
      Fail(SocketErrorText(error ? error : WSAECONNREFUSED));
    }
    if (n > 0) return;
    if (!filters::PumpPendingMessages()) aborted_ = true;
    if (GetTickCount() - start >= timeoutMs) Fail(forWriting ? "Connection timed out" : "Transfer timed out");
  }
}

void HttpClient::SendAll(SOCKET s, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const int n = send(s, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() != WSAEWOULDBLOCK) Fail(SocketErrorText(WSAGetLastError()));
      WaitFor(s, true, timeouts_.idleMs);
      continue;
    }
    sent += static_cast<std::size_t>(n);
  }
}

void HttpClient::Receive(SOCKET s, ResponseParser& parser) {
  block_.resize(kReceiveBlock);
  std::uint64_t total = 0;
  DWORD lastPump = GetTickCount();
  WaitFor(s, false, timeouts_.idleMs);  // the answer takes a moment: no recv that must fail first
  while (!parser.Complete()) {
    const int n = recv(s, block_.data(), kReceiveBlock, 0);
    if (n == 0) {
      if (!parser.Close()) Fail(parser.Error());
      return;
    }
    if (n == SOCKET_ERROR) {
      if (WSAGetLastError() != WSAEWOULDBLOCK) Fail(SocketErrorText(WSAGetLastError()));
      WaitFor(s, false, timeouts_.idleMs);
      lastPump = GetTickCount();
      continue;
    }
    if (!parser.Feed(std::string_view(block_.data(), static_cast<std::size_t>(n)))) Fail(parser.Error());
    total += static_cast<std::uint64_t>(n);
    if (events_) events_->HttpProgress(total);
    if (GetTickCount() - lastPump >= kPumpIntervalMs) {
      if (!filters::PumpPendingMessages()) aborted_ = true;
      lastPump = GetTickCount();
    }
    if (aborted_) Fail("Transfer aborted");
  }
}

}  // namespace http
