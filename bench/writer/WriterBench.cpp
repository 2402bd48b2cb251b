// writer_bench SPEED FILE...: a whole disc-at-once session of the files (a test write, so nothing
// is kept) from MP3 to the test bed's emulated recorder, against TrackList::Read alone over the
// same files in the same run. SPEED is the drive's fastest write speed (1 to 52) or 0 for
// unlimited. A session of the same length of silence (no decoding) shows what the emulated drive
// itself costs, as it runs in this process. Prints one line:
//   read_s=<TrackList::Read alone> session_s=<Prepare to state 99> ratio=<read_s / session_s>
//   ideal_s=<sectors at SPEED> over_ideal=<session_s / ideal_s - 1> underruns=<drive's count>
//   silence_s=<the session without decoding>, and the processor times of the three with
//   cpu_ratio=<read_cpu_s / session_cpu_s>, the steadier figure on a machine shared with others.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/audio/ProcessStats.h"
#include "recorder/audio/TrackList.h"
#include "recorder/device/AspiDevice.h"
#include "recorder/device/testing/EmulatedRecorder.h"
#include "recorder/writer/MmcRecorder.h"
#include "recorder/writer/SessionControl.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double seconds = 0;
  double cpu = 0;
  int underruns = 0;
  int progress = 0;
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

int CountUnderruns(const std::string& reportPath) {
  std::ifstream report(reportPath);
  std::string line;
  int count = 0;
  while (std::getline(report, line)) {
    if (line.rfind("underrun:", 0) == 0) ++count;
  }
  return count;
}

Run ReadAlone(audio::TrackList& list) {
  std::vector<unsigned char> slot(13 * 2352);
  const auto start = Clock::now();
  const double cpu = CpuSeconds();
  list.Rewind();
  while (list.Read(slot.data(), static_cast<int>(slot.size())) == static_cast<int>(slot.size())) {
  }
  return {Since(start), CpuSeconds() - cpu, 0, 0};
}

Run Session(audio::TrackList& list, int speed) {
  device::test::EmulatedRecorder bed;
  std::string config = "[adapter 0]\n[device 0:1]\ntype = 5\nproduct = CDR-EMU\n";
  if (speed > 0) config += "speed = " + std::to_string(speed) + "\n";
  bed.Configure(config);
  device::AspiDevice aspi;
  if (aspi.Init() != 1 || aspi.ScanDrives() != 1 || aspi.SelectDrive(0) != 0) {
    std::fprintf(stderr, "writer_bench: no emulated recorder\n");
    std::exit(1);
  }
  writer::MmcRecorder recorder(&aspi, &list);
  recorder.SetTestWrite(1);
  int state = writer::SetUpSession(recorder, 0);
  int progress = 0, phase = 0, stopFlag = 0, currentTrack = 0;
  const auto start = Clock::now();
  const double cpu = CpuSeconds();
  while (state != writer::CdRecorder::kDone) recorder.Step(state, progress, phase, stopFlag, currentTrack);
  Run run{Since(start), CpuSeconds() - cpu, 0, progress};
  writer::ReleaseDrive(recorder);
  aspi.Shutdown();
  run.underruns = CountUnderruns(bed.Folder() + "\\report.txt");
  return run;
}

// The same track lengths without files: every track reads as silence.
std::unique_ptr<audio::TrackList> SilenceLike(const audio::TrackList& list) {
  auto silence = std::make_unique<audio::TrackList>();
  for (int i = 0; i < list.count; ++i) {
    silence->trackSeconds[i] = list.trackSeconds[i];
    silence->trackBytes[i] = list.trackBytes[i];
  }
  silence->count = list.count;
  silence->totalSeconds = list.totalSeconds;
  silence->totalBytes = list.totalBytes;
  return silence;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: writer_bench SPEED FILE...\n");
    return 2;
  }
  const int speed = std::atoi(argv[1]);
  auto list = std::make_unique<audio::TrackList>();
  for (int i = 2; i < argc; ++i) {
    if (!list->AddTrack(argv[i])) {
      std::fprintf(stderr, "writer_bench: refused %s\n", argv[i]);
      return 1;
    }
  }
  const Run read = ReadAlone(*list);
  const Run session = Session(*list, speed);
  const Run silence = Session(*SilenceLike(*list), speed);

  // Pause, audio and the lead-out the drive writes while it closes the session.
  const double sectors = 150.0 + list->totalSeconds * 75.0 + 6750.0;
  const double ideal = speed > 0 ? sectors / (speed * 75.0) : 0;
  std::printf(
      "read_s=%.3f session_s=%.3f ratio=%.3f ideal_s=%.3f over_ideal=%.4f underruns=%d silence_s=%.3f "
      "read_cpu_s=%.3f session_cpu_s=%.3f silence_cpu_s=%.3f cpu_ratio=%.3f\n",
      read.seconds, session.seconds, read.seconds / session.seconds, ideal,
      speed > 0 ? session.seconds / ideal - 1 : 0.0, session.underruns, silence.seconds, read.cpu, session.cpu,
      silence.cpu, read.cpu / session.cpu);
  return session.progress == 1000 ? 0 : 1;
}
