// The tip of the day, read in turn from tips.txt; where it stopped, and whether it shows at
// start-up, are kept in the program's private profile, section "Tip".
#pragma once

#include <string>

#include "recorder/app/TipFile.h"
#include "recorder/ui/Dialog.h"

namespace app {

class CTipDlg : public dlg::Dialog {
 public:
  // The private profile of the program in `programDirectory`.
  static std::string ProfilePath(const std::string& programDirectory);
  // Whether the tip is to be shown at start-up.
  static bool ShowsAtStartup(const std::string& programDirectory);

  explicit CTipDlg(const std::string& programDirectory);
  ~CTipDlg() override;

  BOOL OnInitDialog() override;
  bool OnCommand(int id, int code, HWND control) override;
  void OnOK() override;
  void NextTip();

  const std::string& TipText() const { return tip_; }

 protected:
  bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void PaintHeading();

  std::string profile_;
  TipFile file_;
  std::string tip_;
  bool showAtStartup_;
  HBRUSH white_;
};

}  // namespace app
