#pragma once
// The denied-ports lists of the engine set: the ports of the service boxes ("Optd1"), the ports
// typed in the advanced dialog ("Optd2") and the effective list the engine reads ("P03"/"Opt8").
#include <string>
#include <vector>

namespace console {

// The service boxes' ports, in the order in which their list is built.
inline const std::vector<std::string> kServicePorts = {"5190", "21", "4000", "119"};

// `ticked[i]` stands for kServicePorts[i]; the ticked ports joined by ",".
std::string ServicePortList(const std::vector<bool>& ticked);

// Whether a service box shows ticked for a stored list. A plain substring test, so "2100"
// ticks the box of "21"; the next service click writes the list anew from the boxes.
bool ServiceTicked(const std::string& storedList, const std::string& port);

// `list`, then "," when both are non-empty, then `extra`.
std::string EffectivePorts(const std::string& list, const std::string& extra);

}  // namespace console
