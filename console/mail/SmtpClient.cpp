#include "console/mail/SmtpClient.h"

#include "console/filters/MessagePump.h"
#include "console/mail/MessageWriter.h"
#include "console/mail/SmtpSession.h"
#include "console/mail/WinsockTransport.h"

namespace mail {
namespace {

// EHLO wants the client's name; the host name serves when it is a plain name.
std::string ClientName() {
  char name[256] = {};
  if (gethostname(name, sizeof name) != 0 || name[0] == '\0') return "[127.0.0.1]";
  for (const char* c = name; *c; ++c)
    if (static_cast<unsigned char>(*c) <= 0x20 || static_cast<unsigned char>(*c) >= 0x7F) return "[127.0.0.1]";
  return name;
}

MessageStamp Stamp() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  TIME_ZONE_INFORMATION zone;
  const DWORD kind = GetTimeZoneInformation(&zone);
  long bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0);
  if (kind == TIME_ZONE_ID_INVALID) bias = 0;
  const std::string date =
      MailDate({now.wYear, now.wMonth, now.wDay, now.wDayOfWeek, now.wHour, now.wMinute, now.wSecond}, -bias);
  const std::string boundary = "=_Hearthguard_" + std::to_string(GetTickCount()) + "_" +
                               std::to_string(GetCurrentProcessId());
  return {date, boundary};
}

}  // namespace

SmtpClient::SmtpClient(SmtpEvents& events) : keepAlive(filters::PumpPendingMessages), events_(events) {}

SmtpClient::~SmtpClient() = default;

template <typename Step>
void SmtpClient::Reported(Step step) {
  try {
    step();
  } catch (const SmtpError& e) {
    session_.reset();
    transport_.reset();
    events_.OnError(e.what());
    throw;
  }
}

void SmtpClient::Connect() {
  cancelled_ = false;
  Reported([this] {
    events_.OnOpen();
    transport_ = std::make_unique<WinsockTransport>(keepAlive, cancelled_);
    transport_->Connect(host, port, std::chrono::steady_clock::now() + timeout);
    session_ = std::make_unique<SmtpSession>(*transport_, events_, timeout);
    session_->Greet(ClientName());
  });
}

void SmtpClient::Send(const MailMessage& message) {
  Reported([&] {
    if (!session_) throw SmtpError("Not connected to the mail server");
    session_->Send(message, Stamp());
  });
}

void SmtpClient::Disconnect() {
  if (session_) session_->Quit();
  session_.reset();
  transport_.reset();
  events_.OnClosed();
}

}  // namespace mail
