#include "console/DeniedPorts.h"

namespace console {

std::string ServicePortList(const std::vector<bool>& ticked) {
  std::string list;
  for (std::size_t i = 0; i < kServicePorts.size() && i < ticked.size(); ++i) {
    if (!ticked[i]) continue;
    if (!list.empty()) list += ",";
    list += kServicePorts[i];
  }
  return list;
}

bool ServiceTicked(const std::string& storedList, const std::string& port) {
  return storedList.find(port) != std::string::npos;
}

std::string EffectivePorts(const std::string& list, const std::string& extra) {
  return list + (!list.empty() && !extra.empty() ? "," : "") + extra;
}

}  // namespace console
