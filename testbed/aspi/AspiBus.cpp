#include "testbed/aspi/AspiBus.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace testbed {
namespace {

class Lock {
 public:
  explicit Lock(CRITICAL_SECTION& cs) : cs_(cs) { EnterCriticalSection(&cs_); }
  ~Lock() { LeaveCriticalSection(&cs_); }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  CRITICAL_SECTION& cs_;
};

std::string ReadText(const std::string& path, bool* ok) {
  std::string text;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  *ok = f != nullptr;
  if (!f) return text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return text;
}

std::string DirOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// SRB_Flags bits 3-4: 0 lets the command decide, then in, out, or both set for no transfer.
BYTE Direction(const SRB_ExecSCSICmd* srb) { return srb->h.SRB_Flags & (SRB_DIR_IN | SRB_DIR_OUT); }

bool DirectionFits(BYTE direction, Transfer transfer) {
  switch (direction) {
    case 0:
      return true;
    case SRB_DIR_IN:
      return transfer != Transfer::Out;
    case SRB_DIR_OUT:
      return transfer != Transfer::In;
    default:
      return transfer == Transfer::None;
  }
}

void CopyPadded(BYTE* to, const char* text, size_t width) {
  std::memset(to, ' ', width);
  std::memcpy(to, text, std::min(width, std::strlen(text)));
}

}  // namespace

AspiBus::AspiBus(HMODULE module) : module_(module) {
  InitializeCriticalSection(&lock_);
  wake_ = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  QueryPerformanceFrequency(&frequency_);
  QueryPerformanceCounter(&start_);
}

AspiBus::~AspiBus() {
  if (trace_) std::fclose(trace_);
  CloseHandle(wake_);
  DeleteCriticalSection(&lock_);
}

int64_t AspiBus::Now() const {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return (now.QuadPart - start_.QuadPart) * 1000000 / frequency_.QuadPart;
}

std::string AspiBus::ModuleDir() const {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(module_, path, MAX_PATH);
  return n == 0 || n == MAX_PATH ? "." : DirOf(path);
}

std::string AspiBus::ConfigPath() const {
  char path[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("WNASPI32_CONFIG", path, MAX_PATH);
  if (n > 0 && n < MAX_PATH) return path;
  return ModuleDir() + "\\wnaspi32.ini";
}

void AspiBus::Reload() {
  std::string path = ConfigPath();
  bool found = false;
  std::string text = ReadText(path, &found);
  configError_.clear();
  if (found) {
    ConfigResult parsed = ParseAspiConfig(text);
    config_ = parsed.config;
    configError_ = parsed.error.empty() ? "" : path + ": " + parsed.error;
  } else if (GetEnvironmentVariableA("WNASPI32_CONFIG", nullptr, 0) > 0) {
    config_ = AspiConfig{};
    configError_ = path + ": cannot be read";
  } else {
    config_ = DefaultAspiConfig();
  }
  if (!configError_.empty()) config_.adapters.clear();
  outputDir_ = !config_.outputDir.empty() ? config_.outputDir : found ? DirOf(path) : ModuleDir();
  drives_.clear();
  for (const DeviceConfig& d : config_.devices)
    drives_.push_back(std::make_unique<EmulatedDrive>(d, outputDir_));
  // The time-out is the ASPI layer's own setting and outlives a re-read configuration: a program
  // sets it between its first support-info call and the one that starts its scan.
  std::string tracePath = outputDir_ + "\\trace.txt";
  if (tracePath != tracePath_ || !trace_) {
    if (trace_) std::fclose(trace_);
    trace_ = std::fopen(tracePath.c_str(), "wb");
    tracePath_ = tracePath;
    sequence_ = 0;
  }
  WriteReport();
}

void AspiBus::WriteReport() {
  std::FILE* f = std::fopen((outputDir_ + "\\report.txt").c_str(), "wb");
  if (!f) return;
  if (!configError_.empty()) std::fprintf(f, "config error: %s\n", configError_.c_str());
  for (const auto& d : drives_) {
    std::string text = d->ReportText();
    std::fwrite(text.data(), 1, text.size(), f);
  }
  std::fclose(f);
}

void AspiBus::Trace(TraceEntry entry) {
  if (!trace_) return;
  entry.sequence = ++sequence_;
  std::string line = TraceLine(entry);
  std::fwrite(line.data(), 1, line.size(), trace_);
  std::fflush(trace_);
}

EmulatedDrive* AspiBus::Drive(int adapter, int target) {
  for (const auto& d : drives_)
    if (d->Config().adapter == adapter && d->Config().target == target) return d.get();
  return nullptr;
}

DWORD AspiBus::SupportInfo() {
  Lock lock(lock_);
  if (queue_.empty()) Reload();
  int status = config_.supportStatus >= 0 ? config_.supportStatus
               : !configError_.empty()    ? SS_FAILED_INIT
               : config_.adapters.empty() ? SS_NO_ADAPTERS
                                          : SS_COMP;
  DWORD count = static_cast<DWORD>(std::min<size_t>(config_.adapters.size(), 255));
  TraceEntry t;
  t.startMs = t.endMs = static_cast<double>(Now()) / 1000;
  t.command = "SUPPORT_INFO";
  t.length = count;
  t.status = static_cast<uint8_t>(status);
  Trace(t);
  return static_cast<DWORD>(status) << 8 | count;
}

BOOL AspiBus::GetBuffer(ASPI32BUFF* buffer) {
  Lock lock(lock_);
  if (!buffer || !config_.aspiBuffer || buffer->AB_BufLen == 0 || buffer->AB_BufLen > config_.aspiBufferMax)
    return FALSE;
  buffer->AB_BufPointer =
      static_cast<BYTE*>(VirtualAlloc(nullptr, buffer->AB_BufLen, MEM_COMMIT, PAGE_READWRITE));
  return buffer->AB_BufPointer != nullptr;
}

DWORD AspiBus::Send(void* request) {
  if (!request) return SS_INVALID_SRB;
  auto* header = static_cast<SRB_Header*>(request);
  Lock lock(lock_);
  switch (header->SRB_Cmd) {
    case SC_HA_INQUIRY:
      return HaInquiry(static_cast<SRB_HAInquiry*>(request));
    case SC_GET_DEV_TYPE:
      return DeviceType(static_cast<SRB_GDEVBlock*>(request));
    case SC_EXEC_SCSI_CMD:
      return Execute(static_cast<SRB_ExecSCSICmd*>(request));
    case SC_ABORT_SRB:
      return Abort(static_cast<SRB_Abort*>(request));
    case SC_RESET_DEV:
      return Reset(static_cast<SRB_BusDeviceReset*>(request));
    case SC_GETSET_TIMEOUTS:
      return Timeouts(static_cast<SRB_GetSetTimeouts*>(request));
    default:
      return header->SRB_Status = SS_INVALID_CMD;
  }
}

DWORD AspiBus::HaInquiry(SRB_HAInquiry* srb) {
  TraceEntry t;
  t.startMs = t.endMs = static_cast<double>(Now()) / 1000;
  t.adapter = srb->h.SRB_HaId;
  t.command = "HA_INQUIRY";
  if (srb->h.SRB_HaId >= config_.adapters.size()) {
    srb->h.SRB_Status = SS_INVALID_HA;
  } else {
    const AdapterConfig& a = config_.adapters[srb->h.SRB_HaId];
    srb->HA_Count = static_cast<BYTE>(config_.adapters.size());
    srb->HA_SCSI_ID = 7;
    CopyPadded(srb->HA_ManagerId, "ASPI for WIN32", 16);
    CopyPadded(srb->HA_Identifier, "TESTBED HA", 16);
    std::memset(srb->HA_Unique, 0, sizeof srb->HA_Unique);
    srb->HA_Unique[3] = static_cast<BYTE>(a.targets);
    std::memcpy(&srb->HA_Unique[4], &a.maxTransfer, 4);  // little-endian DWORD
    srb->h.SRB_Status = SS_COMP;
  }
  t.status = srb->h.SRB_Status;
  Trace(t);
  return srb->h.SRB_Status;
}

DWORD AspiBus::DeviceType(SRB_GDEVBlock* srb) {
  TraceEntry t;
  t.startMs = t.endMs = static_cast<double>(Now()) / 1000;
  t.adapter = srb->h.SRB_HaId;
  t.target = srb->SRB_Target;
  t.command = "DEV_TYPE";
  EmulatedDrive* drive = Drive(srb->h.SRB_HaId, srb->SRB_Target);
  if (srb->h.SRB_HaId >= config_.adapters.size()) {
    srb->h.SRB_Status = SS_INVALID_HA;
  } else if (!drive || srb->SRB_Lun != 0) {
    srb->h.SRB_Status = SS_NO_DEVICE;
  } else {
    srb->SRB_DeviceType = static_cast<BYTE>(drive->Config().type);
    srb->h.SRB_Status = SS_COMP;
  }
  t.status = srb->h.SRB_Status;
  Trace(t);
  return srb->h.SRB_Status;
}

DWORD AspiBus::Timeouts(SRB_GetSetTimeouts* srb) {
  // One time-out for everything: the program sets it for all adapters, targets and LUNs.
  if (srb->h.SRB_Flags & SRB_DIR_OUT)
    timeoutUs_ = static_cast<int64_t>(srb->SRB_Timeout) * 500000;
  else
    srb->SRB_Timeout = timeoutUs_ < 0 ? 0 : static_cast<DWORD>(timeoutUs_ / 500000);
  TraceEntry t;
  t.startMs = t.endMs = static_cast<double>(Now()) / 1000;
  t.adapter = srb->h.SRB_HaId;
  t.target = srb->SRB_Target;
  t.command = "TIMEOUTS";
  t.length = srb->SRB_Timeout;
  t.status = srb->h.SRB_Status = SS_COMP;
  Trace(t);
  return SS_COMP;
}

DWORD AspiBus::Execute(SRB_ExecSCSICmd* srb) {
  int64_t now = Now();
  Pending p;
  p.srb = srb;
  p.trace.startMs = static_cast<double>(now) / 1000;
  p.trace.adapter = srb->h.SRB_HaId;
  p.trace.target = srb->SRB_Target;
  p.trace.command = "EXEC";
  int cdbLength = std::min<int>(srb->SRB_CDBLen, 16);
  p.trace.cdb.assign(srb->CDBByte, srb->CDBByte + cdbLength);
  p.trace.direction = srb->h.SRB_Flags & SRB_DIR_IN ? "in" : srb->h.SRB_Flags & SRB_DIR_OUT ? "out" : "-";
  p.trace.length = srb->SRB_BufLen;
  EmulatedDrive* drive = Drive(srb->h.SRB_HaId, srb->SRB_Target);
  BYTE refusal = srb->h.SRB_HaId >= config_.adapters.size()                                ? SS_INVALID_HA
                 : !drive || srb->SRB_Lun != 0                                             ? SS_NO_DEVICE
                 : cdbLength != 6 && cdbLength != 10 && cdbLength != 12 && cdbLength != 16 ? SS_INVALID_SRB
                 // The adapter cannot move more than its maximum transfer length in one request.
                 : srb->SRB_BufLen > config_.adapters[srb->h.SRB_HaId].maxTransfer ? SS_BUFFER_TO_BIG
                                                                                   : SS_PENDING;
  if (refusal != SS_PENDING) {
    p.trace.endMs = p.trace.startMs;
    p.trace.status = srb->h.SRB_Status = refusal;
    Trace(p.trace);
    return refusal;
  }
  srb->h.SRB_Status = SS_PENDING;
  srb->SRB_HaStat = HASTAT_OK;
  srb->SRB_TargStat = 0;
  const uint8_t* data = srb->SRB_BufPointer;
  uint32_t length = data ? srb->SRB_BufLen : 0;
  if (!DirectionFits(Direction(srb), TransferOf(srb->CDBByte[0]))) {
    // The adapter finds the data phase going the other way and ends the request; the drive
    // takes nothing.
    p.due = now;
    p.status = SS_ERR;
    p.haStat = HASTAT_DO_DU;
  } else {
    p.result = drive->Execute(srb->CDBByte, cdbLength, data, length, now);
    if (p.result.reportChanged) WriteReport();
    p.due = p.result.completeAt;
  }
  if (p.result.stalled) {
    int64_t limit = p.result.stallMs >= 0 ? static_cast<int64_t>(p.result.stallMs) * 1000 : timeoutUs_;
    p.due = limit < 0 ? INT64_MAX : now + limit;
    p.status = SS_ERR;
    p.haStat = HASTAT_COMMAND_TIMEOUT;
  } else if (p.result.shortData) {
    p.status = SS_ERR;
    p.haStat = HASTAT_DO_DU;
  } else if (p.result.checkCondition) {
    p.status = SS_ERR;
  }
  // Requests finish in the order they were sent.
  if (!queue_.empty()) p.due = std::max(p.due, queue_.back().due);
  queue_.push_back(std::move(p));
  StartWorker();
  SetEvent(wake_);
  return SS_PENDING;
}

DWORD AspiBus::Abort(SRB_Abort* srb) {
  for (Pending& p : queue_) {
    if (p.srb == srb->SRB_ToAbort) {
      p.due = Now();
      p.status = SS_ABORTED;
      p.haStat = HASTAT_OK;
      p.result = {};
    }
  }
  SetEvent(wake_);
  return srb->h.SRB_Status = SS_COMP;
}

DWORD AspiBus::Reset(SRB_BusDeviceReset* srb) {
  for (Pending& p : queue_) {
    if (p.srb->h.SRB_HaId == srb->h.SRB_HaId && p.srb->SRB_Target == srb->SRB_Target) {
      p.due = Now();
      p.status = SS_ABORTED;
      p.result = {};
    }
  }
  SetEvent(wake_);
  return srb->h.SRB_Status = SS_COMP;
}

void AspiBus::StartWorker() {
  if (workerRunning_) return;
  // The worker holds a reference on the DLL while it runs, so that FreeLibrary cannot unmap
  // the code under a pending request; it drops it as it ends.
  HMODULE self;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&WorkerMain),
                          &self))
    return;
  HANDLE thread = CreateThread(nullptr, 0, WorkerMain, this, 0, nullptr);
  if (!thread) {
    FreeLibrary(self);
    return;
  }
  CloseHandle(thread);
  workerRunning_ = true;
}

DWORD WINAPI AspiBus::WorkerMain(void* self) {
  static_cast<AspiBus*>(self)->Work();
  FreeLibraryAndExitThread(static_cast<AspiBus*>(self)->module_, 0);
}

void AspiBus::Work() {
  // An idle worker lingers a little, so that a program issuing one command after another does
  // not pay a thread start for each.
  constexpr int64_t kLingerUs = 200000;
  int64_t idleSince = -1;
  for (;;) {
    DWORD wait = INFINITE;
    {
      Lock lock(lock_);
      int64_t now = Now();
      if (queue_.empty()) {
        if (idleSince < 0) idleSince = now;
        if (now - idleSince >= kLingerUs) {
          workerRunning_ = false;
          return;
        }
        wait = static_cast<DWORD>((kLingerUs - (now - idleSince) + 999) / 1000);
      } else {
        idleSince = -1;
        Pending& head = queue_.front();
        if (head.due <= now) {
          Pending done = std::move(head);
          queue_.erase(queue_.begin());
          done.trace.endMs = static_cast<double>(now) / 1000;
          Complete(done);
          continue;
        }
        if (head.due != INT64_MAX)
          wait = static_cast<DWORD>(std::min<int64_t>((head.due - now + 999) / 1000, 60000));
      }
    }
    WaitForSingleObject(wake_, wait);
  }
}

void AspiBus::Complete(Pending& p) {
  SRB_ExecSCSICmd* srb = p.srb;
  const CommandResult& r = p.result;
  BYTE direction = Direction(srb);
  // An overrun still delivers what fitted before the adapter stopped the transfer.
  bool delivers = p.status == SS_COMP || (p.status == SS_ERR && r.shortData);
  if (delivers && (direction == SRB_DIR_IN || direction == 0) && srb->SRB_BufPointer)
    std::memcpy(srb->SRB_BufPointer, r.dataIn.data(), std::min<size_t>(r.dataIn.size(), srb->SRB_BufLen));
  srb->SRB_HaStat = p.haStat;
  if (r.checkCondition) {
    // Fixed-format sense data (SPC-3 §4.5.3).
    BYTE sense[18] = {0x70, 0, r.sense.key, 0, 0, 0, 0, 10, 0, 0, 0, 0, r.sense.asc, r.sense.ascq};
    std::memcpy(srb->SenseArea, sense, std::min<size_t>(sizeof sense, srb->SRB_SenseLen));
    srb->SRB_TargStat = 0x02;  // CHECK CONDITION
    p.trace.hasSense = true;
    p.trace.sense = r.sense;
  }
  p.trace.status = p.status;
  p.trace.haStat = p.haStat;
  p.trace.targStat = srb->SRB_TargStat;
  Trace(p.trace);
  // Status last: a polling caller must see everything else in place once it changes.
  MemoryBarrier();
  *static_cast<volatile BYTE*>(&srb->h.SRB_Status) = p.status;
  if ((srb->h.SRB_Flags & SRB_EVENT_NOTIFY) && srb->SRB_PostProc) {
    SetEvent(static_cast<HANDLE>(srb->SRB_PostProc));
  } else if ((srb->h.SRB_Flags & SRB_POSTING) && srb->SRB_PostProc) {
    reinterpret_cast<void(__cdecl*)(SRB_ExecSCSICmd*)>(srb->SRB_PostProc)(srb);
  }
}

}  // namespace testbed
