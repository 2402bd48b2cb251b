#pragma once
// What the uninstall needs of the window that runs it: the two questions, the messages, the
// status line, the waits and the window's own state. The main window provides it; tests give
// their own.
#include <string>

namespace uninstall {

class UninstallHost {
 public:
  virtual ~UninstallHost() = default;

  virtual bool AskYesNo(const std::string& text) = 0;     // a confirmation: true for Yes
  virtual bool AskOkCancel(const std::string& text) = 0;  // a warning: true for OK
  virtual void ShowError(const std::string& text) = 0;
  virtual void ShowInfo(const std::string& text) = 0;

  // On: the uninstall flag set (closing then saves nothing), the status timer stopped and the
  // busy cursor shown. Off: all three undone.
  virtual void SetUninstalling(bool on) = 0;
  virtual void ShowNormalCursor() = 0;
  // Puts the text in the status line and repaints it at once: the waits block the window.
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void Wait(int milliseconds) = 0;
  virtual void Close() = 0;
};

}  // namespace uninstall
