#pragma once
// Sending the support request once the user pressed Send: the progress dialog, the dial-up,
// the SMTP client and the outcome on the main window. The windows are reached through
// SupportMailWindows, which the forms implement and tests replace.
#include <chrono>
#include <string>

#include "console/mail/SupportReport.h"

namespace mail {

class SupportMailWindows {
 public:
  virtual ~SupportMailWindows() = default;
  // The main window.
  virtual void DisableControls() = 0;
  virtual void EnableControls() = 0;
  virtual void SetMessage(const std::string& text) = 0;
  virtual void ShowError(const std::string& text) = 0;
  // The progress dialog.
  virtual void ShowProgress(const std::string& caption) = 0;
  virtual void SetStatus(const std::string& text) = 0;
  virtual void StartAnimation() = 0;
  virtual void CloseProgress() = 0;
  virtual bool CancelRequested() const = 0;
  // Handles pending window messages; false when the program is closing.
  virtual bool KeepAlive() = 0;
  // The update log, an entry with the time in front.
  virtual void LogTimed(const std::string& text) = 0;
  // The dial-up choice: shows the connecting text and dials the preferred connection when one
  // is to be used. HangUp ends only a connection that DialUp made.
  virtual void DialUp() = 0;
  virtual void HangUp() = 0;
};

inline const std::string kSendFailed = "Your message could not be sent.";
inline const std::string kSentMessage = "Message sent successfully. Thank you!";
inline const std::string kErrorMessage = "Error sending message.";

// True when the message went out.
bool RunSupportMail(const SupportRequest& request, SupportMailWindows& windows,
                    std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace mail
