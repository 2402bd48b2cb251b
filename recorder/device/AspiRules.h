// The decisions of the ASPI transport that do not need ASPI itself: how a finished request turns
// into a result code, and how the scan reads adapter answers.
#pragma once

#include <cstdint>

namespace device {

enum class ExecMode { Synchronous, Asynchronous };

// ASPI for Win32 request status values.
constexpr uint8_t kSsPending = 0x00;
constexpr uint8_t kSsComp = 0x01;
constexpr uint8_t kSsNoAdapters = 0xE8;
constexpr uint8_t kCheckCondition = 0x02;
constexpr uint8_t kUnitAttention = 0x06;

// Result of a request right after SendASPI32Command (asynchronous) or after its completion
// (synchronous): 0 success (or still running), 1 failure, 2 failure with sense data.
// `senseByte2` is byte 2 of the sense area as a whole, flags included.
int CompletionResult(uint8_t srbStatus, uint8_t targetStatus, uint8_t senseByte2, ExecMode mode);

struct SupportInfo {
  uint8_t status = 0;
  uint8_t adapterCount = 0;
};

// GetASPI32SupportInfo: status in bits 8-15, host adapter count in bits 0-7.
SupportInfo DecodeSupportInfo(uint32_t value);
// An installed layer without adapters still counts as usable.
bool SupportInfoUsable(const SupportInfo& info);

// Adapters reporting anything but 8 or 16 targets are scanned for 8.
int TargetsToScan(uint8_t reportedTargets);
// A drive's maximum transfer: the adapter's, no more than the transfer buffer, at least 64 KiB.
uint32_t DriveMaxTransfer(uint32_t adapterMaxTransfer, uint32_t bufferLength);

constexpr int kMaxDrives = 16;
// The transfer limit leaves room for the request block itself.
constexpr int kTransferLimitReserve = 130;

}  // namespace device
