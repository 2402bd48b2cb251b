#pragma once
// What the progress dialog does with the events of its HTTP client and dial-up: status texts,
// the animation and the log entry for an HTTP error.
#include "console/filters/Dialer.h"
#include "console/filters/FilterLog.h"
#include "console/filters/HttpSession.h"
#include "console/filters/UpdateInterfaces.h"

namespace filters {

class ProgressEvents : public http::HttpEvents, public dialup::DialerEvents {
 public:
  ProgressEvents(ProgressDisplay& display, FilterLog log) : display_(display), log_(std::move(log)) {}
  void SetLog(FilterLog log) { log_ = std::move(log); }

  void HttpOpen() override;
  void HttpSending() override;
  void HttpProgress(std::uint64_t bytes) override;
  void HttpClosing() override;
  void HttpFailed(const std::string& message) override;
  void RasStatusChange(const std::string& text) override;

 private:
  ProgressDisplay& display_;
  FilterLog log_;
};

}  // namespace filters
