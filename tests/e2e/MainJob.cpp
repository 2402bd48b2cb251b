// The main job's driver: runs both programs on the desktop end to end and leaves what they
// produced, with screenshots, in the folder named by E2E_SCREENSHOT_DIR.
//
// tunepress records the sample play list (three rounds of it) to the test bed's emulated
// recorder through its real windows, and leaves beside the disc image the PCM each track must
// hold, decoded as the program decodes it, for an independent reader of the image to compare.
#include <cstdio>
#include <fstream>
#include <memory>

#include "recorder/app/resource.h"
#include "recorder/audio/TrackList.h"
#include "tests/e2e/E2eDriver.h"
#include "tests/tunepress/TunepressDriving.h"
#include "tests/tunepress/TunepressFolder.h"

namespace {

using namespace e2e;
using namespace tunepress_e2e;

constexpr int kRounds = 3;

bool ShowHgpanel() {
  RunningProgram program(BuiltProgram("console/hgpanel.exe"));
  Control main = program.WaitForWindow("Hearthguard 99*");
  if (!main) return false;
  std::printf("hgpanel:   %s\n", Screenshot(main, "hgpanel").c_str());
  return program.Close(main);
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
  RunningProgram program(folder.Program(), "", folder.Dir());
  Control main = program.WaitForWindow("Tunepress 1.04");
  if (!main) return false;
  for (int round = 0; round < kRounds; ++round) {
    if (!InsertSamples(main)) return false;
  }
  std::printf("tunepress: %s\n", Text(FindById(main, IDC_TOTALS)).c_str());
  std::printf("tunepress: %s\n", Text(FindById(main, IDC_RECORDER_LINE)).c_str());
  Screenshot(main, "tunepress-play-list");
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
