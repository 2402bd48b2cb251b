// tunepress.exe on the desktop under Wine: the play list built through the real open dialog and
// reordered through the pop-up menu, and recording to the test bed's emulated recorder.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "recorder/app/resource.h"
#include "recorder/audio/TrackList.h"
#include "tests/e2e/E2eDriver.h"
#include "tests/tunepress/RemoteListView.h"
#include "tests/tunepress/TunepressDriving.h"
#include "tests/tunepress/TunepressFolder.h"

namespace tunepress_e2e {
namespace {

using namespace e2e;

// Whether a pop-up menu is on the desktop.
bool MenuOpen() {
  HWND menu = FindWindowA("#32768", nullptr);
  return menu && IsWindowVisible(menu);
}

// The tracks decoded as the program decodes them, in this order: what the disc's program area
// must hold.
std::unique_ptr<audio::TrackList> ExpectedTracks(const TunepressFolder& folder, const std::vector<const char*>& order) {
  auto tracks = std::make_unique<audio::TrackList>();
  for (const char* song : order) EXPECT_EQ(tracks->AddTrack(folder.Path(song).c_str()), 1) << song;
  return tracks;
}

std::string ProgramArea(audio::TrackList& tracks) {
  tracks.cursor = 0;
  tracks.OpenTrack(0);
  std::string pcm(static_cast<std::size_t>(tracks.totalBytes), '\0');
  EXPECT_EQ(tracks.Read(pcm.data(), tracks.totalBytes), tracks.totalBytes);
  return pcm;
}

// The emulated drive's account of the closed disc: each track's first sector and the lead-out.
std::string ClosedLine(const audio::TrackList& tracks) {
  std::string line = "closed: disc complete, " + std::to_string(tracks.count) + " tracks";
  int lba = 0;
  for (int i = 0; i < tracks.count; ++i) {
    line += ", " + std::to_string(i + 1) + "@" + std::to_string(lba);
    lba += tracks.trackSeconds[i] * 75;
  }
  return line + ", lead-out@" + std::to_string(lba);
}

class Tunepress : public testing::Test {
 protected:
  // Starts the program in `folder` and waits for its main dialog.
  Control Start(const TunepressFolder& folder, const std::string& splashScreenshot = "") {
    program_ = std::make_unique<RunningProgram>(folder.Program(), "", folder.Dir());
    Control main = program_->WaitForWindow("Tunepress 1.04");
    EXPECT_TRUE(WaitPastSplash(splashScreenshot));
    return main;
  }
  void InsertSamples(Control main) { ASSERT_TRUE(tunepress_e2e::InsertSamples(main)); }
  // Moves the last of three rows up through the pop-up menu opened on its path column.
  void MoveLastRowUp(Control main) {
    RemoteListView list(FindById(main, IDC_PLAYLIST).hwnd);
    const RECT last = list.RowOnScreen(2);
    ClickAt(POINT{last.right - 20, (last.top + last.bottom) / 2}, true);
    ASSERT_TRUE(WaitUntil(MenuOpen));
    PressKey('U');
    ASSERT_TRUE(WaitUntil([&] { return list.Text(1, 0) == "03 Fading Chord"; }));
  }
  Control OpenRecordDialog(Control main) { return tunepress_e2e::OpenRecordDialog(*program_, main); }
  // Exit of the record dialog; the main dialog takes input again once it has gone.
  void CloseRecordDialog(Control record) {
    Click(FindById(record, IDOK));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(record.hwnd); }, 60s));
  }
  void ExitProgram(Control main) {
    Click(FindById(main, IDOK));
    EXPECT_TRUE(program_->WaitForExit());
    EXPECT_EQ(program_->ExitCode(), 0u);
  }

  std::unique_ptr<RunningProgram> program_;
};
TEST_F(Tunepress, BuildsThePlayListWithoutARecorder) {
  TunepressFolder folder(RunFolder("no-aspi"), "");
  Control main = Start(folder, "tunepress-splash");
  ASSERT_TRUE(main);
  EXPECT_EQ(Text(FindById(main, IDC_RECORDER_LINE)), "No CDR driver found.");
  EXPECT_EQ(Text(FindById(main, IDC_TOTALS)), "0 songs, total time: 00:00");
  InsertSamples(main);
  RemoteListView list(FindById(main, IDC_PLAYLIST).hwnd);
  EXPECT_EQ(list.Text(0, 0), "01 Plucked Melody");
  EXPECT_EQ(list.Text(0, 1), "00:06");
  EXPECT_EQ(list.Text(0, 2), folder.Path(kSampleSongs[0]));
  EXPECT_EQ(list.Text(2, 0), "03 Fading Chord");
  EXPECT_EQ(Text(FindById(main, IDC_TOTALS)), "3 songs, total time: 00:15");
  EXPECT_TRUE(IsEnabled(FindById(main, IDC_DELETE)));
  EXPECT_FALSE(IsEnabled(FindById(main, IDC_RECORD)));

  // A right click on the last row, in its path column, opens the menu; "&Up" moves the row.
  const RECT last = list.RowOnScreen(2);
  ClickAt(POINT{last.right - 20, (last.top + last.bottom) / 2}, true);
  ASSERT_TRUE(WaitUntil(MenuOpen));
  Screenshot(Control{FindWindowA("#32768", nullptr)}, "tunepress-popup-menu");
  PressKey('U');
  ASSERT_TRUE(WaitUntil([&] { return list.Text(1, 0) == "03 Fading Chord"; }));
  EXPECT_EQ(list.Text(1, 1), "00:05");
  EXPECT_EQ(list.Text(1, 2), folder.Path(kSampleSongs[2]));
  EXPECT_EQ(list.Text(2, 0), "02 Spoken Word");
  EXPECT_EQ(list.Focused(), 1);
  // Below the rows the menu does not open.
  ASSERT_TRUE(WaitUntil([] { return !MenuOpen(); }));
  ClickAt(POINT{last.left + 40, last.bottom + 60}, true);
  EXPECT_FALSE(WaitUntil(MenuOpen, 500ms));
  EXPECT_FALSE(Screenshot(main, "tunepress-play-list").empty());

  // The system menu's entry opens the about box.
  EXPECT_TRUE(ShowAboutBox(*program_, main, "tunepress-about"));
  ExitProgram(main);
}

// A test write, then the real one, of a reordered list; each phase is seen on screen. The ring
// holds 22 seconds ahead of the drive, and the writing line shows only while audio is left to
// decode, so the list is the samples three times, 45 seconds: at 6x that line lasts longer than
// a status tick.
TEST_F(Tunepress, TestsThenRecordsThePlayList) {
  TunepressFolder folder(RunFolder("record"), Recorder("speed = 6\n"));
  Control main = Start(folder);
  ASSERT_TRUE(main);
  EXPECT_EQ(Text(FindById(main, IDC_RECORDER_LINE)), "CD Recorder: TESTBED CDR-EMU 1.00");
  EXPECT_FALSE(IsEnabled(FindById(main, IDC_RECORD)));
  InsertSamples(main);
  MoveLastRowUp(main);
  // The moved row keeps the focus, so the next choices land before it.
  InsertSamples(main);
  InsertSamples(main);
  ASSERT_TRUE(IsEnabled(FindById(main, IDC_RECORD)));
  EXPECT_EQ(Text(FindById(main, IDC_TOTALS)), "9 songs, total time: 00:45");
  Screenshot(main, "tunepress-record-play-list");
  Control record = OpenRecordDialog(main);
  ASSERT_TRUE(record);
  EXPECT_EQ(Text(FindById(record, IDC_TOTALS)), "Total tracks: 9  Total time: 00:45");
  for (const char* run : {"test", "record"}) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(RecordWithScreenshots(record, std::string(run) == "test" ? IDC_TEST : IDC_START_RECORD,
                                      std::string("tunepress-") + run));
    EXPECT_EQ(LastStartStop(folder.Read("trace.txt")), "1b0000000200") << "ejected";
  }
  const char* const melody = kSampleSongs[0];
  const char* const speech = kSampleSongs[1];
  const char* const chord = kSampleSongs[2];
  auto tracks = ExpectedTracks(folder, {melody, melody, speech, chord, melody, speech, chord, chord, speech});
  const std::string report = folder.Read("report.txt");
  EXPECT_NE(report.find("closed: test write, nothing burnt, the disc stays blank"), std::string::npos) << report;
  EXPECT_NE(report.find(ClosedLine(*tracks)), std::string::npos) << ClosedLine(*tracks) << "\n" << report;
  EXPECT_EQ(report.find("finding:"), std::string::npos) << report;
  EXPECT_EQ(report.find("underrun:"), std::string::npos) << report;
  const std::string image = folder.Read("disc.bin");
  EXPECT_EQ(image.size(), static_cast<std::size_t>(tracks->totalBytes));
  EXPECT_TRUE(image == ProgramArea(*tracks)) << "the image holds the decoded tracks";

  CloseRecordDialog(record);
  ExitProgram(main);
}

TEST_F(Tunepress, AUsedDiscIsRefusedAndEjected) {
  TunepressFolder folder(RunFolder("used-disc"), Recorder("disc = complete\n"));
  Control main = Start(folder);
  ASSERT_TRUE(main);
  InsertSamples(main);
  Control record = OpenRecordDialog(main);
  ASSERT_TRUE(record);
  Click(FindById(record, IDC_START_RECORD));
  MessageBoxSeen box = WaitForMessageBox("trace");
  ASSERT_TRUE(box.box);
  EXPECT_EQ(box.text, "Cannot retrieve disk information\n, or the disc is not blank.");
  Screenshot(box.box, "tunepress-used-disc");
  EXPECT_TRUE(AnswerMessageBox(box, IDOK));
  ASSERT_TRUE(WaitForIdle(record));
  EXPECT_EQ(LastStartStop(folder.Read("trace.txt")), "1b0000000200");
  EXPECT_EQ(folder.Read("trace.txt").find("\tEXEC\t2a"), std::string::npos) << "nothing written";
  CloseRecordDialog(record);
  ExitProgram(main);
}

// Stop, or the close box, while audio is being written: the session is closed with what was
// written and the disc comes out. The list is the samples three times, 45 seconds.
TEST_F(Tunepress, StopOrCloseDuringWritingLeaveAClosedSessionAndAnEjectedDisc) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "stop");
    TunepressFolder folder(RunFolder(closeBox ? "close-box" : "stop"), Recorder("speed = 6\n"));
    Control main = Start(folder);
    ASSERT_TRUE(main);
    InsertSamples(main);
    InsertSamples(main);
    InsertSamples(main);
    Control record = OpenRecordDialog(main);
    ASSERT_TRUE(record);
    Click(FindById(record, IDC_SPEED_MAX));
    Click(FindById(record, IDC_START_RECORD));
    // The line names the track being decoded, which runs up to 22 seconds ahead of the drive.
    ASSERT_TRUE(WaitForStatus(record, "Writing track "));
    if (closeBox) {
      PostMessageA(record.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      ASSERT_TRUE(WaitUntil([&] { return !IsWindow(record.hwnd); }, 60s));
    } else {
      Click(FindById(record, IDC_STOP));
      // Test comes back with the Stop click itself, not with the drive's release: the drive
      // still writes the lead-out (15 seconds at this speed) and ejects only after that.
      ASSERT_TRUE(WaitUntil([&] { return IsEnabled(FindById(record, IDC_TEST)); }, 60s));
      EXPECT_NE(LastStartStop(folder.Read("trace.txt")), "1b0000000200") << "Test came back only with the disc out";
      ASSERT_TRUE(WaitUntil([&] { return Text(FindById(record, IDC_STATUS)).empty(); }, 60s));
    }
    const std::string report = folder.Read("report.txt");
    EXPECT_NE(report.find("finding: session closed at LBA"), std::string::npos) << "stopped early\n" << report;
    EXPECT_NE(report.find("closed: disc complete"), std::string::npos) << report;
    EXPECT_EQ(LastStartStop(folder.Read("trace.txt")), "1b0000000200");
    if (!closeBox) CloseRecordDialog(record);
    ExitProgram(main);
  }
}

// Also the first start: the tip of the day comes before the main dialog.
TEST_F(Tunepress, WithoutAspiRecordingIsNotOffered) {
  TunepressFolder folder(RunFolder("no-aspi-record"), "");
  DeleteFileA(folder.Path("tunepress.ini").c_str());
  program_ = std::make_unique<RunningProgram>(folder.Program(), "", folder.Dir());
  ASSERT_TRUE(CloseStartupTip(*program_, "tunepress-tip"));
  Control main = program_->WaitForWindow("Tunepress 1.04");
  ASSERT_TRUE(main);
  ASSERT_TRUE(WaitPastSplash());
  EXPECT_EQ(Text(FindById(main, IDC_RECORDER_LINE)), "No CDR driver found.");
  InsertSamples(main);
  EXPECT_FALSE(IsEnabled(FindById(main, IDC_RECORD)));
  ExitProgram(main);
}

}  // namespace
}  // namespace tunepress_e2e
