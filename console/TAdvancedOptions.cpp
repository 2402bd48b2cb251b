#include "console/TAdvancedOptions.h"

#include "console/EnginePorts.h"
#include "console/SettingsStore.h"
#include "console/SystemProbes.h"

namespace console {
namespace {

const HKEY HKLM = HKEY_LOCAL_MACHINE;

const char* ExcludeName() { return probes::HasWinsock2() ? "P02" : "Opt7"; }

}  // namespace

TAdvancedOptions::TAdvancedOptions() : ApplyDialog("TAdvancedOptions", "Advanced Options") {
  CreateCentred(320, 196);
}

void TAdvancedOptions::BuildControls() {
  Warning.Create(*this,
                 "Warning: these settings are meant for advanced users only. Wrong port numbers can keep "
                 "programs from working or let them pass the filter.",
                 12, 10, 296, 44, true);
  ExcludeLabel.Create(*this, "Ports to exclude from filtering:", 12, 60, 296, 16);
  Exclude.Create(*this, 12, 78, 296, 22);
  DenyLabel.Create(*this, "Ports to deny access to:", 12, 110, 296, 16);
  Deny.Create(*this, 12, 128, 296, 22);
  BuildButtons(162);
}

void TAdvancedOptions::FormShow() {
  const std::string key = settings::EngineKey();
  Exclude.SetText(settings::ReadRegValue(HKLM, key, ExcludeName(), ""));
  Deny.SetText(settings::ReadRegValue(HKLM, key, "Optd2", ""));
  if (probes::HasWinsock2()) settings::WriteRegValue(HKLM, settings::kNet98Key, "RL", 1);
}

// Port texts are stored as typed: the engine reads them as they stand.
void TAdvancedOptions::ApplyBtnClick() {
  const std::string key = settings::EngineKey();
  settings::WriteRegValue(HKLM, key, ExcludeName(), Exclude.Text());
  settings::WriteRegValue(HKLM, key, "Optd2", Deny.Text());
  StoreEffectivePorts();
  SetModalResult(IDOK);
}

}  // namespace console
