// tunepress.exe's preview on the desktop under Wine: the Play command plays the focused row's file
// through the wave output to its end, and the dialog closes by itself. The test's environment sends Wine's
// wave output into the file named by WAVE_SINK_FILE through an ALSA file sink.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "recorder/app/resource.h"
#include "recorder/audio/Mp3Source.h"
#include "tests/e2e/E2eDriver.h"
#include "tests/tunepress/PreviewDriving.h"
#include "tests/tunepress/RemoteListView.h"
#include "tests/tunepress/TunepressDriving.h"
#include "tests/tunepress/TunepressFolder.h"

namespace tunepress_e2e {
namespace {

using namespace e2e;

// What the sink caught, without the silence the audio system adds before and after.
std::string Trimmed(std::string pcm) {
  const std::size_t first = pcm.find_first_not_of('\0');
  if (first == std::string::npos) return {};
  return pcm.substr(first, pcm.find_last_not_of('\0') + 1 - first);
}

std::string Decoded(const std::string& path) {
  audio::Mp3Source source;
  EXPECT_EQ(source.Open(path.c_str()), 1);
  std::string pcm;
  char piece[44100];
  for (int n; (n = source.Read(piece, sizeof piece)) > 0;) pcm.append(piece, static_cast<std::size_t>(n));
  return pcm;
}

TEST(TunepressPreview, PlayPlaysTheFocusedRowToItsEnd) {
  const char* sink = std::getenv("WAVE_SINK_FILE");
  ASSERT_TRUE(sink);
  DeleteFileA(sink);
  TunepressFolder folder(ScreenshotDir() + "\\tunepress-preview", "");
  RunningProgram program(folder.Program(), "", folder.Dir());
  Control main = program.WaitForWindow("Tunepress 1.04");
  ASSERT_TRUE(main);
  ASSERT_TRUE(WaitPastSplash());
  ASSERT_TRUE(InsertSamples(main));
  ASSERT_EQ(PreviewFirstRow(program, main, "tunepress-preview", true), Preview::Played);
  std::ifstream raw(sink, std::ios::binary);
  const std::string heard{std::istreambuf_iterator<char>(raw), {}};
  const std::string expected =
      Decoded(folder.Path(RemoteListView(FindById(main, IDC_PLAYLIST).hwnd).Text(0, 0) + ".mp3"));
  EXPECT_GT(expected.size(), 176400u);
  EXPECT_TRUE(Trimmed(heard) == Trimmed(expected))
      << heard.size() << " bytes heard, " << expected.size() << " decoded";
  EXPECT_TRUE(program.Close(main));
}

}  // namespace
}  // namespace tunepress_e2e
