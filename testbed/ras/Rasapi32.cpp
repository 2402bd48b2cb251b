// RASAPI32.DLL stand-in: a phone book and dial outcomes chosen by the test, and a trace of what
// was dialled and hung up. The file named by HG_RAS_CONFIG is read at every call:
//   entry=<name>          one line per phone-book entry, in order
//   outcome=connected     or failed (no answer), cancelled (ended by the far side), slow
//   trace=<path>          "dial <entry>", "hangup <entry>" lines appended
// Dials with a RasDialFunc notifier run on a thread of their own and report their states
// through it, as RAS does; without a notifier they complete before returning.
#include <windows.h>
#include <ras.h>
#include <raserror.h>

#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Config {
  std::vector<std::string> entries;
  std::string outcome = "connected";
  std::string trace;
};

Config ReadConfig() {
  Config config;
  char path[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("HG_RAS_CONFIG", path, MAX_PATH)) return config;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "entry") config.entries.push_back(value);
    if (key == "outcome") config.outcome = value;
    if (key == "trace") config.trace = value;
  }
  return config;
}

void Trace(const std::string& text) {
  const Config config = ReadConfig();
  if (!config.trace.empty()) std::ofstream(config.trace, std::ios::app) << text << "\n";
}

struct Connection {
  std::string entry;
  bool hungUp = false;
};

std::mutex lock;
std::map<ULONG_PTR, Connection> connections;
ULONG_PTR nextHandle = 1;

bool HungUp(ULONG_PTR handle) {
  std::lock_guard<std::mutex> guard(lock);
  return connections[handle].hungUp;
}

// Waits `ms` in small steps; false when the connection was hung up meanwhile.
bool Progress(ULONG_PTR handle, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 10) {
    if (HungUp(handle)) return false;
    Sleep(10);
  }
  return !HungUp(handle);
}

void RunDial(ULONG_PTR handle, std::string outcome, RASDIALFUNC notify) {
  const DWORD step = outcome == "slow" ? 5000 : 10;
  const RASCONNSTATE states[] = {RASCS_OpenPort, RASCS_PortOpened, RASCS_ConnectDevice};
  for (RASCONNSTATE state : states) {
    if (!Progress(handle, step)) return;
    notify(WM_RASDIALEVENT, state, 0);
  }
  if (!Progress(handle, step)) return;
  if (outcome == "failed") return notify(WM_RASDIALEVENT, RASCS_ConnectDevice, ERROR_NO_ANSWER);
  if (outcome == "cancelled") return notify(WM_RASDIALEVENT, RASCS_Disconnected, ERROR_USER_DISCONNECTION);
  notify(WM_RASDIALEVENT, RASCS_DeviceConnected, 0);
  notify(WM_RASDIALEVENT, RASCS_Authenticate, 0);
  if (!Progress(handle, step)) return;
  notify(WM_RASDIALEVENT, RASCS_Authenticated, 0);
  notify(WM_RASDIALEVENT, RASCS_Connected, 0);
}

}  // namespace

extern "C" {

DWORD WINAPI RasEnumEntriesA(LPCSTR, LPCSTR, LPRASENTRYNAMEA entries, LPDWORD bytes, LPDWORD count) {
  if (!entries || !bytes || !count) return ERROR_INVALID_PARAMETER;
  if (entries->dwSize != sizeof(tagRASENTRYNAMEA)) return ERROR_INVALID_SIZE;
  const Config config = ReadConfig();
  const DWORD needed = static_cast<DWORD>(config.entries.size() * sizeof(tagRASENTRYNAMEA));
  *count = static_cast<DWORD>(config.entries.size());
  if (*bytes < needed) {
    *bytes = needed;
    return ERROR_BUFFER_TOO_SMALL;
  }
  *bytes = needed;
  for (std::size_t i = 0; i < config.entries.size(); ++i) {
    entries[i].dwSize = sizeof(tagRASENTRYNAMEA);
    lstrcpynA(entries[i].szEntryName, config.entries[i].c_str(), RAS_MaxEntryName + 1);
  }
  return 0;
}

DWORD WINAPI RasGetEntryDialParamsA(LPCSTR, LPRASDIALPARAMSA params, LPBOOL password) {
  if (!params || params->dwSize != sizeof(tagRASDIALPARAMSA)) return ERROR_INVALID_SIZE;
  const Config config = ReadConfig();
  for (const std::string& entry : config.entries) {
    if (entry != params->szEntryName) continue;
    lstrcpyA(params->szPhoneNumber, "5550123");
    lstrcpyA(params->szUserName, "family");
    lstrcpyA(params->szPassword, "secret");
    if (password) *password = TRUE;
    return 0;
  }
  return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
}

DWORD WINAPI RasSetEntryDialParamsA(LPCSTR, LPRASDIALPARAMSA params, BOOL) {
  if (!params || params->dwSize != sizeof(tagRASDIALPARAMSA)) return ERROR_INVALID_SIZE;
  Trace(std::string("setparams ") + params->szEntryName);
  return 0;
}

DWORD WINAPI RasDialA(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA params, DWORD notifierType, LPVOID notifier,
                      LPHRASCONN connection) {
  if (!params || !connection || params->dwSize != sizeof(tagRASDIALPARAMSA)) return ERROR_INVALID_PARAMETER;
  const Config config = ReadConfig();
  Trace(std::string("dial ") + params->szEntryName);
  ULONG_PTR handle = 0;
  {
    std::lock_guard<std::mutex> guard(lock);
    handle = nextHandle++;
    connections[handle] = Connection{params->szEntryName, false};
  }
  *connection = reinterpret_cast<HRASCONN>(handle);
  if (!notifier) return config.outcome == "failed" ? ERROR_NO_ANSWER : config.outcome == "cancelled" ? ERROR_USER_DISCONNECTION : 0;
  if (notifierType != 0) return ERROR_INVALID_PARAMETER;
  std::thread(RunDial, handle, config.outcome, reinterpret_cast<RASDIALFUNC>(notifier)).detach();
  return 0;
}

DWORD WINAPI RasHangUpA(HRASCONN connection) {
  const auto handle = reinterpret_cast<ULONG_PTR>(connection);
  std::string entry;
  {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = connections.find(handle);
    if (found == connections.end() || found->second.hungUp) return ERROR_INVALID_HANDLE;
    found->second.hungUp = true;
    entry = found->second.entry;
  }
  Trace("hangup " + entry);
  return 0;
}

}  // extern "C"
