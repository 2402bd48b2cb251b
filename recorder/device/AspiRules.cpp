#include "recorder/device/AspiRules.h"

namespace device {

int CompletionResult(uint8_t srbStatus, uint8_t targetStatus, uint8_t senseByte2, ExecMode mode) {
  if (srbStatus == kSsComp) return 0;
  if (mode == ExecMode::Asynchronous && srbStatus == kSsPending) return 0;
  if (targetStatus != kCheckCondition) return 1;
  // A reported reset or medium change is no failure of a waited-for command.
  if (mode == ExecMode::Synchronous && senseByte2 == kUnitAttention) return 0;
  return (senseByte2 & 0x01) ? 2 : 1;
}

SupportInfo DecodeSupportInfo(uint32_t value) {
  return {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

bool SupportInfoUsable(const SupportInfo& info) {
  return info.status == kSsComp || info.status == kSsNoAdapters;
}

int TargetsToScan(uint8_t reportedTargets) { return reportedTargets == 16 ? 16 : 8; }

uint32_t DriveMaxTransfer(uint32_t adapterMaxTransfer, uint32_t bufferLength) {
  uint32_t maxTransfer = adapterMaxTransfer;
  if (maxTransfer > bufferLength) maxTransfer = bufferLength;
  if (maxTransfer < 0x10000) maxTransfer = 0x10000;
  return maxTransfer;
}

}  // namespace device
