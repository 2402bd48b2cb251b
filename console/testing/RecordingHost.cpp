#include "console/testing/RecordingHost.h"

namespace console::testing {

bool RecordingHost::AskYesNo(const std::string& text) {
  events.push_back("yes/no: " + text);
  return answerYes;
}

bool RecordingHost::AskOkCancel(const std::string& text) {
  events.push_back("ok/cancel: " + text);
  return answerOk;
}

void RecordingHost::ShowError(const std::string& text) { events.push_back("error: " + text); }
void RecordingHost::ShowInfo(const std::string& text) { events.push_back("info: " + text); }
void RecordingHost::SetUninstalling(bool on) { events.push_back(on ? "uninstalling" : "normal state"); }
void RecordingHost::ShowNormalCursor() { events.push_back("normal cursor"); }
void RecordingHost::ShowStatus(const std::string& text) { events.push_back("status: " + text); }

void RecordingHost::Wait(int milliseconds) {
  if (onWait) onWait(milliseconds);
  events.push_back("wait " + std::to_string(milliseconds));
}

void RecordingHost::Close() { events.push_back("close"); }

std::vector<std::string> QuestionsAsked() {
  return {"yes/no: Are you sure you want to uninstall Hearthguard?",
          "ok/cancel: All other programs MUST be closed and any Internet connections terminated!\n\rFailure "
          "to do "
          "so can have unpredictable results!\n\r\n\rOK to proceed?"};
}

std::vector<std::string> CompletedRun(const std::vector<std::string>& statusSteps) {
  std::vector<std::string> events = QuestionsAsked();
  events.push_back("uninstalling");
  events.insert(events.end(), statusSteps.begin(), statusSteps.end());
  for (const char* end :
       {"status: Uninstall completed.", "wait 1000", "normal cursor",
        "info: YOU MUST RESTART WINDOWS IMMEDIATELY to return \n\ryour computer to its original "
        "configuration.",
        "close"})
    events.push_back(end);
  return events;
}

}  // namespace console::testing
