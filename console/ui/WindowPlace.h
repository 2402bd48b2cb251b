#pragma once
// Restoring a form's place from its subkey of MSwcf. A stored Top or Left of 0 (or none stored)
// means the window was never placed: it is centred on the screen.
#include <string>

namespace ui {

class Form;

void RestoreWindowPlace(Form& form, const std::string& name, bool withSize);
void SaveWindowPlace(const Form& form, const std::string& name);

}  // namespace ui
