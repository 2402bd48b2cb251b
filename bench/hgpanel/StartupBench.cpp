// Start-up time of hgpanel.exe, from process creation to its main window shown, against a minimal
// Win32 program that shows one window, measured alternately in one run. Prints the medians and
// their ratio. Usage: hgpanel_startup_bench [rounds]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const std::string program = Beside("hgpanel.exe");
  const std::string reference = Beside("minimal_window.exe");
  // One start of each first, so that both are in the file cache.
  TimeToWindow(program);
  TimeToWindow(reference);
  std::vector<double> programTimes, referenceTimes;
  for (int i = 0; i < rounds; ++i) {
    const double p = TimeToWindow(program), r = TimeToWindow(reference);
    if (p < 0 || r < 0) {
      std::fprintf(stderr, "round %d: a window did not appear\n", i + 1);
      return 1;
    }
    programTimes.push_back(p);
    referenceTimes.push_back(r);
  }
  // The fastest rounds show the programs' own cost; the medians also carry the machine's load.
  const double p = Fastest(programTimes), r = Fastest(referenceTimes);
  const double pm = Median(programTimes), rm = Median(referenceTimes);
  std::printf(
      "start to window shown over %d rounds: hgpanel fastest %.1f ms, median %.1f ms; "
      "minimal window fastest %.1f ms, median %.1f ms\n",
      rounds, p, pm, r, rm);
  std::printf("ratio hgpanel / minimal window: %.2f fastest, %.2f median (goal: at most 1.5)\n", p / r,
              pm / rm);
  return 0;
}
