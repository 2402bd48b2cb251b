#include "recorder/device/AutorunSetting.h"

namespace device {

namespace {

constexpr char kCdromKey[] = "SYSTEM\\CurrentControlSet\\Services\\Cdrom";
constexpr char kAutorun[] = "Autorun";
// Windows' own default: the notification is on.
constexpr DWORD kAutorunOn = 1;

}  // namespace

void AutorunSetting::Suppress() {
  if (key) return;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCdromKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    key = nullptr;
    return;
  }
  DWORD size = 0;
  LONG status = RegQueryValueExA(key, kAutorun, nullptr, &savedType, nullptr, &size);
  if (status == ERROR_SUCCESS) {
    savedData.resize(size);
    status = RegQueryValueExA(key, kAutorun, nullptr, &savedType, savedData.data(), &size);
    savedData.resize(size);
  }
  if (status == ERROR_SUCCESS) {
    saved = Saved::Value;
  } else {
    saved = status == ERROR_FILE_NOT_FOUND ? Saved::Absent : Saved::Unreadable;
  }
  const DWORD off = 0;
  RegSetValueExA(key, kAutorun, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
}

void AutorunSetting::Restore() {
  if (!key) return;
  switch (saved) {
    case Saved::Value:
      RegSetValueExA(key, kAutorun, 0, savedType, savedData.data(), static_cast<DWORD>(savedData.size()));
      break;
    case Saved::Absent:
      RegDeleteValueA(key, kAutorun);
      break;
    case Saved::Unreadable:
      RegSetValueExA(key, kAutorun, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kAutorunOn),
                     sizeof kAutorunOn);
      break;
  }
  RegCloseKey(key);
  key = nullptr;
}

}  // namespace device
