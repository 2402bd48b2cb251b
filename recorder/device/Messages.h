// Every message the device and writing layers show, through ShowTrace, in one table.
#pragma once

namespace device::messages {

inline constexpr char kAspiFunctionNotFound[] = "ASPI Function not found";
inline constexpr char kAspiInitError[] = "ASPI initialized Error";
inline constexpr char kMemoryLow[] = "Memory Low!";
inline constexpr char kInquiryFailed[] = "Inquiry command failed .";
inline constexpr char kCannotPreventAllow[] = "Cannot prevent/allow medium removal.\n";
inline constexpr char kCannotSetSpeed[] = "Cannot set cd speed.";
inline constexpr char kCannotLoadUnload[] = "Cannot load/unload medium.";
inline constexpr char kNoModePage[] = "No mode page data received.";
inline constexpr char kModePageTooLarge[] = "Requested mode page exceeds provided buffer size.";
inline constexpr char kCannotGetWriteParameters[] = "Cannot retrieve write parameters mode page.";
inline constexpr char kCannotSetWriteParameters[] = "Cannot set write parameters mode page.";
inline constexpr char kCannotGetTrackInfo[] = "Cannot get Track Information Block.";
inline constexpr char kCannotSendCueSheet[] = "Cannot send cue sheet.";
inline constexpr char kCannotWriteTrackTable[] = "Cannot write CUE SHEET.";
inline constexpr char kCannotSetBlockSize[] = "FAIL to set block size";
inline constexpr char kWriteFailed[] = "Write data failed.";
inline constexpr char kNoMoreMemory[] = "No more memory.";
inline constexpr char kNotBlank[] = "Cannot retrieve disk information\n, or the disc is not blank.";

}  // namespace device::messages
