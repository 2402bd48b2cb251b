// The drive as the recorder classes see it: one selected device that executes command blocks.
// AspiDevice binds it to ASPI for Win32; portable tests put a scripted drive behind it.
#pragma once

#include <cstdint>
#include <thread>

namespace device {

// Which way a command's data phase goes: none, device to host, host to device.
enum class Direction { None, In, Out };

class ScsiDevice {
 public:
  virtual ~ScsiDevice() = default;

  // Makes drive `index` of the scan current and identifies it; 0 on success, 1 on failure.
  virtual int SelectDrive(int index) = 0;

  // Result codes: 0 success, 1 failure, 2 failure with sense data. When `inBuffer` is non-null
  // the command reads into it and `outData` is ignored.
  virtual int Execute(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer,
                      int inLength) = 0;
  // Starts the command and returns at once; 0 also means "still running". The buffers must stay
  // valid until GetSrbStatus turns non-zero.
  virtual int ExecuteAsync(const uint8_t* cdb, int cdbLength, const void* outData, int outLength,
                           void* inBuffer, int inLength) = 0;
  // 0 pending, 1 done, anything else an error.
  virtual int GetSrbStatus() = 0;
  // Waits, at most `maxMs`, for the asynchronous request in flight to end, so that a caller with
  // nothing else to do leaves the processor to the thread completing it. It may return early:
  // the caller checks GetSrbStatus.
  virtual void AwaitRequestEnd(unsigned maxMs) {
    (void)maxMs;
    std::this_thread::yield();
  }
  virtual const uint8_t* GetSense(int& length) = 0;

  virtual const char* GetVendor() const = 0;
  virtual const char* GetProduct() const = 0;
  virtual const char* GetRevision() const = 0;
  virtual int GetTransferLimit() const = 0;
};

}  // namespace device
