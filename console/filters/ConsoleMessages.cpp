#include "console/filters/ConsoleMessages.h"

#include <windows.h>

#include "console/filters/MessagePump.h"
#include "console/ui/MessageBoxes.h"

namespace console {

bool ConsoleMessages::AskYesNo(const std::string& text) {
  return InFront([&] { return ui::AskYesNo(text); });
}

void ConsoleMessages::ShowError(const std::string& text) {
  InFront([&] { ui::ShowError(text); });
}

void ConsoleMessages::ShowOnce(const std::string& flag, const std::string& text) {
  InFront([&] { ShowOnceMessage(stat_, flag, text); });
}

void ConsoleMessages::Beep() { MessageBeep(MB_OK); }

void ConsoleMessages::Pause(unsigned ms) {
  const DWORD start = GetTickCount();
  for (DWORD elapsed = 0; elapsed < ms; elapsed = GetTickCount() - start) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - elapsed, QS_ALLINPUT);
    if (!filters::PumpPendingMessages()) return;
  }
}

}  // namespace console
