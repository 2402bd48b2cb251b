#pragma once
// An uninstall host that answers the two questions as told and records, in order, everything the
// uninstall asks of its window. Waits return at once, after an optional hook.
#include <functional>
#include <string>
#include <vector>

#include "console/UninstallHost.h"

namespace console::testing {

class RecordingHost : public uninstall::UninstallHost {
 public:
  bool answerYes = true;
  bool answerOk = true;
  // "yes/no: ...", "ok/cancel: ...", "error: ...", "info: ...", "uninstalling", "normal state",
  // "normal cursor", "status: ...", "wait 2000", "close".
  std::vector<std::string> events;
  // Called on each wait, before it is recorded; a test looks at the system at that moment.
  std::function<void(int milliseconds)> onWait;

  bool AskYesNo(const std::string& text) override;
  bool AskOkCancel(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ShowInfo(const std::string& text) override;
  void SetUninstalling(bool on) override;
  void ShowNormalCursor() override;
  void ShowStatus(const std::string& text) override;
  void Wait(int milliseconds) override;
  void Close() override;
};

// The events of the two questions, both answered as asked.
std::vector<std::string> QuestionsAsked();
// The events of a whole uninstall: the questions, `statusSteps`, then the end.
std::vector<std::string> CompletedRun(const std::vector<std::string>& statusSteps);

}  // namespace console::testing
