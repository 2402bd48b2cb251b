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

struct TResultsDlg : PendingForm {
  TResultsDlg() : PendingForm("TResultsDlg", "Results", 420, 300) {}
};
struct TSnoopDlg : PendingForm {
  TSnoopDlg() : PendingForm("TSnoopDlg", "System Snooper", 420, 300) {}
};
struct TPropDlg : PendingForm {
  TPropDlg() : PendingForm("TPropDlg", "Properties", 300, 200) {}
};

}  // namespace console
