// snoop_bench.exe ROOT [--check | --floor | --no-pump]: the snooper's scan of web pages over the
// folder tree at ROOT (a drive root such as "S:\"), through the real disk edge and with the
// message pump of the window, as the System Snooper runs it. Prints "pages=N seconds=T".
// --floor reads every page but searches none (what walking and reading cost); --no-pump leaves
// out the message pump (what letting the window live costs).
// With --check it also searches every page's text word by word, as the plain search does, and
// prints "naive_seconds=T mismatches=M": M must be 0 (the same first word on every file).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "console/monitor/FileText.h"
#include "console/monitor/ScanPump.h"
#include "console/monitor/TextSearch.h"
#include "console/monitor/Win32SnoopDisk.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

class TreeDisk : public console::Win32SnoopDisk {
 public:
  TreeDisk(std::string root, const snoop::WordMatcher* checked, bool readOnly)
      : root_(std::move(root)), checked_(checked), readOnly_(readOnly) {}
  std::vector<std::string> FixedDiskRoots() override { return {root_}; }
  std::optional<std::string_view> ReadFile(const std::string& path, std::uint64_t size) override {
    const auto bytes = Win32SnoopDisk::ReadFile(path, size);
    if (bytes && checked_) Check(*bytes);
    return readOnly_ ? std::nullopt : bytes;
  }
  double naiveSeconds = 0;
  int mismatches = 0;

 private:
  void Check(std::string_view bytes) {
    const auto start = Clock::now();
    const std::string text = snoop::JoinLines(bytes);
    std::optional<std::size_t> naive;
    const auto& words = checked_->Words();
    for (std::size_t w = 0; w < words.size() && !naive; ++w)
      if (snoop::TextSearch(words[w], text)) naive = w;
    naiveSeconds += Seconds(Clock::now() - start);
    if (naive != checked_->FirstWordInFile(bytes)) ++mismatches;
  }
  std::string root_;
  const snoop::WordMatcher* checked_;
  bool readOnly_;
};

class PumpingHost : public snoop::ScanHost {
 public:
  explicit PumpingHost(bool pump) : pump_(pump) {}
  // As the window does: every folder, and after files at most every few milliseconds.
  void PumpMessages(snoop::PumpPoint point) override {
    if (!pump_ || !console::PumpDue(point, lastPump_)) return;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  bool StopRequested() const override { return false; }
  void ShowStatus(const std::string&) override {}
  bool AddRow(const snoop::SnoopRow&) override { return true; }

 private:
  bool pump_;
  DWORD lastPump_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: snoop_bench ROOT [--check | --floor | --no-pump]\n");
    return 2;
  }
  const snoop::WordMatcher words(snoop::SnoopWordList());
  const std::string option = argc > 2 ? argv[2] : "";
  const bool check = option == "--check";
  TreeDisk disk(argv[1], check ? &words : nullptr, option == "--floor");
  PumpingHost host(option != "--no-pump");
  snoop::SnoopScan scan(disk, host, snoop::SearchKind::WebPages, words);
  const auto start = Clock::now();
  scan.Run();
  std::printf("pages=%u seconds=%.3f", static_cast<unsigned>(scan.Rows()), Seconds(Clock::now() - start));
  if (check) std::printf(" naive_seconds=%.3f mismatches=%d", disk.naiveSeconds, disk.mismatches);
  std::printf("\n");
  return 0;
}
