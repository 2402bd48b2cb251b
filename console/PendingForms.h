#pragma once
// Windows whose content and commands come with later work. Each is created at start-up in its
// place in the order, as an empty, hidden form of its class, so that the run's window set and
// order are already those of the finished console.
#include "console/ui/Form.h"

namespace console {

class PendingForm : public ui::Form {
 public:
  PendingForm(const char* className, const char* caption, int width, int height);
};

struct TSendMail : PendingForm {
  TSendMail() : PendingForm("TSendMail", "On-line Technical Support", 420, 320) {}
};
struct TOptions : PendingForm {
  TOptions() : PendingForm("TOptions", "Options", 400, 320) {}
};
struct TAdvancedOptions : PendingForm {
  TAdvancedOptions() : PendingForm("TAdvancedOptions", "Advanced Options", 320, 200) {}
};
struct TCustom : PendingForm {
  TCustom() : PendingForm("TCustom", "Custom Sites", 420, 320) {}
};
struct THTTPAdvanced : PendingForm {
  THTTPAdvanced() : PendingForm("THTTPAdvanced", "Proxy Settings", 300, 140) {}
};
struct TAdvSecurity : PendingForm {
  TAdvSecurity() : PendingForm("TAdvSecurity", "Advanced Security", 300, 160) {}
};
struct TProgressDlg : PendingForm {
  TProgressDlg() : PendingForm("TProgressDlg", "Progress", 320, 120) {}
};

}  // namespace console
