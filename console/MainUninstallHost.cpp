#include "console/MainUninstallHost.h"

#include <windows.h>

#include "console/TMain.h"
#include "console/ui/Application.h"
#include "console/ui/MessageBoxes.h"

namespace console {

bool MainUninstallHost::AskYesNo(const std::string& text) { return ui::AskYesNo(text); }
bool MainUninstallHost::AskOkCancel(const std::string& text) { return ui::AskOkCancel(text); }
void MainUninstallHost::ShowError(const std::string& text) { ui::ShowError(text); }
void MainUninstallHost::ShowInfo(const std::string& text) { ui::ShowInfo(text); }

void MainUninstallHost::SetUninstalling(bool on) {
  main_.Uninstalled = on;
  main_.Timer1.SetEnabled(!on);
  ui::Application::SetBusy(on);
}

void MainUninstallHost::ShowNormalCursor() { ui::Application::SetBusy(false); }

void MainUninstallHost::ShowStatus(const std::string& text) {
  main_.Msg.SetText(text);
  // The waits that follow keep the thread from painting, so the line is painted now.
  if (HWND line = main_.Msg.Handle()) UpdateWindow(line);
}

// The window does not answer while the engine shuts down: nothing in it may be used meanwhile.
void MainUninstallHost::Wait(int milliseconds) { Sleep(static_cast<DWORD>(milliseconds)); }

void MainUninstallHost::Close() { main_.Close(); }

}  // namespace console
