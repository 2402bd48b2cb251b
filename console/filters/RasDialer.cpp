#include "console/filters/RasDialer.h"

#include <raserror.h>

#include <atomic>

#include "console/filters/MessagePump.h"

namespace dialup {
namespace {

// RAS reports progress on a thread of its own through a callback without context; one dial
// runs at a time, so the state it reports lives here.
std::atomic<int> reportedState{-1};
std::atomic<DWORD> reportedError{0};

template <typename F>
F Proc(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

using EntryName = tagRASENTRYNAMEA;

VOID WINAPI OnDialEvent(UINT, RASCONNSTATE state, DWORD error) {
  reportedError = error;
  reportedState = static_cast<int>(state);
}

}  // namespace

RasDialer::~RasDialer() {
  HangUp();
  if (module_) FreeLibrary(module_);
}

bool RasDialer::Bind() {
  if (dial_) return true;
  if (!module_) module_ = LoadLibraryA(library_.c_str());
  if (!module_) return false;
  enumEntries_ = Proc<EnumEntries>(module_, "RasEnumEntriesA");
  getParams_ = Proc<GetEntryDialParams>(module_, "RasGetEntryDialParamsA");
  hangUp_ = Proc<HangUpConnection>(module_, "RasHangUpA");
  const auto dial = Proc<Dial>(module_, "RasDialA");
  if (enumEntries_ && getParams_ && hangUp_) dial_ = dial;
  return dial_ != nullptr;
}

std::vector<std::string> RasDialer::Entries() {
  std::vector<std::string> names;
  if (!Bind()) return names;
  std::vector<EntryName> entries(1);
  entries[0].dwSize = sizeof(EntryName);
  DWORD bytes = sizeof(EntryName), count = 0;
  DWORD rc = enumEntries_(nullptr, nullptr, entries.data(), &bytes, &count);
  if (rc == ERROR_BUFFER_TOO_SMALL) {
    entries.assign(bytes / sizeof(EntryName) + 1, EntryName{});
    for (EntryName& e : entries) e.dwSize = sizeof(EntryName);
    bytes = static_cast<DWORD>(entries.size() * sizeof(EntryName));
    rc = enumEntries_(nullptr, nullptr, entries.data(), &bytes, &count);
  }
  if (rc != 0) return names;
  for (DWORD i = 0; i < count && i < entries.size(); ++i) names.emplace_back(entries[i].szEntryName);
  return names;
}

bool RasDialer::Fail(const std::string& message) {
  lastError_ = message;
  HangUp();
  return false;
}

bool RasDialer::Connect() {
  cancelled_ = false;
  lastError_.clear();
  if (!Bind()) return Fail("Dial-up networking is not installed.");
  if (service_.size() > RAS_MaxEntryName) return Fail("Unknown dial-up connection: " + service_);
  RASDIALPARAMSA params{};
  params.dwSize = sizeof params;
  lstrcpynA(params.szEntryName, service_.c_str(), sizeof params.szEntryName);
  BOOL hasPassword = FALSE;
  if (getParams_(nullptr, &params, &hasPassword) != 0) return Fail("Unknown dial-up connection: " + service_);
  reportedState = -1;
  reportedError = 0;
  const DWORD rc = dial_(nullptr, nullptr, &params, 0, reinterpret_cast<LPVOID>(&OnDialEvent), &connection_);
  if (rc != 0) return Fail("Dialling failed with error " + std::to_string(rc) + ".");
  return WaitForConnection();
}

bool RasDialer::WaitForConnection() {
  const DWORD start = GetTickCount();
  int shown = -1;
  for (;;) {
    const int state = reportedState;
    if (state != shown && state >= 0) {
      shown = state;
      if (events_) events_->RasStatusChange(StatusText(static_cast<RASCONNSTATE>(state)));
    }
    if (reportedError != 0) return Fail("Dialling failed with error " + std::to_string(reportedError) + ".");
    if (state == RASCS_Connected) return true;
    if (state == RASCS_Disconnected) return Fail("The connection was ended.");
    if (cancelled_) return Fail("Dialling cancelled.");
    if (GetTickCount() - start >= timeoutMs_) return Fail("Dialling timed out.");
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    if (!filters::PumpPendingMessages()) cancelled_ = true;
  }
}

void RasDialer::HangUp() {
  if (!connection_ || !hangUp_) return;
  hangUp_(connection_);
  connection_ = nullptr;
}

void RasDialer::Cancel() {
  cancelled_ = true;
  HangUp();
}

std::string RasDialer::StatusText(RASCONNSTATE state) {
  switch (state) {
    case RASCS_OpenPort:
      return "Opening port...";
    case RASCS_PortOpened:
      return "Port opened.";
    case RASCS_ConnectDevice:
      return "Dialling...";
    case RASCS_DeviceConnected:
    case RASCS_AllDevicesConnected:
      return "Device connected.";
    case RASCS_Authenticate:
      return "Verifying user name and password...";
    case RASCS_Authenticated:
      return "User name and password verified.";
    case RASCS_Connected:
      return "Connected.";
    case RASCS_Disconnected:
      return "Disconnected.";
    default:
      return "Connecting...";
  }
}

}  // namespace dialup
