#pragma once
// A form's place in its subkey of MSwcf. A stored Top or Left of 0 (or none stored) means the
// window was never placed: it is centred on the screen.
#include <string>

#include "console/ui/Form.h"

namespace console {

void RestoreWindowPlace(ui::Form& form, const std::string& name, bool withSize);
void SaveWindowPlace(const ui::Form& form, const std::string& name);

}  // namespace console
