#include "console/StartUp.h"

#include <memory>
#include <string>

#include "console/ConsoleWindows.h"
#include "console/PasswordGate.h"
#include "console/RunState.h"
#include "console/SettingsStore.h"
#include "console/SystemProbes.h"
#include "console/ui/Application.h"
#include "console/ui/MessageBoxes.h"

namespace console {
namespace {

using settings::kNetKey;

// Owns the single-instance mutex; the system releases it when the program ends.
class InstanceMutex {
 public:
  InstanceMutex() {
    std::string name = "PREVINST:" + ui::Application::Title();
    if (name.size() > 260) name.resize(260);
    SetLastError(ERROR_SUCCESS);
    handle_ = CreateMutexA(nullptr, TRUE, name.c_str());
    first_ = handle_ != nullptr && GetLastError() == ERROR_SUCCESS;
  }
  ~InstanceMutex() {
    if (handle_) CloseHandle(handle_);
  }
  bool First() const { return first_; }

 private:
  HANDLE handle_ = nullptr;
  bool first_ = false;
};

bool AdministratorCheckPassed() {
  if (probes::WindowsVersionText().rfind("NT", 0) != 0) return true;
  try {
    settings::WriteRegValue(HKEY_LOCAL_MACHINE, kNetKey, "NTCheck", 1);
    return true;
  } catch (const settings::RegistryError&) {
    ui::ShowError("You must be logged in as Administrator... Aborting.");
    return false;
  }
}

bool PasswordGatePassed() {
  const std::string primary = settings::ReadSecret("EMP");
  const std::string maintenance = primary.empty() ? std::string() : settings::ReadSecret("EMM");
  SetMaintenanceMode(false);
  if (primary.empty()) return true;
  std::string entered;
  {
    TLogin login;
    login.Password.SetFocus();
    login.ShowModal();  // only the typed text counts, whichever button closed it
    entered = login.Password.Text();
  }
  const LoginOutcome outcome = CheckLogin(primary, maintenance, entered);
  if (outcome == LoginOutcome::Refused) {
    ui::ShowError("Invalid Password... Aborting.");
    return false;
  }
  SetMaintenanceMode(outcome == LoginOutcome::Maintenance);
  return true;
}

}  // namespace

void ActivatePrevInstance() {
  char className[256] = {}, title[256] = {};
  GetClassNameA(ui::Application::Handle(), className, sizeof className);
  GetWindowTextA(ui::Application::Handle(), title, sizeof title);
  const HWND first = FindWindowA(className, title);
  DWORD process = 0;
  if (!first || (GetWindowThreadProcessId(first, &process), process != GetCurrentProcessId())) return;
  const HWND other = FindWindowExA(nullptr, first, className, title);
  if (!other) return;
  if (IsIconic(other)) {
    ShowWindow(other, SW_RESTORE);
    return;
  }
  const HWND popup = GetLastActivePopup(other);
  if (popup != other && IsWindowVisible(popup) && IsWindowEnabled(popup)) SetForegroundWindow(popup);
}

int RunConsole(HINSTANCE instance) {
  ui::Application::Initialize(instance);
  const InstanceMutex mutex;
  if (!mutex.First()) {
    ActivatePrevInstance();
    return 0;
  }
  try {
    if (!AdministratorCheckPassed() || !PasswordGatePassed()) return 1;
    const bool paused = settings::ReadRegValue(HKEY_LOCAL_MACHINE, kNetKey, "OptStat", 0) == 1;
    if (paused) settings::WriteRegValue(HKEY_LOCAL_MACHINE, kNetKey, "OptStat", 0);
    ui::Application::SetTitle("Hearthguard 99");
    ui::Application::SetHelpFile("Hlpc97.hlp");
    std::unique_ptr<ConsoleWindows> windows;
    try {
      windows = std::make_unique<ConsoleWindows>();
    } catch (...) {
      // A console that cannot start must not leave the older engine paused behind it.
      if (paused) settings::WriteRegValue(HKEY_LOCAL_MACHINE, kNetKey, "OptStat", 1);
      throw;
    }
    if (paused) settings::WriteRegValue(HKEY_LOCAL_MACHINE, kNetKey, "OptStat", 1);
    windows->main->Show();
    return ui::Application::Run();
  } catch (const std::exception& error) {
    ui::HandleException(error);
    return 1;
  }
}

}  // namespace console
