// The session's state machine against the scripted drive: every state, the stop in each, and how
// the data phase ends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "recorder/audio/TrackList.h"
#include "recorder/device/testing/FakeScsiDevice.h"
#include "recorder/device/testing/TraceCapture.h"
#include "recorder/writer/RecorderFactory.h"
#include "recorder/writer/SessionControl.h"
#include "recorder/writer/testing/RecorderOperations.h"

namespace {

using namespace device;
using namespace device::test;
using namespace writer;
using writer::test::BlankDiscReply;
using writer::test::SetTrackSeconds;
using Strings = std::vector<std::string>;

constexpr uint8_t kWrite = 0x2A;
constexpr uint8_t kSyncCache = 0x35;

Bytes WriteParametersPage() {
  Bytes reply(208, 0);
  reply[1] = 6 + 0x38;
  reply[8] = 0x05;
  reply[9] = 0x36;
  return reply;
}

int32_t WriteLba(const SentCommand& write) {
  return static_cast<int32_t>(static_cast<uint32_t>(write.cdb[2]) << 24 | write.cdb[3] << 16 | write.cdb[4] << 8 |
                              write.cdb[5]);
}
int WriteCount(const SentCommand& write) { return write.cdb[7] << 8 | write.cdb[8]; }

class SessionTest : public testing::Test {
 protected:
  SessionTest() {
    device.Answer(0x5A, 0, WriteParametersPage());
    device.Answer(0x51, 0, BlankDiscReply());
    device.Answer(0xEE, 0, {0x2C, 0xDC, 0x1A, 0x5E});
  }

  void Use(DriverKind kind, std::initializer_list<int> seconds) {
    SetTrackSeconds(*tracks, seconds);
    recorder = CreateRecorder(kind, &device, tracks.get());
    stopFlag = 0;
    progress = 0;
    if (kind == DriverKind::Mmc || kind == DriverKind::Mmc2) {
      ASSERT_EQ(recorder->ReadDiscInfo(), 0);
    }
    state = CdRecorder::kPrepare;
  }
  void Step() {
    recorder->Step(state, progress, phase, stopFlag, currentTrack);
    states.push_back(state);
    phases.push_back(phase);
  }
  // Steps until `until` is reached (or the session is over); false when it never was.
  bool StepUntil(int until, int bound = 100000) {
    for (int i = 0; i < bound && state != until; ++i) {
      if (state == CdRecorder::kDone) return false;
      Step();
    }
    return state == until;
  }
  std::vector<SentCommand> AudioWrites() const {
    std::vector<SentCommand> writes;
    for (const SentCommand& w : device.SentWith(kWrite)) {
      if (WriteLba(w) >= 0) writes.push_back(w);
    }
    return writes;
  }

  FakeScsiDevice device;
  TraceCapture trace;
  std::unique_ptr<audio::TrackList> tracks = std::make_unique<audio::TrackList>();
  std::unique_ptr<CdRecorder> recorder;
  int state = 0, progress = 0, phase = 0, stopFlag = 0, currentTrack = 0;
  std::vector<int> states, phases;
};

struct ClassCase {
  const char* name;
  DriverKind kind;
  int firstWriteLba;    // where the drive is first written
  int rawSectorSize;    // bytes per sector sent
  int sectorsPerWrite;  // of the data phase
};

TEST_F(SessionTest, EachClassWritesTheWholeDiscInOrderAndCloses) {
  const ClassCase classes[] = {
      {"MMC", DriverKind::Mmc, -150, 2352, 13},
      {"MMC2", DriverKind::Mmc2, -150, 2352, 13},
      {"MMCRAW", DriverKind::MmcRaw, -11634, 2368, 65406 / 2368},
      {"RIC", DriverKind::Ric, 0, 2352, 65406 / 2352},
  };
  for (const ClassCase& c : classes) {
    SCOPED_TRACE(c.name);
    device.sent.clear();
    states.clear();
    progress = 0;
    stopFlag = 0;
    Use(c.kind, {3, 2});
    ASSERT_TRUE(StepUntil(CdRecorder::kDone));
    EXPECT_TRUE(trace.texts.empty());
    EXPECT_EQ(stopFlag, 1);
    EXPECT_EQ(progress, 1000);
    EXPECT_EQ(currentTrack, 2);
    EXPECT_EQ(device.startedWhilePending, 0);

    // From 2: the ring fills (19), lead-in (3), data (4), close (5, 18), 99.
    std::vector<int> order;
    for (int s : states) {
      if (order.empty() || order.back() != s) order.push_back(s);
    }
    EXPECT_EQ(order, (std::vector<int>{19, 3, 4, 5, 18, 99}));

    const std::vector<SentCommand> writes = device.SentWith(kWrite);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(WriteLba(writes.front()), c.firstWriteLba);
    int expected = c.firstWriteLba;
    int audioSectors = 0;
    for (const SentCommand& w : writes) {
      if (c.kind != DriverKind::Ric) {
        EXPECT_EQ(WriteLba(w), expected);
      }
      EXPECT_EQ(w.length, WriteCount(w) * c.rawSectorSize);
      expected += WriteCount(w);
    }
    for (const SentCommand& w : AudioWrites()) {
      EXPECT_LE(WriteCount(w), c.sectorsPerWrite);
      audioSectors += WriteCount(w);
    }
    if (c.kind == DriverKind::Ric) {
      EXPECT_EQ(expected, 0x2CDC + 150 + 375 + 0x1A5E);  // lead-in, pause, audio, lead-out
    } else if (c.kind == DriverKind::MmcRaw) {
      EXPECT_EQ(expected, 375 + 6750);  // through the lead-out
    } else {
      EXPECT_EQ(expected, 375);
      EXPECT_EQ(audioSectors, 375);
    }
    EXPECT_EQ(device.sent.back().cdb[0], kSyncCache);
  }
}

TEST_F(SessionTest, ProgressStaysAtTheDialogsValueUntilTheFirstAudioWrite) {
  Use(DriverKind::Mmc, {10});
  ASSERT_TRUE(StepUntil(CdRecorder::kData));
  EXPECT_EQ(progress, 0);
  EXPECT_EQ(phase, CdRecorder::kWritingTrack);
  Step();
  EXPECT_EQ(progress, 13 * 1000 / 75 / 10);
  EXPECT_EQ(phases.front(), CdRecorder::kInitialising);
  ASSERT_TRUE(StepUntil(CdRecorder::kDone));
  EXPECT_EQ(phase, CdRecorder::kFinalising);
}

TEST_F(SessionTest, ShortListLeavesTheRingFillAsSoonAsTheAudioEnds) {
  Use(DriverKind::Mmc, {2});  // 150 sectors: 12 slots
  ASSERT_TRUE(StepUntil(CdRecorder::kFillRing));
  int fills = 0;
  while (state == CdRecorder::kFillRing) {
    Step();
    ++fills;
  }
  EXPECT_EQ(fills, 13);
  EXPECT_EQ(state, CdRecorder::kLeadIn);
}

// The drive takes every WRITE at once, so the ring drains long before the audio ends; the
// session goes on decoding instead of closing a short disc.
TEST_F(SessionTest, DrainedRingIsRefilledAndTheDiscIsWrittenToTheEnd) {
  Use(DriverKind::Mmc, {40});
  ASSERT_TRUE(StepUntil(CdRecorder::kDone));
  int sectors = 0;
  for (const SentCommand& w : AudioWrites()) sectors += WriteCount(w);
  EXPECT_EQ(sectors, 40 * 75);
  EXPECT_TRUE(trace.texts.empty());
}

TEST_F(SessionTest, DecodesWhileAWriteRunsAndNeverStartsAnotherOverIt) {
  Reply slow;
  slow.statuses = {0, 0, 0, 1};
  device.Answer(kWrite, slow);
  Use(DriverKind::Mmc, {30});
  ASSERT_TRUE(StepUntil(CdRecorder::kDone));
  EXPECT_EQ(device.startedWhilePending, 0);
  int sectors = 0;
  for (const SentCommand& w : AudioWrites()) sectors += WriteCount(w);
  EXPECT_EQ(sectors, 30 * 75);
}

TEST_F(SessionTest, WriteEndingInErrorIsToldOnceAndTheSessionClosed) {
  Use(DriverKind::Mmc, {30});
  ASSERT_TRUE(StepUntil(CdRecorder::kData));
  Step();
  Step();
  Reply late;
  late.sense = {0x70, 0, 0x03, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x0C, 0x00};
  late.statuses = {0, 4};
  device.Queue(kWrite, late);
  ASSERT_TRUE(StepUntil(CdRecorder::kDone));
  EXPECT_EQ(trace.texts, Strings{"Write data failed."});
  EXPECT_EQ(AudioWrites().size(), 3u);  // nothing after the failed one
  EXPECT_EQ(device.sent.back().cdb[0], kSyncCache);
  int length = 0;
  EXPECT_EQ(device.GetSense(length)[2], 0x03);
}

TEST_F(SessionTest, WriteThatCannotStartIsToldOnceForEveryClass) {
  for (DriverKind kind : {DriverKind::Mmc, DriverKind::MmcRaw, DriverKind::Ric}) {
    SCOPED_TRACE(static_cast<int>(kind));
    trace.texts.clear();
    device.Answer(kWrite, 0);
    stopFlag = 0;
    Use(kind, {30});
    ASSERT_TRUE(StepUntil(CdRecorder::kData));
    Step();
    device.Answer(kWrite, 2);
    ASSERT_TRUE(StepUntil(CdRecorder::kDone));
    EXPECT_EQ(trace.texts, Strings{"Write data failed."});
  }
}

TEST_F(SessionTest, LayoutFailureEndsBeforeAnyAudioAndClosesNothing) {
  struct {
    DriverKind kind;
    uint8_t opcode;
    const char* message;
  } const cases[] = {
      {DriverKind::Mmc, 0x52, "Cannot get Track Information Block."},
      {DriverKind::Mmc, 0x55, "Cannot set write parameters mode page."},
      {DriverKind::Mmc, 0x5D, "Cannot send cue sheet."},
      {DriverKind::Ric, 0xED, "Cannot write CUE SHEET."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    FakeScsiDevice fresh;
    device = fresh;
    device.Answer(0x5A, 0, WriteParametersPage());
    device.Answer(0xEE, 0, {0x2C, 0xDC, 0x1A, 0x5E});
    device.Answer(0x51, 0, BlankDiscReply());
    device.Answer(c.opcode, 2);
    trace.texts.clear();
    stopFlag = 0;
    Use(c.kind, {5});
    ASSERT_TRUE(StepUntil(CdRecorder::kDone));
    EXPECT_EQ(trace.texts, Strings{c.message});
    EXPECT_TRUE(device.SentWith(kWrite).empty());
    EXPECT_TRUE(device.SentWith(kSyncCache).empty());
  }
}

TEST_F(SessionTest, RawSessionTriesDataBlockTypes1Then3Then2) {
  const struct {
    int refused;  // how many of the tries the drive refuses
    int sectorSize;
  } cases[] = {{0, 2368}, {1, 2448}, {2, 2448}};
  for (const auto& c : cases) {
    device.sent.clear();
    for (int i = 0; i < c.refused; ++i) device.Queue(0x55, Refused(2));
    Use(DriverKind::MmcRaw, {2});
    ASSERT_TRUE(StepUntil(CdRecorder::kDone));
    const std::vector<SentCommand> selects = device.SentWith(0x55);
    ASSERT_EQ(selects.size(), static_cast<size_t>(c.refused + 1));
    const int types[] = {1, 3, 2};
    for (size_t i = 0; i < selects.size(); ++i) EXPECT_EQ(selects[i].outData.at(8 + 4), types[i]);
    EXPECT_EQ(device.SentWith(kWrite).front().length % c.sectorSize, 0);
    EXPECT_EQ(WriteCount(device.SentWith(kWrite).front()), 65406 / c.sectorSize);
  }
  device.sent.clear();
  for (int i = 0; i < 3; ++i) device.Queue(0x55, Refused(2));
  Use(DriverKind::MmcRaw, {2});
  ASSERT_TRUE(StepUntil(CdRecorder::kDone));
  EXPECT_EQ(trace.texts, Strings{"Cannot set write parameters mode page."});
  EXPECT_TRUE(device.SentWith(kWrite).empty());
}

// A stop takes effect at the next step. Before the layout reaches the drive nothing is written
// and the disc stays blank; in the data phase the WRITE in flight ends first, then the session
// is closed with what was written; once closing, a stop changes nothing.
TEST_F(SessionTest, StopInEachStateEndsTheSessionSoundly) {
  struct {
    int at;
    bool closes;  // SYNCHRONIZE CACHE sent
  } const cases[] = {
      {CdRecorder::kPrepare, false}, {CdRecorder::kFillRing, false}, {CdRecorder::kLeadIn, false},
      {CdRecorder::kData, true},     {CdRecorder::kClose, true},     {CdRecorder::kClosing, true},
      {CdRecorder::kDone, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    FakeScsiDevice fresh;
    device = fresh;
    device.Answer(0x5A, 0, WriteParametersPage());
    device.Answer(0x51, 0, BlankDiscReply());
    Reply slow;
    slow.statuses = {0, 0, 1};
    device.Answer(kWrite, slow);
    device.Answer(kSyncCache, slow);
    stopFlag = 0;
    Use(DriverKind::Mmc, {60});
    if (c.at != CdRecorder::kPrepare) {
      ASSERT_TRUE(StepUntil(c.at));
    }
    if (c.at == CdRecorder::kData) {
      Step();  // an audio WRITE is now running
      Step();
    }
    const size_t writesBefore = device.SentWith(kWrite).size();
    stopFlag = 1;
    for (int i = 0; i < 100 && state != CdRecorder::kDone; ++i) Step();
    EXPECT_EQ(state, CdRecorder::kDone);
    EXPECT_EQ(stopFlag, 1);
    EXPECT_EQ(device.SentWith(kWrite).size(), writesBefore);
    EXPECT_EQ(device.SentWith(kSyncCache).size(), c.closes ? 1u : 0u);
    EXPECT_EQ(device.startedWhilePending, 0);
    EXPECT_TRUE(trace.texts.empty());
    if (c.at == CdRecorder::kFillRing) {
      EXPECT_TRUE(AudioWrites().empty());
    }
  }
}

TEST_F(SessionTest, StateOutsideTheSessionClosesIt) {
  Use(DriverKind::Mmc, {5});
  state = 7;
  Step();
  EXPECT_EQ(state, CdRecorder::kClose);
  ASSERT_TRUE(StepUntil(CdRecorder::kDone));
  Step();
  EXPECT_EQ(state, CdRecorder::kDone);
}

// The dialog's set-up: a drive that becomes ready after a while is fine; a medium that cannot be
// loaded or a disc that is not blank stops it with the message of the case.
TEST_F(SessionTest, SetUpLoadsTheDiscAndAcceptsOnlyABlankOne) {
  const Bytes notReady = {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x04, 0x01};
  Bytes used = BlankDiscReply();
  used[2] = 0x0E;  // complete
  const struct {
    const char* name;
    std::vector<std::pair<uint8_t, Reply>> replies;
    int state;
    Strings messages;
  } cases[] = {
      {"becoming ready", {{0x00, Reply{2, {}, notReady, {1}}}, {0x00, Reply{2, {}, notReady, {1}}}}, CdRecorder::kPrepare, {}},
      {"no medium", {{0x1B, Refused(1)}}, 0, {"Cannot load/unload medium."}},
      {"used disc", {{0x51, Reply{0, used, {}, {1}}}}, CdRecorder::kDone,
       {"Cannot retrieve disk information\n, or the disc is not blank."}},
      {"no disc information", {{0x51, Refused(2)}}, CdRecorder::kDone,
       {"Cannot retrieve disk information\n, or the disc is not blank."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trace.texts.clear();
    Use(DriverKind::Mmc, {5});
    device.sent.clear();
    for (const auto& [opcode, reply] : c.replies) device.Queue(opcode, reply);
    EXPECT_EQ(SetUpSession(*recorder, 6), c.state);
    EXPECT_EQ(trace.texts, c.messages);
    if (c.state == CdRecorder::kPrepare) {
      std::vector<uint8_t> opcodes;
      for (const SentCommand& command : device.sent) opcodes.push_back(command.cdb[0]);
      EXPECT_EQ(opcodes, (std::vector<uint8_t>{0x00, 0x1B, 0x00, 0x00, 0x01, 0xBB, 0x51}));
      EXPECT_EQ(device.sent[5].cdb[5], 0x26);  // 6 x 177 = 1062 kB/s
    }
  }
  device.sent.clear();
  ReleaseDrive(*recorder);
  ASSERT_EQ(device.sent.size(), 3u);
  EXPECT_EQ(device.sent[0].cdb, (Bytes{0x1E, 0, 0, 0, 0, 0}));
  EXPECT_EQ(device.sent[1].cdb[0], 0x01);
  EXPECT_EQ(device.sent[2].cdb, (Bytes{0x1B, 0, 0, 0, 0x02, 0}));
}

}  // namespace
