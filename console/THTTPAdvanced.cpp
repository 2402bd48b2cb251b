#include "console/THTTPAdvanced.h"

#include "console/SettingsStore.h"
#include "console/SystemProbes.h"

namespace console {

THTTPAdvanced::THTTPAdvanced() : ApplyDialog("THTTPAdvanced", "Advanced Options") {
  CreateCentred(300, 124);
}

void THTTPAdvanced::BuildControls() {
  Label1.Create(*this, "HTTP Proxy Server Name and Port", 12, 10, 276, 16);
  Label2.Create(*this, "The proxy server must be specified as follows: domain:port", 12, 28, 276, 30, true);
  HTTPProxy.Create(*this, 12, 58, 276, 22);
  BuildButtons(90);
}

// The value of the Winsock 2 engine is shown on every system: it is the one the filter update uses.
void THTTPAdvanced::FormShow() {
  HTTPProxy.SetText(settings::ReadRegValue(HKEY_LOCAL_MACHINE, settings::kNet98Key, "Proxy", ""));
}

void THTTPAdvanced::ApplyBtnClick() {
  settings::WriteRegValue(HKEY_LOCAL_MACHINE, settings::EngineKey(), "Proxy", HTTPProxy.Text());
  if (probes::HasWinsock2()) settings::WriteRegValue(HKEY_LOCAL_MACHINE, settings::kNet98Key, "RL", 1);
  SetModalResult(IDOK);
}

}  // namespace console
