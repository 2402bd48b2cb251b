#include "console/PendingForms.h"

namespace console {

PendingForm::PendingForm(const char* className, const char* caption, int width, int height)
    : Form(className, caption) {
  Create(WS_POPUP | WS_CAPTION | WS_SYSMENU, width, height);
}

}  // namespace console
