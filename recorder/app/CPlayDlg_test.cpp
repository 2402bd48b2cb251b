// The preview in-process (headless), its wave output caught by an ALSA file sink: what reaches
// the device, stopping at any moment, previews in a row, a silent dialog for a file it cannot
// read, and the elapsed time. The case without a wave device runs in a process without the sink.
#include "recorder/app/CPlayDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "recorder/app/CTunepressDlg.h"
#include "recorder/app/resource.h"
#include "recorder/audio/TrackList.h"
#include "recorder/audio/testing/AudioTestFiles.h"

namespace app {
namespace {

using audio::test::Bytes;
using audio::test::Fixture;

constexpr auto kBound = std::chrono::seconds(60);

// Waits for a state of the playback thread, handling the dialog's messages meanwhile.
template <typename F>
bool WaitFor(F condition) {
  const auto end = std::chrono::steady_clock::now() + kBound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    std::this_thread::yield();
  }
  return true;
}

std::string ItemText(const dlg::Dialog& dialog, int id) {
  char text[256] = "";
  GetDlgItemTextA(dialog.Handle(), id, text, sizeof text);
  return text;
}

std::string WindowText(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// What the sink caught, without the silence the audio system adds before and after.
Bytes Heard() {
  const char* sink = std::getenv("WAVE_SINK_FILE");
  if (!sink) return {};
  Bytes bytes = audio::test::ReadFile(sink);
  const auto first = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
  const auto last = std::find_if(bytes.rbegin(), bytes.rend(), [](std::uint8_t b) { return b != 0; }).base();
  return first < last ? Bytes(first, last) : Bytes{};
}

Bytes Trimmed(Bytes pcm) {
  while (!pcm.empty() && pcm.back() == 0) pcm.pop_back();
  const auto first = std::find_if(pcm.begin(), pcm.end(), [](std::uint8_t b) { return b != 0; });
  return Bytes(first, pcm.end());
}

Bytes Decoded(const std::string& path) {
  audio::Mp3Source source;
  EXPECT_EQ(source.Open(path.c_str()), 1);
  return audio::test::ReadAll(source, 44100);
}

class PlayTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* sink = std::getenv("WAVE_SINK_FILE")) DeleteFileA(sink);
  }
};

TEST_F(PlayTest, TheDeviceHearsTheWholeFileInOrderInQuarterSeconds) {
  const Bytes expected = Decoded(Fixture("tone36.mp3"));
  ASSERT_EQ(expected.size(), 635040u);  // 3.6 seconds
  {
    CPlayDlg play(Fixture("tone36.mp3"), "tone36");
    ASSERT_TRUE(play.Create(nullptr));
    EXPECT_EQ(WindowText(play.Handle()), "Playing: tone36.MP3");
    EXPECT_EQ(ItemText(play, IDOK), "&Stop");
    EXPECT_EQ(ItemText(play, IDC_PLAY_NAME), "tone36.MP3");
    ASSERT_TRUE(WaitFor([&] { return play.PlaybackFinished(); }));
    EXPECT_EQ(CPlayDlg::Playing(), 0);
    EXPECT_EQ(play.BuffersWritten(), 15);
    EXPECT_EQ(play.LastBufferBytes(), 17640);
    // The thread has ended: the next tick closes the dialog.
    play.OnTimer(CPlayDlg::kTimer);
    EXPECT_TRUE(play.Ended());
  }
  EXPECT_EQ(Heard(), Trimmed(expected));
}

// Stop while the thread decodes ahead, while it waits for a buffer, while it plays out the
// queue, and after it has ended; each time twice in a row.
TEST_F(PlayTest, StopAtAnyMomentEndsTheThreadBeforeTheDialog) {
  const int buffersAtStop[] = {1, 6, 12, 15};
  for (const int buffers : buffersAtStop) {
    for (int preview = 0; preview < 2; ++preview) {
      SCOPED_TRACE(testing::Message() << "stop after " << buffers << " buffers, preview " << preview);
      CPlayDlg play(Fixture("tone36.mp3"), "tone36");
      ASSERT_TRUE(play.Create(nullptr));
      ASSERT_TRUE(WaitFor([&] { return play.BuffersWritten() >= buffers; }));
      SendMessageA(play.Handle(), WM_COMMAND, IDOK, 0);
      EXPECT_TRUE(play.Ended());
      EXPECT_TRUE(play.PlaybackFinished());
      EXPECT_EQ(CPlayDlg::Playing(), 0);
    }
  }
}

TEST_F(PlayTest, TheCloseBoxStopsLikeTheButton) {
  CPlayDlg play(Fixture("vbr-xing.mp3"), "vbr");
  ASSERT_TRUE(play.Create(nullptr));
  ASSERT_TRUE(WaitFor([&] { return play.BuffersWritten() >= 2; }));
  SendMessageA(play.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(WaitFor([&] { return play.Ended(); }));
  EXPECT_TRUE(play.PlaybackFinished());
}

TEST_F(PlayTest, AFileItCannotReadGivesASilentDialogThatOnlyCloses) {
  audio::test::ScratchDir dir;
  const std::string path = dir.Write("text.mp3", Bytes{'n', 'o', ' ', 'm', 'p', '3'});
  CPlayDlg play(path, "text");
  ASSERT_TRUE(play.Create(nullptr));
  EXPECT_EQ(ItemText(play, IDC_PLAY_NAME), "text.MP3");
  EXPECT_EQ(ItemText(play, IDOK), "STOP");
  EXPECT_EQ(WindowText(play.Handle()), "Play Sound");
  EXPECT_EQ(CPlayDlg::Playing(), 0);
  SendMessageA(play.Handle(), WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(play.Ended());
  EXPECT_EQ(play.BuffersWritten(), 0);
}

// Decoding runs ahead of the device, and the sink takes audio faster than a sound card would:
// the time shown follows the clock all the same.
TEST_F(PlayTest, TheTimeCountsWallClockSeconds) {
  const auto before = std::chrono::steady_clock::now();
  CPlayDlg play(Fixture("tone20.mp3"), "tone20");
  ASSERT_TRUE(play.Create(nullptr));
  // Past one second by the clock, the whole-second count has moved at least once.
  ASSERT_TRUE(
      WaitFor([&] { return std::chrono::steady_clock::now() - before > std::chrono::milliseconds(1100); }));
  ASSERT_FALSE(play.PlaybackFinished());
  play.OnTimer(CPlayDlg::kTimer);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - before);
  const std::string shown = ItemText(play, IDC_PLAY_TIME);
  ASSERT_EQ(shown.substr(0, 9), "Time: 00:");
  EXPECT_GE(std::atol(shown.substr(9).c_str()), 1);
  // Whole seconds from a clock read just after the dialog was made: at most one more.
  EXPECT_LE(std::atol(shown.substr(9).c_str()), elapsed.count() + 1);
}

// The play list opens the preview of its focused row from the Play command and a double click.
TEST_F(PlayTest, PlayAndADoubleClickPreviewTheFocusedRow) {
  audio::TrackList tracks;
  CTunepressDlg main(tracks, nullptr, nullptr, ".");
  ASSERT_TRUE(main.Create(nullptr));
  main.AddFiles({Fixture("tone36.mp3"), Fixture("track2.mp3")});
  main.PlayList().SelectAndFocus(1);
  std::vector<std::string> previewed;
  dlg::Dialog::ModalHook() = [&](dlg::Dialog& play) {
    previewed.push_back(play.TemplateId() == IDD_PLAY ? ItemText(play, IDC_PLAY_NAME) : "another dialog");
    SendMessageA(play.Handle(), WM_COMMAND, IDOK, 0);
  };
  SendMessageA(main.Handle(), WM_COMMAND, ID_PLAY, 0);
  NMITEMACTIVATE click{};
  click.hdr = {main.PlayList().Handle(), IDC_PLAYLIST, static_cast<UINT>(NM_DBLCLK)};
  click.iItem = 1;
  SendMessageA(main.Handle(), WM_NOTIFY, IDC_PLAYLIST, reinterpret_cast<LPARAM>(&click));
  dlg::Dialog::ModalHook() = nullptr;
  EXPECT_EQ(previewed, (std::vector<std::string>{"track2.MP3", "track2.MP3"}));
  EXPECT_EQ(CPlayDlg::Playing(), 0);
}

// Run by its own test entry, in a process whose audio system has no device.
TEST(PlayWithoutDevice, GivesASilentDialogThatOnlyCloses) {
  if (std::getenv("WAVE_SINK_FILE")) GTEST_SKIP() << "this process has a wave device";
  CPlayDlg play(Fixture("tone36.mp3"), "tone36");
  ASSERT_TRUE(play.Create(nullptr));
  EXPECT_EQ(ItemText(play, IDOK), "STOP");
  EXPECT_EQ(ItemText(play, IDC_PLAY_NAME), "tone36.MP3");
  EXPECT_EQ(CPlayDlg::Playing(), 0);
  play.OnTimer(CPlayDlg::kTimer);  // no timer runs; a stray tick must not close it either
  EXPECT_FALSE(play.Ended());
  SendMessageA(play.Handle(), WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(play.Ended());
  EXPECT_EQ(play.BuffersWritten(), 0);
}

}  // namespace
}  // namespace app
