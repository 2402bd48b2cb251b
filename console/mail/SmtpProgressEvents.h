#pragma once
// What the progress dialog shows for each event of the SMTP client, and the update-log entry it
// makes for an error.
#include <functional>
#include <string>

#include "console/mail/SmtpEvents.h"

namespace mail {

class SmtpProgressEvents : public SmtpEvents {
 public:
  using TextSink = std::function<void(const std::string&)>;
  // `status` shows a text in the dialog; `logTimed` appends a timed entry to the update log.
  SmtpProgressEvents(TextSink status, TextSink logTimed, std::function<void()> startAnimation)
      : status_(std::move(status)), logTimed_(std::move(logTimed)), startAnimation_(std::move(startAnimation)) {}

  void OnOpen() override;
  void OnPrepare() override { status_("Preparing message..."); }
  void OnSending() override { status_("Sending message..."); }
  void OnProgress(std::size_t) override { status_("Transmitting Message... Please wait."); }
  void OnClosing() override { status_("Closing connection..."); }
  void OnClosed() override { status_("Message sent."); }
  void OnError(const std::string& message) override { logTimed_(" SMTP Error: " + message); }

 private:
  TextSink status_, logTimed_;
  std::function<void()> startAnimation_;
};

}  // namespace mail
