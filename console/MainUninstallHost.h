#pragma once
// The main window as the uninstall's host: its message boxes, status line, timer, cursor and close.
#include "console/UninstallHost.h"

namespace console {

class TMain;

class MainUninstallHost : public uninstall::UninstallHost {
 public:
  explicit MainUninstallHost(TMain& main) : main_(main) {}

  bool AskYesNo(const std::string& text) override;
  bool AskOkCancel(const std::string& text) override;
  void ShowError(const std::string& text) override;
  void ShowInfo(const std::string& text) override;
  void SetUninstalling(bool on) override;
  void ShowNormalCursor() override;
  void ShowStatus(const std::string& text) override;
  void Wait(int milliseconds) override;
  void Close() override;

 private:
  TMain& main_;
};

}  // namespace console
