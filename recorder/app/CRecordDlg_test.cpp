// The record dialog in-process (headless) against a scripted drive: texts, the speed handed to
// the drive, the set-up and release commands, the buttons, and the status line.
#include "recorder/app/CRecordDlg.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <set>

#include "recorder/app/resource.h"
#include "recorder/audio/TrackList.h"
#include "recorder/device/testing/FakeScsiDevice.h"
#include "recorder/device/testing/TraceCapture.h"
#include "recorder/writer/MmcRecorder.h"
#include "recorder/writer/testing/RecorderOperations.h"

namespace app {
namespace {

using device::test::FakeScsiDevice;
using device::test::SentCommand;
using device::test::TraceCapture;

constexpr uint8_t kTestUnitReady = 0x00;
constexpr uint8_t kRezero = 0x01;
constexpr uint8_t kStartStop = 0x1B;
constexpr uint8_t kPreventAllow = 0x1E;
constexpr uint8_t kReadDiscInfo = 0x51;
constexpr uint8_t kSetSpeed = 0xBB;

// A READ DISC INFORMATION reply with this disc status (0 blank) and a lead-in at 97:26:66.
std::vector<uint8_t> DiscInfo(uint8_t status) {
  std::vector<uint8_t> reply(42, 0);
  reply[2] = status;
  reply[17] = 97;
  reply[18] = 26;
  reply[19] = 66;
  return reply;
}

class RecordDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    trackList.count = 12;
    trackList.totalSeconds = 2730;
    device.Answer(kReadDiscInfo, 0, DiscInfo(0));
    ASSERT_TRUE(dialog.Create(nullptr));
  }
  std::string Text(int id) {
    char text[256] = "";
    GetDlgItemTextA(dialog.Handle(), id, text, sizeof text);
    return text;
  }
  bool Enabled(int id) { return IsWindowEnabled(dialog.Item(id)); }
  void Click(int id) { SendMessageA(dialog.Item(id), BM_CLICK, 0, 0); }
  std::vector<uint8_t> Opcodes() {
    std::vector<uint8_t> opcodes;
    for (const SentCommand& command : device.sent) opcodes.push_back(command.cdb[0]);
    return opcodes;
  }
  const SentCommand* Last(uint8_t opcode) {
    for (auto it = device.sent.rbegin(); it != device.sent.rend(); ++it) {
      if (it->cdb[0] == opcode) return &*it;
    }
    return nullptr;
  }

  audio::TrackList trackList;
  FakeScsiDevice device;
  writer::MmcRecorder recorder{&device, &trackList};
  TraceCapture trace;
  CRecordDlg dialog{&recorder, trackList};
};

TEST_F(RecordDialogTest, OpensWithItsTextsAndTheFirstSpeed) {
  char caption[64];
  GetWindowTextA(dialog.Handle(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Record");
  EXPECT_EQ(Text(IDC_TOTALS), "Total tracks: 12  Total time: 45:30");
  EXPECT_EQ(Text(IDC_TEST), "&Test");
  EXPECT_EQ(Text(IDC_START_RECORD), "&Record");
  EXPECT_EQ(Text(IDC_STOP), "&Stop");
  EXPECT_EQ(Text(IDOK), "&Exit");
  EXPECT_EQ(Text(IDC_SPEED_GROUP), "Select writing speed");
  EXPECT_EQ(Text(IDC_STATUS), "");
  EXPECT_EQ(IsDlgButtonChecked(dialog.Handle(), IDC_SPEED_1X), BST_CHECKED);
  EXPECT_EQ(dialog.speedChoice, 0);
  EXPECT_TRUE(Enabled(IDC_TEST));
  EXPECT_TRUE(Enabled(IDC_START_RECORD));
  EXPECT_FALSE(Enabled(IDC_STOP));
  PBRANGE range;
  SendMessageA(dialog.Item(IDC_PROGRESS), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 1);
  EXPECT_EQ(range.iHigh, 1000);
  EXPECT_FALSE(dialog.OnIdle(0)) << "no session, no idle time wanted";
}

struct SpeedCase {
  int button;
  int choice;
  uint16_t writeSpeed;  // SET CD SPEED bytes 4-5
};

class RecordDialogSpeeds : public RecordDialogTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(RecordDialogSpeeds, TheChosenSpeedGoesToTheDrive) {
  const SpeedCase& c = GetParam();
  Click(c.button);
  Click(IDC_TEST);
  EXPECT_EQ(dialog.speedChoice, c.choice);
  dialog.DriveCycle();
  const SentCommand* speed = Last(kSetSpeed);
  ASSERT_TRUE(speed);
  EXPECT_EQ(speed->cdb[2] << 8 | speed->cdb[3], 0xFFFF);
  EXPECT_EQ(speed->cdb[4] << 8 | speed->cdb[5], c.writeSpeed);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RecordDialogSpeeds,
                         testing::Values(SpeedCase{IDC_SPEED_1X, 0, 177}, SpeedCase{IDC_SPEED_2X, 1, 354},
                                         SpeedCase{IDC_SPEED_4X, 2, 708}, SpeedCase{IDC_SPEED_6X, 3, 1062},
                                         SpeedCase{IDC_SPEED_8X, 4, 1416}, SpeedCase{IDC_SPEED_MAX, 5, 0xFFFF}));

TEST_F(RecordDialogTest, StartRunsTheDrivesSetUpOnABlankDisc) {
  Click(IDC_START_RECORD);
  EXPECT_EQ(dialog.state, CRecordDlg::kStartRequested);
  EXPECT_FALSE(Enabled(IDC_TEST));
  EXPECT_FALSE(Enabled(IDC_START_RECORD));
  EXPECT_TRUE(Enabled(IDC_STOP));
  EXPECT_TRUE(dialog.OnIdle(0));
  // The set-up, then at once the recorder's first step.
  const std::vector<uint8_t> opcodes = Opcodes();
  ASSERT_GE(opcodes.size(), 7u);
  EXPECT_EQ(std::vector<uint8_t>(opcodes.begin(), opcodes.begin() + 7),
            (std::vector<uint8_t>{kTestUnitReady, kStartStop, kTestUnitReady, kTestUnitReady, kRezero, kSetSpeed,
                                  kReadDiscInfo}));
  EXPECT_EQ(dialog.state, writer::CdRecorder::kFillRing);
  EXPECT_EQ(Last(kStartStop)->cdb[4], 0x03) << "load";
  EXPECT_EQ(dialog.phase, 1);
  EXPECT_EQ(recorder.LeadInLength(), 11484);
  EXPECT_TRUE(trace.texts.empty());
}

// Not blank, or no disc information at all: the user is told, and the disc comes out.
TEST_F(RecordDialogTest, AUsedDiscIsRefusedAndEjected) {
  struct DiscAnswer {
    int result;
    std::vector<uint8_t> reply;
  };
  for (const DiscAnswer& answer : {DiscAnswer{0, DiscInfo(2)}, DiscAnswer{0, DiscInfo(1)}, DiscAnswer{2, {}}}) {
    device.Answer(kReadDiscInfo, answer.result, answer.reply);
    device.sent.clear();
    trace.texts.clear();
    Click(IDC_TEST);
    dialog.DriveCycle();
    EXPECT_EQ(trace.texts, (std::vector<std::string>{"Cannot retrieve disk information\n, or the disc is not blank."}));
    EXPECT_EQ(dialog.state, CRecordDlg::kIdle);
    const std::vector<uint8_t> opcodes = Opcodes();
    EXPECT_EQ(std::vector<uint8_t>(opcodes.end() - 3, opcodes.end()),
              (std::vector<uint8_t>{kPreventAllow, kRezero, kStartStop}));
    EXPECT_EQ(Last(kPreventAllow)->cdb[4], 0) << "removal allowed";
    EXPECT_EQ(Last(kStartStop)->cdb[4], 0x02) << "eject";
    EXPECT_TRUE(Enabled(IDC_TEST));
    EXPECT_TRUE(Enabled(IDC_START_RECORD));
    EXPECT_FALSE(Enabled(IDC_STOP));
    EXPECT_EQ(dialog.stopFlag, 1);
    EXPECT_EQ(dialog.phase, 0);
  }
}

TEST_F(RecordDialogTest, AMediumThatWillNotLoadLeavesOnlyStop) {
  device.Answer(kStartStop, 2);
  Click(IDC_START_RECORD);
  dialog.DriveCycle();
  EXPECT_EQ(trace.texts, (std::vector<std::string>{"Cannot load/unload medium."}));
  EXPECT_EQ(dialog.state, CRecordDlg::kIdle);
  EXPECT_EQ(Opcodes(), (std::vector<uint8_t>{kTestUnitReady, kStartStop}));
  EXPECT_FALSE(Enabled(IDC_TEST));
  EXPECT_FALSE(Enabled(IDC_START_RECORD));
  Click(IDC_STOP);
  EXPECT_TRUE(Enabled(IDC_TEST));
  EXPECT_TRUE(Enabled(IDC_START_RECORD));
  EXPECT_FALSE(Enabled(IDC_STOP));
  EXPECT_EQ(dialog.stopFlag, 1);
}

struct StatusCase {
  int phase;
  int currentTrack;
  int progress;
  const char* text;
};

class RecordDialogStatus : public RecordDialogTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(RecordDialogStatus, ShowsThePhase) {
  const StatusCase& c = GetParam();
  SetDlgItemTextA(dialog.Handle(), IDC_STATUS, "before");
  dialog.phase = c.phase;
  dialog.currentTrack = c.currentTrack;
  dialog.progress = c.progress;
  SendMessageA(dialog.Handle(), WM_TIMER, CRecordDlg::kStatusTimer, 0);
  EXPECT_EQ(Text(IDC_STATUS), c.text);
  EXPECT_EQ(SendMessageA(dialog.Item(IDC_PROGRESS), PBM_GETPOS, 0, 0), c.progress);
}

INSTANTIATE_TEST_SUITE_P(Phases, RecordDialogStatus,
                         testing::Values(StatusCase{0, 0, 1, ""}, StatusCase{1, 0, 1, "Initializing..."},
                                         StatusCase{2, 2, 537, "Writing track 3, total 53% done."},
                                         StatusCase{2, 11, 1000, "Writing track 12, total 100% done."},
                                         // Past the last track the line keeps what it said.
                                         StatusCase{2, 12, 1000, "before"}, StatusCase{3, 11, 1000, "Finalizing disk..."},
                                         StatusCase{4, 0, 1, "Writing lead-in area..."}));

// Exit while a session is open does not leave the drive locked: the dialog ends only once the
// release has run.
TEST_F(RecordDialogTest, ExitDuringASessionEndsAfterTheRelease) {
  Click(IDC_START_RECORD);
  dialog.DriveCycle();
  dialog.state = CRecordDlg::kCleanup;  // as the recorder leaves it once the session is closed
  device.sent.clear();
  SendMessageA(dialog.Handle(), WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(dialog.Ended());
  EXPECT_EQ(dialog.stopFlag, 1);
  EXPECT_FALSE(Enabled(IDOK));
  EXPECT_FALSE(Enabled(IDC_TEST));
  dialog.DriveCycle();
  EXPECT_TRUE(dialog.Ended());
  EXPECT_EQ(Opcodes(), (std::vector<uint8_t>{kPreventAllow, kRezero, kStartStop}));
}

TEST_F(RecordDialogTest, ExitWhenIdleEndsAtOnce) {
  Click(IDC_TEST);  // requested, not yet started: nothing to undo
  SendMessageA(dialog.Handle(), WM_CLOSE, 0, 0);
  // The close box comes back as a posted Cancel command.
  MSG msg;
  while (PeekMessageA(&msg, dialog.Handle(), 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_TRUE(dialog.Ended());
  EXPECT_TRUE(device.sent.empty());
}

// A whole session against the scripted drive, stepped by the dialog's own cycle.
class RecordDialogSession : public RecordDialogTest {
 protected:
  static constexpr uint8_t kModeSense = 0x5A;
  static constexpr uint8_t kWrite = 0x2A;
  static constexpr uint8_t kSyncCache = 0x35;

  void SetUp() override {
    RecordDialogTest::SetUp();
    writer::test::SetTrackSeconds(trackList, {60, 30});
    std::vector<uint8_t> page(208, 0);
    page[1] = 6 + 0x38;
    page[8] = 0x05;
    page[9] = 0x36;
    device.Answer(kModeSense, 0, page);
    device::test::Reply slow;  // every WRITE runs for two polls
    slow.statuses = {0, 0, 1};
    device.Answer(kWrite, slow);
    device.Answer(kSyncCache, slow);
  }
  // Runs cycles until `done` holds, noting every phase seen; false when it never does.
  template <typename F>
  bool CycleUntil(F done) {
    for (int i = 0; i < 100000; ++i) {
      if (done()) return true;
      dialog.DriveCycle();
      phases.insert(dialog.phase);
    }
    return done();
  }
  std::set<int> phases;
};

TEST_F(RecordDialogSession, RunsTheWholeDiscAndEjectsIt) {
  Click(IDC_START_RECORD);
  // The lead-in holds the thread for its whole length: its line is shown before it starts.
  ASSERT_TRUE(CycleUntil([&] { return dialog.state == writer::CdRecorder::kData; }));
  EXPECT_EQ(Text(IDC_STATUS), "Writing lead-in area...");
  ASSERT_TRUE(CycleUntil([&] { return dialog.progress >= 500; }));
  dialog.RefreshStatus();
  char writing[64];
  wsprintfA(writing, "Writing track %d, total %02d%% done.", dialog.currentTrack + 1, dialog.progress / 10);
  EXPECT_EQ(Text(IDC_STATUS), writing);
  ASSERT_TRUE(CycleUntil([&] { return dialog.progress == 1000; }));
  // Past the last track the line keeps what it said.
  EXPECT_EQ(dialog.currentTrack, 2);
  const std::string last = Text(IDC_STATUS);
  dialog.RefreshStatus();
  EXPECT_EQ(Text(IDC_STATUS), last);
  ASSERT_TRUE(CycleUntil([&] { return dialog.state == CRecordDlg::kIdle; }));
  EXPECT_EQ(phases, (std::set<int>{0, 1, 2, 3}));
  // 90 seconds of audio after the 2-second pre-gap, then the close and the release.
  int sectors = 0;
  for (const SentCommand& write : device.SentWith(kWrite)) sectors += write.cdb[7] << 8 | write.cdb[8];
  EXPECT_EQ(sectors, 92 * 75);
  const std::vector<uint8_t> opcodes = Opcodes();
  EXPECT_EQ(std::vector<uint8_t>(opcodes.end() - 4, opcodes.end()),
            (std::vector<uint8_t>{kSyncCache, kPreventAllow, kRezero, kStartStop}));
  EXPECT_EQ(Last(kStartStop)->cdb[4], 0x02);
  EXPECT_EQ(device.startedWhilePending, 0);
  EXPECT_TRUE(trace.texts.empty());
  EXPECT_TRUE(Enabled(IDC_TEST));
  EXPECT_FALSE(Enabled(IDC_STOP));
  EXPECT_EQ(dialog.progress, 0);
  dialog.RefreshStatus();
  EXPECT_EQ(Text(IDC_STATUS), "");
}

// Stop re-enables the buttons at once; the status line stays until the session is closed.
TEST_F(RecordDialogSession, StopDuringWritingClosesTheSessionAndEjects) {
  Click(IDC_TEST);
  ASSERT_TRUE(CycleUntil([&] { return dialog.progress > 300; }));
  dialog.RefreshStatus();
  const std::string writing = Text(IDC_STATUS);
  Click(IDC_STOP);
  EXPECT_TRUE(Enabled(IDC_TEST));
  EXPECT_TRUE(Enabled(IDC_START_RECORD));
  EXPECT_EQ(Text(IDC_STATUS), writing);
  ASSERT_TRUE(CycleUntil([&] { return dialog.state == CRecordDlg::kIdle; }));
  EXPECT_EQ(device.SentWith(kSyncCache).size(), 1u);
  EXPECT_EQ(Last(kStartStop)->cdb[4], 0x02);
  EXPECT_EQ(device.startedWhilePending, 0);
}

// Exit or the close box while writing: the dialog stays until the session is closed, removal
// allowed and the disc ejected, so that no request is left running when ASPI goes.
TEST_F(RecordDialogSession, ExitDuringWritingEndsOnceTheDiscIsOut) {
  for (UINT closing : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
    device.sent.clear();
    Click(IDC_START_RECORD);
    ASSERT_TRUE(CycleUntil([&] { return dialog.progress > 300; }));
    SendMessageA(dialog.Handle(), WM_COMMAND, closing, 0);
    EXPECT_FALSE(dialog.Ended());
    EXPECT_FALSE(Enabled(IDOK));
    EXPECT_TRUE(dialog.OnIdle(0));
    ASSERT_TRUE(CycleUntil([&] { return dialog.Ended(); }));
    EXPECT_EQ(dialog.state, CRecordDlg::kIdle);
    EXPECT_EQ(device.SentWith(kSyncCache).size(), 1u);
    const std::vector<uint8_t> opcodes = Opcodes();
    EXPECT_EQ(std::vector<uint8_t>(opcodes.end() - 3, opcodes.end()),
              (std::vector<uint8_t>{kPreventAllow, kRezero, kStartStop}));
    EXPECT_EQ(device.startedWhilePending, 0);
    dialog.Create(nullptr);
  }
}

}  // namespace
}  // namespace app
