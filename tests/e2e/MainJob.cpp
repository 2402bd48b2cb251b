// The main job's driver: runs both programs on the desktop end to end and leaves what they
// produced, with screenshots, in the folder named by E2E_SCREENSHOT_DIR.
//
// tunepress records the sample play list (three rounds of it) to the test bed's emulated
// recorder through its real windows, and leaves beside the disc image the PCM each track must
// hold, decoded as the program decodes it, for an independent reader of the image to compare.
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/filters/testing/TestServers.h"
#include "recorder/app/resource.h"
#include "recorder/audio/TrackList.h"
#include "tests/e2e/E2eDriver.h"
#include "tests/hgpanel/FilterUpdateDriver.h"
#include "tests/tunepress/PreviewDriving.h"
#include "tests/tunepress/TunepressDriving.h"
#include "tests/tunepress/TunepressFolder.h"

namespace {

using namespace e2e;
using namespace tunepress_e2e;

constexpr int kRounds = 3;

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

// Writes expected-NN.pcm for every track of the recorded list into the disc's folder.
bool WriteExpectedTracks(const TunepressFolder& folder) {
  auto tracks = std::make_unique<audio::TrackList>();
  for (int round = 0; round < kRounds; ++round) {
    for (const char* song : kSampleSongs) {
      if (!tracks->AddTrack(folder.Path(song).c_str())) return false;
    }
  }
  tracks->cursor = 0;
  for (int i = 0; i < tracks->count; ++i) {
    tracks->OpenTrack(i);
    std::string pcm(static_cast<std::size_t>(tracks->trackBytes[i]), '\0');
    if (tracks->ReadTrack(pcm.data(), tracks->trackBytes[i]) != tracks->trackBytes[i]) return false;
    char name[32];
    std::snprintf(name, sizeof name, "expected-%02d.pcm", i + 1);
    std::ofstream(folder.Path(name), std::ios::binary) << pcm;
  }
  return true;
}

bool RecordWithTunepress() {
  TunepressFolder folder(ScreenshotDir() + "\\tunepress-disc", Recorder("speed = 6\n"));
  DeleteFileA(folder.Path("tunepress.ini").c_str());  // a first start, with the tip of the day
  RunningProgram program(folder.Program(), "", folder.Dir());
  if (!CloseStartupTip(program, "tunepress-tip")) return false;
  Control main = program.WaitForWindow("Tunepress 1.04");
  if (!main || !WaitPastSplash("tunepress-splash") || !ShowAboutBox(program, main, "tunepress-about")) return false;
  for (int round = 0; round < kRounds; ++round) {
    if (!InsertSamples(main)) return false;
  }
  std::printf("tunepress: %s\n", Text(FindById(main, IDC_TOTALS)).c_str());
  std::printf("tunepress: %s\n", Text(FindById(main, IDC_RECORDER_LINE)).c_str());
  Screenshot(main, "tunepress-play-list");
  // Without a sound device (or an ALSA sink in the environment) the preview is a silent dialog.
  const Preview preview = PreviewFirstRow(program, main, "tunepress-preview");
  if (preview == Preview::NotShown) return false;
  std::printf("tunepress: preview %s\n", preview == Preview::Played ? "played" : "silent (no wave device)");
  Control record = OpenRecordDialog(program, main);
  if (!record || !RecordWithScreenshots(record, IDC_START_RECORD, "tunepress-record")) return false;
  Click(FindById(record, IDOK));
  if (!WaitUntil([&] { return !IsWindow(record.hwnd); }) || !program.Close(main)) return false;

  const std::string report = folder.Read("report.txt");
  std::printf("tunepress: the emulated recorder's report:\n%s", report.c_str());
  std::printf("tunepress: disc image %s (.cue beside it)\n", folder.Path("disc.bin").c_str());
  const bool ejected = LastStartStop(folder.Read("trace.txt")) == "1b0000000200";
  std::printf("tunepress: disc %s\n", ejected ? "ejected" : "NOT ejected");
  return ejected && report.find("closed: disc complete") != std::string::npos && WriteExpectedTracks(folder);
}

}  // namespace

int main() {
  bool ok = ShowHgpanel();
  ok = RecordWithTunepress() && ok;
  std::fflush(stdout);
  return ok ? 0 : 1;
}
