#include "console/EnginePorts.h"

#include "console/DeniedPorts.h"
#include "console/SettingsStore.h"
#include "console/SystemProbes.h"

namespace console {

void StoreEffectivePorts() {
  const bool winsock2 = probes::HasWinsock2();
  const std::string key = winsock2 ? settings::kNet98Key : settings::kNetKey;
  const std::string effective = EffectivePorts(settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, "Optd1", ""),
                                               settings::ReadRegValue(HKEY_LOCAL_MACHINE, key, "Optd2", ""));
  settings::WriteRegValue(HKEY_LOCAL_MACHINE, key, winsock2 ? "P03" : "Opt8", effective);
  if (winsock2) settings::WriteRegValue(HKEY_LOCAL_MACHINE, key, "RL", 1);
}

}  // namespace console
