#include "console/Uninstall.h"

#include <windows.h>

#include <vector>

#include "console/EngineContract.h"
#include "console/RebootRemoval.h"
#include "console/RegistryRemoval.h"
#include "console/SettingsStore.h"
#include "console/SystemProbes.h"

namespace uninstall {
namespace {

const char kConfirm[] = "Are you sure you want to uninstall Hearthguard?";
const char kWarning[] =
    "All other programs MUST be closed and any Internet connections terminated!\n\rFailure to do so can "
    "have unpredictable results!\n\r\n\rOK to proceed?";
const char kLoaderMissing[] =
    "A required file was not found. You must reinstall from \n\ryour original disk or file, then re-run the "
    "Uninstall";
const char kRestart[] =
    "YOU MUST RESTART WINDOWS IMMEDIATELY to return \n\ryour computer to its original configuration.";
const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The engine switched off, and the path of its current violations file. Not stopped when the
// Winsock 2 engine's loader is missing: the user is told, and the uninstall ends there.
struct EngineStop {
  bool stopped;
  std::string violationsFile;
};

EngineStop StopEngine(UninstallHost& host, SystemKind kind) {
  if (kind != SystemKind::Winsock2) {
    settings::WriteRegValue(HKEY_LOCAL_MACHINE, settings::kNetKey, "OptStat", 0);
    return {true, settings::ReadRegValue(HKEY_LOCAL_MACHINE, settings::kNetKey, "AltFile", "")};
  }
  if (!probes::FileIsPresent(engine::LoaderPath())) {
    host.ShowError(kLoaderMissing);
    return {false, ""};
  }
  host.ShowStatus("Shutting down filter engine.");
  engine::StartLoader(false);
  host.Wait(2000);
  settings::WriteRegValue(HKEY_LOCAL_MACHINE, settings::kNet98Key, "E00", 0);
  return {true, settings::ReadRegValue(HKEY_LOCAL_MACHINE, settings::kNet98Key, "LA05", "")};
}

// The engine sets (Net98, Net) stay: the engine itself reads them until the restart.
void RemoveRegistryEntries() {
  std::string secrets = settings::kSecretKey;
  secrets.pop_back();  // the key itself, not a subkey with an empty name
  settings::DeleteKeyTree(HKEY_LOCAL_MACHINE, secrets);
  settings::DeleteKeyTree(HKEY_CURRENT_USER, settings::kUserKey);
  settings::DeleteRegValue(HKEY_LOCAL_MACHINE, settings::kRunKey, "CInit");
  settings::DeleteRegValue(HKEY_LOCAL_MACHINE, settings::kRunKey, "AKeeper");
}

// Failures are not reported: a shortcut left behind harms nothing.
void RemoveShortcut(SystemKind kind, const Places& places) {
  const std::string file = ShortcutFile(kind, places);
  if (file.empty()) return;
  probes::ForceDeleteFile(file);
  RemoveDirectoryA(ShortcutFolder(kind, places).c_str());
}

void ScheduleFileRemovals(SystemKind kind, const Places& places) {
  const bool winsockSaved =
      kind != SystemKind::Winsock2 && probes::FileIsPresent(places.systemDir + "\\WSOCKC97.DLL");
  const std::vector<PendingRemoval> removals = PendingRemovals(kind, places, winsockSaved);
  if (kind == SystemKind::WindowsNT) {
    for (const PendingRemoval& removal : removals) ScheduleAtReboot(removal);
    return;
  }
  std::vector<std::string> lines;
  for (const PendingRemoval& removal : removals) lines.push_back(WininitLine(removal));
  AddToWininit(places.windowsDir + "\\WININIT.INI", lines);
}

bool RemoveEverything(UninstallHost& host, const std::string& filterDir) {
  const SystemKind kind = CurrentSystemKind();
  const EngineStop engine = StopEngine(host, kind);
  if (!engine.stopped) return false;

  host.ShowStatus("Removing registry entries.");
  host.Wait(2000);
  RemoveRegistryEntries();
  if (probes::FileIsPresent(engine.violationsFile)) probes::ForceDeleteFile(engine.violationsFile);

  // The older engine on Windows 95 expects its run entries to exist, if empty.
  if (kind == SystemKind::Windows95) {
    settings::WriteRegValue(HKEY_LOCAL_MACHINE, settings::kRunKey, "CInit", "");
    settings::WriteRegValue(HKEY_LOCAL_MACHINE, settings::kRunKey, "AKeeper", "");
  }
  const Places places = CurrentPlaces(kind, filterDir);
  RemoveShortcut(kind, places);
  ScheduleFileRemovals(kind, places);
  if (kind == SystemKind::Winsock2) {
    host.ShowStatus("Removing files.");
    host.Wait(2000);
  }

  host.ShowStatus("Uninstall completed.");
  host.Wait(1000);
  host.ShowNormalCursor();
  return true;
}

}  // namespace

SystemKind CurrentSystemKind() { return KindOf(probes::HasWinsock2(), probes::WindowsVersionText()); }

Places CurrentPlaces(SystemKind kind, const std::string& filterDir) {
  Places places{probes::SystemDir(), probes::WindowsDir(), filterDir, ""};
  if (kind == SystemKind::WindowsNT)
    places.commonPrograms = settings::ReadRegValue(HKEY_LOCAL_MACHINE, kShellFolders, "Common Programs", "");
  return places;
}

bool RunUninstall(UninstallHost& host, const std::string& filterDir) {
  if (!host.AskYesNo(kConfirm)) return false;
  if (!host.AskOkCancel(kWarning)) return false;
  host.SetUninstalling(true);
  bool done = false;
  try {
    done = RemoveEverything(host, filterDir);
  } catch (...) {
    host.SetUninstalling(false);
    throw;
  }
  if (!done) {
    host.SetUninstalling(false);
    return false;
  }
  host.ShowInfo(kRestart);
  host.Close();
  return true;
}

}  // namespace uninstall
