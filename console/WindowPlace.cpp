#include "console/WindowPlace.h"

#include "console/SettingsStore.h"

namespace console {

void RestoreWindowPlace(ui::Form& form, const std::string& name, bool withSize) {
  const std::string key = settings::WindowPlaceKey(name);
  const int top = settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, "Top", 0);
  const int left = settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, "Left", 0);
  int width = form.Width(), height = form.Height();
  if (withSize) {
    height = settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, "Height", height);
    width = settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, "Width", width);
  }
  form.SetBounds(left, top, width, height);
  if (top == 0 || left == 0) form.CentreOnScreen();
}

void SaveWindowPlace(const ui::Form& form, const std::string& name) {
  settings::SaveWindowPlace(form.Top(), form.Left(), form.Width(), form.Height(), name);
}

}  // namespace console
