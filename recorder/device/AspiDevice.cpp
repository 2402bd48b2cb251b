#include "recorder/device/AspiDevice.h"

#include <algorithm>
#include <cstring>

#include "recorder/device/MmcCommands.h"
#include "recorder/device/MmcReplies.h"
#include "recorder/device/Messages.h"
#include "recorder/device/ShowTrace.h"

namespace device {

namespace {

constexpr uint32_t kTimeoutHalfSeconds = 2400;  // 20 minutes for every command
constexpr uint32_t kAspiBufferSizes[] = {0x80000, 0x40000, 0x20000};
constexpr uint32_t kOwnBufferSize = 0x10000;
constexpr uint8_t kCdRomDevice = 5;
constexpr uint8_t kSenseLength = 32;
constexpr int kSenseShown = 15;
// How long an aborted request may take to end before the library is released anyway.
constexpr DWORD kAbortWaitMs = 30000;

template <typename Fn>
Fn Bind(HMODULE library, const char* name) {
  // Through void*: the entry points are cdecl functions, not the FARPROC type.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

template <size_t N>
void CopyField(char (&field)[N], const std::string& value) {
  const size_t n = std::min(value.size(), N - 1);
  std::memcpy(field, value.data(), n);
  field[n] = '\0';
}

}  // namespace

AspiDevice::AspiDevice(const char* libraryName)
    : libraryName(libraryName),
      completionEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      asyncEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

AspiDevice::~AspiDevice() {
  if (library) Shutdown();
  if (completionEvent) CloseHandle(completionEvent);
  if (asyncEvent) CloseHandle(asyncEvent);
}

int AspiDevice::Init() {
  library = LoadLibraryA(libraryName.c_str());
  if (!library) return 0;
  getSupportInfo = Bind<GetASPI32SupportInfoFn>(library, "GetASPI32SupportInfo");
  sendCommand = Bind<SendASPI32CommandFn>(library, "SendASPI32Command");
  getBuffer = Bind<GetASPI32BufferFn>(library, "GetASPI32Buffer");
  freeBuffer = Bind<FreeASPI32BufferFn>(library, "FreeASPI32Buffer");
  translateAddress = Bind<TranslateASPI32AddressFn>(library, "TranslateASPI32Address");
  if (!getSupportInfo || !sendCommand) {
    ShowTrace(messages::kAspiFunctionNotFound);
    Shutdown();
    return 0;
  }
  if (!SupportInfoUsable(DecodeSupportInfo(getSupportInfo()))) {
    ShowTrace(messages::kAspiInitError);
    Shutdown();
    return 0;
  }

  SrbGetSetTimeouts timeouts = {};
  timeouts.SRB_Cmd = SC_GETSET_TIMEOUTS;
  timeouts.SRB_HaId = 0xFF;
  timeouts.SRB_Flags = SRB_DIR_OUT;  // set, not get
  timeouts.SRB_Target = 0xFF;
  timeouts.SRB_Lun = 0xFF;
  timeouts.SRB_Timeout = kTimeoutHalfSeconds;
  sendCommand(&timeouts);

  for (uint32_t size : kAspiBufferSizes) {
    if (!getBuffer) break;
    buffer = {};
    buffer.AB_BufLen = size;
    buffer.AB_ZeroFill = 0;
    if (getBuffer(&buffer) && buffer.AB_BufPointer) {
      bufferFromAspi = 1;
      break;
    }
    buffer = {};
  }
  if (!bufferFromAspi) {
    buffer.AB_BufPointer =
        static_cast<uint8_t*>(VirtualAlloc(nullptr, kOwnBufferSize, MEM_COMMIT, PAGE_READWRITE));
    buffer.AB_BufLen = buffer.AB_BufPointer ? kOwnBufferSize : 0;
  }
  if (!buffer.AB_BufPointer) {
    ShowTrace(messages::kMemoryLow);
    Shutdown();
    return 0;
  }
  return 1;
}

int AspiDevice::ScanDrives() {
  driveCount = 0;
  if (!getSupportInfo) return 0;
  const SupportInfo info = DecodeSupportInfo(getSupportInfo());
  if (info.status != kSsComp) return 0;
  for (int adapter = 0; adapter < info.adapterCount; ++adapter) {
    SrbHaInquiry inquiry = {};
    inquiry.SRB_Cmd = SC_HA_INQUIRY;
    inquiry.SRB_HaId = static_cast<uint8_t>(adapter);
    sendCommand(&inquiry);
    if (inquiry.SRB_Status != kSsComp) continue;
    const int targets = TargetsToScan(inquiry.HA_Unique[3]);
    uint32_t adapterMaxTransfer;
    std::memcpy(&adapterMaxTransfer, &inquiry.HA_Unique[4], sizeof adapterMaxTransfer);

    for (int id = 0; id < targets; ++id) {
      SrbGetDevType device = {};
      device.SRB_Cmd = SC_GET_DEV_TYPE;
      device.SRB_HaId = static_cast<uint8_t>(adapter);
      device.SRB_Target = static_cast<uint8_t>(id);
      device.SRB_Lun = 0;
      sendCommand(&device);
      if (device.SRB_Status != kSsComp || device.SRB_DeviceType != kCdRomDevice) continue;
      firstFound = 1;
      firstFoundAdapter = static_cast<uint8_t>(adapter);
      firstFoundTarget = static_cast<uint8_t>(id);
      firstFoundType = device.SRB_DeviceType;
      if (driveCount == kMaxDrives) return driveCount;
      targetIds[driveCount] = static_cast<uint8_t>(id);
      adapterIds[driveCount] = static_cast<uint8_t>(adapter);
      maxTransfer[driveCount] = device::DriveMaxTransfer(adapterMaxTransfer, buffer.AB_BufLen);
      ++driveCount;
    }
  }
  return driveCount;
}

int AspiDevice::SelectDrive(int index) {
  if (index < 0 || index >= driveCount) return 1;
  target = targetIds[index];
  haId = adapterIds[index];
  lun = 0;
  transferLimit = static_cast<int>(maxTransfer[index]) - kTransferLimitReserve;
  vendor[0] = product[0] = revision[0] = vendorSpecific[0] = '\0';

  uint8_t reply[kInquiryLength] = {};
  const Cdb cdb = mmc::Inquiry(kInquiryLength);
  if (Execute(cdb.data(), cdb.length, nullptr, 0, reply, sizeof reply) != 0) {
    ShowTrace(messages::kInquiryFailed);
    return 1;
  }
  const InquiryIdentity identity = ParseInquiryIdentity(reply);
  CopyField(vendor, identity.vendor);
  CopyField(product, identity.product);
  CopyField(revision, identity.revision);
  CopyField(vendorSpecific, identity.vendorSpecific);
  return 0;
}

void AspiDevice::PrepareRequest(const uint8_t* cdb, int cdbLength, const void* outData, int outLength,
                                void* inBuffer, int inLength, uint8_t flags) {
  std::memset(&srb, 0, sizeof srb);
  srb.SRB_Cmd = SC_EXEC_SCSI_CMD;
  srb.SRB_HaId = haId;
  srb.SRB_Target = target;
  srb.SRB_Lun = lun;
  if (inBuffer) {
    flags |= SRB_DIR_IN;
    srb.SRB_BufLen = static_cast<uint32_t>(inLength);
    srb.SRB_BufPointer = static_cast<uint8_t*>(inBuffer);
  } else if (outData) {
    flags |= SRB_DIR_OUT;
    srb.SRB_BufLen = static_cast<uint32_t>(outLength);
    // ASPI takes one buffer pointer for both directions; it only reads an outgoing one.
    srb.SRB_BufPointer = static_cast<uint8_t*>(const_cast<void*>(outData));
  }
  srb.SRB_Flags = flags;
  srb.SRB_SenseLen = kSenseLength;
  srb.SRB_CDBLen = static_cast<uint8_t>(cdbLength);
  std::memcpy(srb.CDBByte, cdb, cdbLength);
}

int AspiDevice::Complete(ExecMode mode) {
  const uint8_t status = static_cast<uint8_t>(GetSrbStatus());
  if (status == kSsComp || (mode == ExecMode::Asynchronous && status == kSsPending)) return 0;
  if (srb.SRB_TargStat == kCheckCondition) std::memcpy(sense, srb.SenseArea, sizeof sense);
  return CompletionResult(status, srb.SRB_TargStat, srb.SenseArea[2], mode);
}

int AspiDevice::Execute(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer,
                        int inLength) {
  if (!sendCommand || cdbLength < 1 || cdbLength > 16) return 1;
  if (asyncStarted && GetSrbStatus() == kSsPending) return 1;
  asyncStarted = false;
  PrepareRequest(cdb, cdbLength, outData, outLength, inBuffer, inLength, SRB_EVENT_NOTIFY);
  srb.SRB_PostProc = completionEvent;
  ResetEvent(completionEvent);
  if (sendCommand(&srb) == kSsPending) WaitForSingleObject(completionEvent, INFINITE);
  return Complete(ExecMode::Synchronous);
}

int AspiDevice::ExecuteAsync(const uint8_t* cdb, int cdbLength, const void* outData, int outLength,
                             void* inBuffer, int inLength) {
  if (!sendCommand || cdbLength < 1 || cdbLength > 16) return 1;
  if (asyncStarted && GetSrbStatus() == kSsPending) return 1;
  PrepareRequest(cdb, cdbLength, outData, outLength, inBuffer, inLength, asyncEvent ? SRB_EVENT_NOTIFY : 0);
  srb.SRB_PostProc = asyncEvent;
  asyncStarted = true;
  sendCommand(&srb);
  return Complete(ExecMode::Asynchronous);
}

int AspiDevice::GetSrbStatus() {
  // ASPI completes an asynchronous request from its own thread.
  return *static_cast<volatile const uint8_t*>(&srb.SRB_Status);
}

void AspiDevice::AwaitRequestEnd(unsigned maxMs) {
  if (!asyncEvent) {
    Sleep(0);
    return;
  }
  if (GetSrbStatus() == kSsPending) WaitForSingleObject(asyncEvent, maxMs);
}

const uint8_t* AspiDevice::GetSense(int& length) {
  length = kSenseShown;
  return sense;
}

void AspiDevice::ReleaseBuffer() {
  if (!buffer.AB_BufPointer) return;
  if (bufferFromAspi && freeBuffer) {
    freeBuffer(&buffer);
  } else if (!bufferFromAspi) {
    VirtualFree(buffer.AB_BufPointer, 0, MEM_RELEASE);
  }
  buffer = {};
  bufferFromAspi = 0;
}

// ASPI writes into the request block and reads the data buffer until the request has ended, so
// the library must not go while one runs: abort it and wait, with a bound, for its end.
void AspiDevice::EndPendingRequest() {
  if (!asyncStarted || !sendCommand || GetSrbStatus() != kSsPending) return;
  SrbAbort abort = {};
  abort.SRB_Cmd = SC_ABORT_SRB;
  abort.SRB_HaId = haId;
  abort.SRB_ToAbort = &srb;
  sendCommand(&abort);
  const DWORD start = GetTickCount();
  while (GetSrbStatus() == kSsPending && GetTickCount() - start < kAbortWaitMs) Sleep(1);
}

void AspiDevice::Shutdown() {
  EndPendingRequest();
  ReleaseBuffer();
  if (library) FreeLibrary(library);
  library = nullptr;
  getSupportInfo = nullptr;
  sendCommand = nullptr;
  getBuffer = nullptr;
  freeBuffer = nullptr;
  translateAddress = nullptr;
  driveCount = 0;
  asyncStarted = false;
}

}  // namespace device
