#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "testbed/aspi/AspiConfig.h"
#include "testbed/aspi/AspiRequests.h"
#include "testbed/aspi/EmulatedDrive.h"
#include "testbed/aspi/TraceLine.h"

// The host adapters and drives behind the DLL's exports. Requests run on the drive model at
// once; their completion (data in, sense, SRB_Status, event or post routine) is delivered by a
// worker thread at the time the model gives, as a real adapter finishes asynchronously.
namespace testbed {

class AspiBus {
 public:
  explicit AspiBus(HMODULE module);
  ~AspiBus();

  DWORD SupportInfo();
  DWORD Send(void* srb);
  BOOL GetBuffer(ASPI32BUFF* buffer);

 private:
  struct Pending {
    SRB_ExecSCSICmd* srb = nullptr;
    CommandResult result;
    int64_t due = 0;  // INT64_MAX: never
    BYTE status = SS_COMP;
    BYTE haStat = HASTAT_OK;
    TraceEntry trace;
  };

  void Reload();
  std::string ConfigPath() const;
  std::string ModuleDir() const;
  int64_t Now() const;
  EmulatedDrive* Drive(int adapter, int target);
  DWORD HaInquiry(SRB_HAInquiry* srb);
  DWORD DeviceType(SRB_GDEVBlock* srb);
  DWORD Execute(SRB_ExecSCSICmd* srb);
  DWORD Abort(SRB_Abort* srb);
  DWORD Reset(SRB_BusDeviceReset* srb);
  DWORD Timeouts(SRB_GetSetTimeouts* srb);
  void Trace(TraceEntry entry);
  void WriteReport();
  void StartWorker();
  static DWORD WINAPI WorkerMain(void* self);
  void Work();
  void Complete(Pending& p);

  HMODULE module_;
  CRITICAL_SECTION lock_;
  HANDLE wake_;
  bool workerRunning_ = false;
  LARGE_INTEGER frequency_{}, start_{};

  AspiConfig config_;
  std::string configError_;
  std::string outputDir_;
  std::vector<std::unique_ptr<EmulatedDrive>> drives_;
  int64_t timeoutUs_ = -1;  // ASPI time-out for every device; -1: none set
  std::vector<Pending> queue_;

  std::FILE* trace_ = nullptr;
  std::string tracePath_;
  uint32_t sequence_ = 0;
};

}  // namespace testbed
