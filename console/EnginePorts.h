#pragma once
// Writes the effective denied ports of the engine set ("P03" with Winsock 2, "Opt8" otherwise)
// from its "Optd1" and "Optd2", as both the service boxes and the port dialog do after a change.
namespace console {

void StoreEffectivePorts();

}  // namespace console
