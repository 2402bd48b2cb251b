// The main job's driver: runs both programs on the desktop end to end and leaves what they
// produced, with a screenshot of each, in the folder named by E2E_SCREENSHOT_DIR.
#include <cstdio>
#include <string>
#include <vector>

#include "console/filters/testing/TestServers.h"
#include "tests/e2e/E2eDriver.h"
#include "tests/hgpanel/FilterUpdateDriver.h"

namespace {

using namespace e2e;

// Sample filter files of our own, served by the local nginx that main-job.sh started, and a
// filter definition file naming them; returns the filter folder.
std::string ServeSampleFilters() {
  const std::string hostUrl =
      "http://127.0.0.1:" + std::to_string(filters::testing::ServerPort("a")) + "/mainjob/";
  const char* samples[][2] = {{"sites.flt", "[casino.example]\r\n[adult.example]\r\n"},
                              {"words.flt", "[gamble]\r\n[wager]\r\n"},
                              {"gdwfil.dll", "[school.example]\r\n"},
                              {"srchin.dll", "[search-in]\r\n"},
                              {"srchout.dll", "[search-out]\r\n"},
                              {"hgnews.hlp", "Filter news: two new lists this week.\r\n"}};
  for (const auto& sample : samples) filters::testing::Serve(std::string("/mainjob/") + sample[0], sample[1]);
  const std::string filterDir = ScreenshotDir() + "\\filters\\";
  CreateDirectoryA(filterDir.c_str(), nullptr);
  PrepareFilterUpdate(filterDir, hostUrl,
                      {"1|Example Vendor|Sites to block|sites.flt|80|" + hostUrl + "sites.flt",
                       "1|Example Vendor|Words to block|words.flt|80|" + hostUrl + "words.flt",
                       "0|Example Vendor|Chat rooms (not in use)|chat.flt|80|" + hostUrl + "chat.flt"});
  return filterDir;
}

// Updates the filter files from the main window and prints the update log.
bool UpdateFilters(const RunningProgram& program, Control main, const std::string& filterDir) {
  const Control progress = StartFilterUpdate(program, main, "hgpanel-update-progress");
  if (!progress) return false;
  std::printf("hgpanel update progress: %s\\hgpanel-update-progress.png\n", ScreenshotDir().c_str());
  const std::string last = FinishFilterUpdate(program);
  // The update's last entry follows its last message.
  std::vector<std::string> log;
  WaitUntil([&] {
    log = filters::testing::FileLines(FilterLogPath());
    return !log.empty() && log.back().find(" filter update finished (user)") != std::string::npos;
  });
  std::printf("hgpanel update: %s\nfilter files in %s\nfiltlog.txt:\n", last.c_str(), filterDir.c_str());
  for (const std::string& line : log) std::printf("  %s\n", line.c_str());
  return last.rfind("Your filters have been updated.", 0) == 0;
}

bool ShowHgpanel() {
  DeleteFileA(FilterLogPath().c_str());
  const std::string filterDir = ServeSampleFilters();  // the console reads its settings at start
  RunningProgram program(BuiltProgram("console/hgpanel.exe"));
  Control main = program.WaitForWindow("Hearthguard 99*");
  if (!main) return false;
  std::printf("hgpanel:   %s\n", Screenshot(main, "hgpanel").c_str());
  const bool updated = UpdateFilters(program, main, filterDir);
  return program.Close(main) && updated;
}

bool ShowTunepress() {
  RunningProgram program(BuiltProgram("recorder/app/tunepress.exe"));
  Control dialog = program.WaitForWindow("Tunepress 1.04");
  if (!dialog) return false;
  std::printf("tunepress: %s\n", Screenshot(dialog, "tunepress").c_str());
  return program.Close(dialog);
}

}  // namespace

int main() {
  bool ok = ShowHgpanel();
  ok = ShowTunepress() && ok;
  std::fflush(stdout);
  return ok ? 0 : 1;
}
