#include "console/filters/DownloadSteps.h"

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"

namespace filters {

using settings::kNet98Key;
using settings::kNetKey;

bool FilterPause(http::HttpSession& http) {
  const std::string key = probes::HasWinsock2() ? kNet98Key : kNetKey;
  const std::string name = probes::HasWinsock2() ? "E00" : "OptStat";
  const int state = settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, name, 0);
  if (state == 1) {
    if (probes::IsWindows98())
      settings::WriteRegValue(HKEY_LOCAL_MACHINE, kNet98Key, "E00", 0);
    else
      settings::WriteRegValue(HKEY_LOCAL_MACHINE, kNetKey, "OptStat", 0);
  }
  const bool loaded = http.LoadWinsock();
  settings::WriteRegValue(HKEY_LOCAL_MACHINE, key, name, state);
  return loaded;
}

bool DialUpChoice(dialup::Dialer& dialer, ProgressDisplay& progress) {
  const std::vector<std::string> entries = dialer.Entries();
  if (entries.empty() || settings::ReadRegValue(HKEY_LOCAL_MACHINE, kNetKey, "Opt10", 0) > 0) {
    dialer.SetService("");
  } else {
    const std::string preferred = settings::ReadSecret("PDC");
    dialer.SetService(preferred.empty() ? entries.front() : preferred);
  }
  if (dialer.Service().empty()) {
    progress.SetStatus("Connecting...");
    return true;
  }
  progress.SetStatus("Connecting to: " + dialer.Service() + "...");
  return dialer.Connect();
}

void ShowPreparing(ProgressDisplay& progress, UserMessages& messages, unsigned pauseMs) {
  progress.SetCaption("Download Progress");
  progress.SetStatus("Preparing to update...");
  progress.ShowProgress();
  messages.Pause(pauseMs);
}

}  // namespace filters
