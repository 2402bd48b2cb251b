#pragma once
// The console's own message boxes and show-once messages, for the filter downloads.
#include "console/TStatDialog.h"
#include "console/filters/UpdateInterfaces.h"

namespace console {

class ConsoleMessages : public filters::UserMessages {
 public:
  explicit ConsoleMessages(TStatDialog& stat) : stat_(stat) {}
  bool AskYesNo(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ShowOnce(const std::string& flag, const std::string& text) override;
  void Beep() override;
  void Pause(unsigned ms) override;

 private:
  TStatDialog& stat_;
};

}  // namespace console
