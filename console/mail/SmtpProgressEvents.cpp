#include "console/mail/SmtpProgressEvents.h"

namespace mail {

void SmtpProgressEvents::OnOpen() {
  status_("Opening connection...");
  startAnimation_();
}

}  // namespace mail
