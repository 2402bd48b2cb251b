#pragma once
// The console's own message boxes and show-once messages, for the filter downloads. The
// progress dialog, which stays on top, steps back while one is on screen.
#include "console/TStatDialog.h"
#include "console/filters/TProgressDlg.h"
#include "console/filters/UpdateInterfaces.h"

namespace console {

class ConsoleMessages : public filters::UserMessages {
 public:
  ConsoleMessages(TStatDialog& stat, TProgressDlg& progress) : stat_(stat), progress_(progress) {}
  bool AskYesNo(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ShowOnce(const std::string& flag, const std::string& text) override;
  void Beep() override;
  void Pause(unsigned ms) override;

 private:
  // Runs `show` with the progress dialog below it.
  template <typename F>
  auto InFront(F show) {
    progress_.SetStayOnTop(false);
    struct Restore {
      TProgressDlg& progress;
      ~Restore() {
        if (progress.Visible()) progress.SetStayOnTop(true);
      }
    } restore{progress_};
    return show();
  }

  TStatDialog& stat_;
  TProgressDlg& progress_;
};

}  // namespace console
