// The CD-ROM auto-run notification ("Autorun" of the Cdrom service), switched off while the
// program runs so that inserting a blank disc starts nothing else, and put back at exit.
#pragma once

#include <windows.h>

#include <vector>

namespace device {

class AutorunSetting {
 public:
  AutorunSetting() = default;
  ~AutorunSetting() { Restore(); }
  AutorunSetting(const AutorunSetting&) = delete;
  AutorunSetting& operator=(const AutorunSetting&) = delete;

  // Opens (creates) the key, keeps the current value and writes 0.
  void Suppress();
  // Puts back what Suppress found: the same value and type, or no value when there was none.
  void Restore();

 private:
  enum class Saved { Value, Absent, Unreadable };

  HKEY key = nullptr;
  Saved saved = Saved::Absent;
  DWORD savedType = REG_DWORD;
  std::vector<BYTE> savedData;
};

}  // namespace device
