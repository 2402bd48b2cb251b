#include "tests/tunepress/TunepressDriving.h"

#include "recorder/app/resource.h"
#include "tests/tunepress/RemoteListView.h"
#include "tests/tunepress/TunepressFolder.h"

namespace tunepress_e2e {

using namespace e2e;

namespace {

std::string AllSamplesQuoted() {
  std::string names;
  for (const char* song : kSampleSongs) names += std::string(names.empty() ? "" : " ") + "\"" + song + "\"";
  return names;
}

}  // namespace

std::string Recorder(const std::string& more) {
  return "[device 0:1]\ntype = 5\nvendor = TESTBED\nproduct = CDR-EMU\nrevision = 1.00\n" + more;
}

bool WaitPastSplash(const std::string& screenshot) {
  // It opens just after the main dialog, on top of everything, where it would take clicks.
  Control splash;
  if (!WaitUntil([&] { return (splash.hwnd = FindWindowA("TunepressSplash", nullptr)) != nullptr; }, 30s)) return false;
  if (!screenshot.empty()) Screenshot(splash, screenshot);
  // It goes by itself after two seconds; a busy machine may fire that timer late.
  return WaitUntil([&] { return !IsWindow(splash.hwnd); }, 30s);
}

bool CloseStartupTip(const RunningProgram& program, const std::string& screenshot) {
  Control tip = program.WaitForWindow("Tip of the Day");
  if (!tip || Text(FindById(tip, IDC_TIP_TEXT)).empty()) return false;
  Screenshot(tip, screenshot);
  Click(FindById(tip, IDOK));
  return WaitUntil([&] { return !IsWindow(tip.hwnd); });
}

bool ShowAboutBox(const RunningProgram& program, Control main, const std::string& screenshot) {
  PostMessageA(main.hwnd, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
  Control about = program.WaitForWindow("About Tunepress");
  if (!about) return false;
  Screenshot(about, screenshot);
  Click(FindById(about, IDOK));
  return WaitUntil([&] { return !IsWindow(about.hwnd); });
}

bool InsertSamples(Control main) {
  RemoteListView list(FindById(main, IDC_PLAYLIST).hwnd);
  const int before = list.Count();
  Click(FindById(main, IDC_INSERT));
  if (!AnswerFileDialog("Open", AllSamplesQuoted())) return false;
  return WaitUntil([&] { return list.Count() == before + 3; });
}

Control OpenRecordDialog(const RunningProgram& program, Control main) {
  Click(FindById(main, IDC_RECORD));
  return program.WaitForWindow("Record");
}

bool WaitForStatus(Control record, const std::string& text, std::chrono::milliseconds wait) {
  return WaitUntil([&] { return Text(FindById(record, IDC_STATUS)).rfind(text, 0) == 0; }, wait);
}

bool WaitForIdle(Control record, std::chrono::milliseconds wait) {
  return WaitUntil([&] { return IsEnabled(FindById(record, IDC_TEST)) && !IsEnabled(FindById(record, IDC_STOP)); },
                   wait);
}

bool RecordWithScreenshots(Control record, int startButton, const std::string& prefix) {
  Click(FindById(record, IDC_SPEED_MAX));
  Click(FindById(record, startButton));
  if (!WaitUntil([&] { return IsEnabled(FindById(record, IDC_STOP)); })) return false;
  const struct {
    const char* status;
    const char* name;
  } phases[] = {{"Writing lead-in area...", "-lead-in"}, {"Writing track ", "-writing"},
                {"Finalizing disk...", "-finalizing"}};
  for (const auto& phase : phases) {
    if (!WaitForStatus(record, phase.status)) return false;
    Screenshot(record, prefix + phase.name);
  }
  return WaitForIdle(record);
}

std::string LastStartStop(const std::string& trace) {
  const std::size_t at = trace.rfind("\tEXEC\t1b");
  if (at == std::string::npos) return "";
  return trace.substr(at + 6, 12);
}

}  // namespace tunepress_e2e
