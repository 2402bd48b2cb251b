#include "console/mail/WinsockTransport.h"

#include <chrono>

namespace mail {
namespace {

constexpr long kSliceMicroseconds = 20000;

std::string SocketErrorText(const char* what, int code) { return std::string(what) + " (socket error " + std::to_string(code) + ")"; }

unsigned long ResolveHost(const std::string& host) {
  const unsigned long numeric = inet_addr(host.c_str());
  if (numeric != INADDR_NONE) return numeric;
  const hostent* entry = gethostbyname(host.c_str());
  if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list[0])
    throw SmtpError("Mail server not found: " + host);
  unsigned long address = 0;
  memcpy(&address, entry->h_addr_list[0], sizeof address);
  return address;
}

}  // namespace

WinsockTransport::WinsockTransport(std::function<bool()> keepAlive, const std::atomic<bool>& cancelled)
    : keepAlive_(std::move(keepAlive)), cancelled_(cancelled) {
  WSADATA data;
  started_ = WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

WinsockTransport::~WinsockTransport() {
  Close();
  if (started_) WSACleanup();
}

void WinsockTransport::Close() {
  if (socket_ == INVALID_SOCKET) return;
  closesocket(socket_);
  socket_ = INVALID_SOCKET;
}

void WinsockTransport::WaitFor(Wait what, Deadline deadline, const char* timeoutText) {
  for (;;) {
    if (cancelled_) throw SmtpError("Cancelled by the user");
    if (keepAlive_ && !keepAlive_()) throw SmtpError("Cancelled: the program is closing");
    if (cancelled_) throw SmtpError("Cancelled by the user");
    fd_set ready, failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(socket_, &ready);
    FD_SET(socket_, &failed);
    timeval slice{0, kSliceMicroseconds};
    const int n = select(0, what == Wait::Read ? &ready : nullptr, what == Wait::Write ? &ready : nullptr,
                         &failed, &slice);
    if (n == SOCKET_ERROR) throw SmtpError(SocketErrorText("Waiting failed", WSAGetLastError()));
    if (n > 0) return;
    if (std::chrono::steady_clock::now() >= deadline) throw SmtpError(timeoutText);
  }
}

void WinsockTransport::Connect(const std::string& host, unsigned short port, Deadline deadline) {
  Close();
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = ResolveHost(host);
  socket_ = socket(AF_INET, SOCK_STREAM, 0);
  if (socket_ == INVALID_SOCKET) throw SmtpError(SocketErrorText("No socket", WSAGetLastError()));
  u_long nonBlocking = 1;
  ioctlsocket(socket_, FIONBIO, &nonBlocking);
  if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == SOCKET_ERROR &&
      WSAGetLastError() != WSAEWOULDBLOCK)
    throw SmtpError(SocketErrorText("Could not connect to the mail server", WSAGetLastError()));
  WaitFor(Wait::Write, deadline, "Timed out connecting to the mail server");
  int error = 0;
  int length = sizeof error;
  getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length);
  if (error != 0) throw SmtpError(SocketErrorText("Could not connect to the mail server", error));
}

void WinsockTransport::Send(std::string_view bytes, Deadline deadline) {
  while (!bytes.empty()) {
    WaitFor(Wait::Write, deadline, "Timed out sending to the mail server");
    const int sent = send(socket_, bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 65536)), 0);
    if (sent == SOCKET_ERROR) {
      if (WSAGetLastError() == WSAEWOULDBLOCK) continue;
      throw SmtpError(SocketErrorText("Connection to the mail server lost", WSAGetLastError()));
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

std::string WinsockTransport::Receive(Deadline deadline) {
  for (;;) {
    WaitFor(Wait::Read, deadline, "Timed out waiting for the mail server");
    char buffer[4096];
    const int got = recv(socket_, buffer, sizeof buffer, 0);
    if (got > 0) return std::string(buffer, static_cast<std::size_t>(got));
    if (got == 0) throw SmtpError("The mail server closed the connection");
    if (WSAGetLastError() != WSAEWOULDBLOCK)
      throw SmtpError(SocketErrorText("Connection to the mail server lost", WSAGetLastError()));
  }
}

}  // namespace mail
