#pragma once
// Every window of the run. Start-up creates them once, in this order (each one's create handler
// runs then), and they live until the program ends; the forms reach each other through this set.
// Only the main window's window is made at once: the others make theirs when first shown.
#include <memory>
#include <vector>

#include "console/TAboutBox.h"
#include "console/TAdvSecurity.h"
#include "console/TAdvancedOptions.h"
#include "console/THTTPAdvanced.h"
#include "console/TLogin.h"
#include "console/TMain.h"
#include "console/TOptions.h"
#include "console/TStatDialog.h"
#include "console/filters/TCustom.h"
#include "console/filters/TProgressDlg.h"
#include "console/mail/TSendMail.h"
#include "console/monitor/TPropDlg.h"
#include "console/monitor/TResultsDlg.h"
#include "console/monitor/TSnoopDlg.h"
#include "console/monitor/TViolations.h"

namespace console {

struct ConsoleWindows {
  ConsoleWindows();
  ~ConsoleWindows();
  ConsoleWindows(const ConsoleWindows&) = delete;
  ConsoleWindows& operator=(const ConsoleWindows&) = delete;

  // Every form, in the order of their making.
  std::vector<ui::Form*> All() const;

  std::unique_ptr<TMain> main;
  std::unique_ptr<TSendMail> sendMail;
  std::unique_ptr<TOptions> options;
  std::unique_ptr<TViolations> violations;
  std::unique_ptr<TLogin> login;
  std::unique_ptr<TAdvancedOptions> advancedOptions;
  std::unique_ptr<TCustom> custom;
  std::unique_ptr<TAboutBox> about;
  std::unique_ptr<THTTPAdvanced> httpAdvanced;
  std::unique_ptr<TAdvSecurity> advSecurity;
  std::unique_ptr<TProgressDlg> progress;
  std::unique_ptr<TStatDialog> stat;
  std::unique_ptr<TResultsDlg> results;
  std::unique_ptr<TSnoopDlg> snoop;
  std::unique_ptr<TPropDlg> prop;
};

}  // namespace console
