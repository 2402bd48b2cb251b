#pragma once
// The windows around a support mail run, as a record of what they were asked to do.
#include <string>
#include <vector>

#include "console/mail/SupportMailRun.h"

namespace mail::testing {

class RecordedWindows : public SupportMailWindows {
 public:
  void DisableControls() override { calls.push_back("disable"); }
  void EnableControls() override { calls.push_back("enable"); }
  void SetMessage(const std::string& text) override { message = text; }
  void ShowError(const std::string& text) override { errors.push_back(text); }
  void ShowProgress(const std::string& caption) override { calls.push_back("show " + caption); }
  void SetStatus(const std::string& text) override {
    if (statuses.empty() || statuses.back() != text) statuses.push_back(text);
  }
  void StartAnimation() override {}
  void CloseProgress() override { calls.push_back("close"); }
  bool CancelRequested() const override { return cancel; }
  bool KeepAlive() override { return true; }
  void LogTimed(const std::string& text) override { log.push_back(text); }
  void DialUp() override {
    SetStatus("Connecting...");
    calls.push_back("dial");
  }
  void HangUp() override { calls.push_back("hang up"); }

  bool cancel = false;
  std::vector<std::string> calls, statuses, errors, log;
  std::string message;
};

}  // namespace mail::testing
