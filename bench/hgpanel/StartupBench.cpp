// Start-up time of hgpanel.exe, from process creation to its main window shown, against a minimal
// Win32 program that shows one window, measured alternately in one run. Prints the medians and
// the median of the rounds' ratios. Then, in this process, where hgpanel's start-up time goes:
// creating the fifteen forms, showing the main window, and what each other form's window costs
// when it is first shown. Usage: hgpanel_startup_bench [rounds]
#include <windows.h>
// after windows.h, which they need
#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/ConsoleWindows.h"
#include "console/ui/Application.h"
#include "console/ui/MessageBoxes.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Found {
  DWORD pid;
  HWND window;
};

BOOL CALLBACK FindVisible(HWND wnd, LPARAM lp) {
  auto* found = reinterpret_cast<Found*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  if (pid != found->pid || !IsWindowVisible(wnd)) return TRUE;
  found->window = wnd;
  return FALSE;
}

std::string Beside(const char* name) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir = path;
  return dir.substr(0, dir.find_last_of('\\') + 1) + name;
}

// Milliseconds from CreateProcess to the first visible top-level window; negative on failure.
double TimeToWindow(const std::string& exe) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::string commandLine = "\"" + exe + "\"";
  const auto start = Clock::now();
  if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info))
    return -1;
  Found found{info.dwProcessId, nullptr};
  const auto deadline = start + std::chrono::seconds(20);
  while (!found.window && Clock::now() < deadline) {
    EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&found));
    if (!found.window) Sleep(1);
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (found.window) PostMessageA(found.window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(info.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return found.window ? ms : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The console's registry roots mapped to a scratch key, so that the in-process part leaves the
// machine's settings alone.
class ScratchRegistry {
 public:
  ScratchRegistry() {
    RegCreateKeyExA(HKEY_CURRENT_USER, (kKey + std::string("\\HKLM")).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &hklm_, nullptr);
    RegCreateKeyExA(HKEY_CURRENT_USER, (kKey + std::string("\\HKCU")).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &hkcu_, nullptr);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, hklm_);
    RegOverridePredefKey(HKEY_CURRENT_USER, hkcu_);
  }
  ~ScratchRegistry() {
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(hklm_);
    RegCloseKey(hkcu_);
    SHDeleteKeyA(HKEY_CURRENT_USER, kKey);
  }
  ScratchRegistry(const ScratchRegistry&) = delete;
  ScratchRegistry& operator=(const ScratchRegistry&) = delete;

 private:
  static constexpr const char* kKey = "Software\\HgPanelStartupBench";
  HKEY hklm_ = nullptr, hkcu_ = nullptr;
};

// Where the console's own start-up time goes, measured in this process.
void TraceFormCosts() {
  const ScratchRegistry scratch;
  ui::SetMessageBoxPath([](const std::string& text, const std::string&, UINT) {
    std::printf("  (message: %s)\n", text.c_str());
    return IDOK;
  });
  InitCommonControls();
  ui::Application::Initialize(GetModuleHandleA(nullptr));
  auto start = Clock::now();
  console::ConsoleWindows windows;
  const double created = MillisecondsSince(start);
  int withWindow = 0;
  for (const ui::Form* form : windows.All()) withWindow += form->HandleAllocated() ? 1 : 0;
  std::printf("in this process: %zu forms created in %.1f ms, %d of them with a window\n",
              windows.All().size(), created, withWindow);
  start = Clock::now();
  windows.main->Show();
  std::printf("  main window shown (Winsock loaded) in %.1f ms\n", MillisecondsSince(start));
  double later = 0;
  for (ui::Form* form : windows.All()) {
    if (form == windows.main.get()) continue;
    start = Clock::now();
    form->Handle();
    const double ms = MillisecondsSince(start);
    later += ms;
    std::printf("  %-18s window made on first use in %.1f ms\n", form->ClassName().c_str(), ms);
  }
  std::printf("  the other %zu windows together: %.1f ms, no longer paid at start-up\n",
              windows.All().size() - 1, later);
  ui::SetMessageBoxPath(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const std::string program = Beside("hgpanel.exe");
  const std::string reference = Beside("minimal_window.exe");
  // One start of each first, so that both are in the file cache.
  TimeToWindow(program);
  TimeToWindow(reference);
  std::vector<double> programTimes, referenceTimes, ratios;
  for (int i = 0; i < rounds; ++i) {
    const double p = TimeToWindow(program), r = TimeToWindow(reference);
    if (p < 0 || r < 0) {
      std::fprintf(stderr, "round %d: a window did not appear\n", i + 1);
      return 1;
    }
    programTimes.push_back(p);
    referenceTimes.push_back(r);
    ratios.push_back(p / r);
  }
  // The fastest rounds show the programs' own cost; the medians also carry the machine's load, and
  // the ratio of each round's pair, taken moments apart, follows the load best.
  const double p = Fastest(programTimes), r = Fastest(referenceTimes);
  const double pm = Median(programTimes), rm = Median(referenceTimes);
  std::printf(
      "start to window shown over %d rounds: hgpanel fastest %.1f ms, median %.1f ms; "
      "minimal window fastest %.1f ms, median %.1f ms\n",
      rounds, p, pm, r, rm);
  std::printf(
      "ratio hgpanel / minimal window: %.2f fastest, %.2f of medians, %.2f median of the rounds' ratios "
      "(goal: at most 1.5)\n",
      p / r, pm / rm, Median(ratios));
  TraceFormCosts();
  return 0;
}
