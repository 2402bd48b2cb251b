#pragma once
// The small interfaces through which the filter update and the filter list download reach the
// windows: the progress display, the user's questions and messages, and the window that started
// them. The forms implement them; tests put their own in place.
#include <string>

namespace filters {

class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetStatus(const std::string& text) = 0;
  virtual void ShowProgress() = 0;  // not modal
  virtual void CloseProgress() = 0;
  virtual void StartAnimation() = 0;
  virtual void StopAnimation() = 0;
  // Set by the Cancel button until the dialog is shown again.
  virtual bool CancelRequested() const = 0;
};

class UserMessages {
 public:
  virtual ~UserMessages() = default;
  virtual bool AskYesNo(const std::string& text) = 0;
  virtual void ShowError(const std::string& text) = 0;
  // The show-once message governed by a flag of the Net key.
  virtual void ShowOnce(const std::string& flag, const std::string& text) = 0;
  virtual void Beep() = 0;
  // Keeps the windows alive for `ms` milliseconds.
  virtual void Pause(unsigned ms) = 0;
};

// The main window, for the filter update.
class UpdateWindow {
 public:
  virtual ~UpdateWindow() = default;
  virtual void DisableControls() = 0;
  virtual void EnableControls() = 0;
  virtual void SetMessage(const std::string& text) = 0;
  // A successful update: the last-update text and the message panel.
  virtual void SetLastUpdate(const std::string& text) = 0;
  virtual void OpenDocument(const std::string& path) = 0;
};

// The options dialog, for the filter list download.
class ListWindow {
 public:
  virtual ~ListWindow() = default;
  // "Update List", the page control, OK and Help.
  virtual void EnableListControls(bool enabled) = 0;
  virtual void RefreshList() = 0;  // FillURLS
  virtual void ShowDescription(const std::string& path) = 0;  // the file viewer, modal
};

}  // namespace filters
