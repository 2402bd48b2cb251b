// The one object through which tunepress reaches a CD recorder: binds ASPI for Win32 at run time,
// finds the CD-ROM class devices, identifies the chosen one and executes command blocks on it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "recorder/device/AspiRecords.h"
#include "recorder/device/AspiRules.h"
#include "recorder/device/ScsiDevice.h"

namespace device {

class AspiDevice : public ScsiDevice {
 public:
  // `libraryName` is the ASPI library to bind; tests name others to see missing ones.
  explicit AspiDevice(const char* libraryName = "WNASPI32");
  ~AspiDevice() override;
  AspiDevice(const AspiDevice&) = delete;
  AspiDevice& operator=(const AspiDevice&) = delete;

  // 1 when ASPI is usable and a transfer buffer exists; 0 otherwise (after its message, if any).
  int Init();
  int ScanDrives();
  int SelectDrive(int index) override;
  int Execute(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer,
              int inLength) override;
  int ExecuteAsync(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer,
                   int inLength) override;
  int GetSrbStatus() override;
  void AwaitRequestEnd(unsigned maxMs) override;
  const uint8_t* GetSense(int& length) override;
  const char* GetVendor() const override { return vendor; }
  const char* GetProduct() const override { return product; }
  const char* GetRevision() const override { return revision; }
  const char* GetVendorSpecific() const { return vendorSpecific; }
  int GetTransferLimit() const override { return transferLimit; }
  // Ends a request still running (aborted and awaited), then releases the buffer and the library.
  void Shutdown();

  int DriveCount() const { return driveCount; }
  uint32_t BufferLength() const { return buffer.AB_BufLen; }
  uint32_t DriveMaxTransfer(int index) const { return maxTransfer[index]; }
  uint8_t DriveAdapter(int index) const { return adapterIds[index]; }
  uint8_t DriveTarget(int index) const { return targetIds[index]; }

 private:
  void PrepareRequest(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer,
                      int inLength, uint8_t flags);
  int Complete(ExecMode mode);
  void ReleaseBuffer();
  void EndPendingRequest();

  std::string libraryName;
  HANDLE completionEvent;
  // Signalled as each asynchronous request ends. Auto-reset, so that starting a request costs no
  // reset; a signal left from an earlier request only makes one wait return early.
  HANDLE asyncEvent;
  int driveCount = 0;
  uint8_t targetIds[kMaxDrives] = {};
  uint8_t adapterIds[kMaxDrives] = {};
  uint32_t maxTransfer[kMaxDrives] = {};
  GetASPI32SupportInfoFn getSupportInfo = nullptr;
  SendASPI32CommandFn sendCommand = nullptr;
  GetASPI32BufferFn getBuffer = nullptr;
  FreeASPI32BufferFn freeBuffer = nullptr;
  TranslateASPI32AddressFn translateAddress = nullptr;
  HMODULE library = nullptr;
  int bufferFromAspi = 0;
  Aspi32Buff buffer = {};
  // The last CD-ROM device the scan saw; informational only.
  int firstFound = 0;
  uint8_t firstFoundAdapter = 0;
  uint8_t firstFoundTarget = 0;
  int firstFoundType = 0;
  char vendor[9] = {};
  char product[17] = {};
  char revision[5] = {};
  char vendorSpecific[9] = {};
  int transferLimit = 0;
  uint8_t haId = 0;
  uint8_t target = 0;
  uint8_t lun = 0;
  SrbExecScsiCmd srb = {};
  uint8_t sense[kSenseAreaLength] = {};
  // The request block belongs to ASPI while an asynchronous command runs.
  bool asyncStarted = false;
};

}  // namespace device
