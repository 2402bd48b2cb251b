// The recorder classes' commands as the test bed's emulated recorder receives them through ASPI.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "recorder/device/AspiDevice.h"
#include "recorder/device/testing/EmulatedRecorder.h"
#include "recorder/device/testing/FakeScsiDevice.h"
#include "recorder/device/testing/TraceCapture.h"
#include "recorder/writer/MmcRecorder.h"
#include "recorder/writer/RicRecorder.h"
#include "recorder/writer/testing/RecorderOperations.h"

namespace {

using namespace device;
using namespace device::test;
using namespace writer;
using namespace writer::test;

using Strings = std::vector<std::string>;

constexpr char kOneRecorder[] = "[adapter 0]\n[device 0:1]\ntype = 5\nproduct = CDR-EMU\n";

class CdRecorderOnAspiTest : public testing::Test {
 protected:
  // One track of two seconds: a cue sheet of 32 bytes and one 20-byte row of the track table.
  CdRecorderOnAspiTest() { SetTrackSeconds(tracks, {2}); }

  void Bind(const std::string& config) {
    bed.Configure(config);
    ASSERT_EQ(aspi.Init(), 1);
    ASSERT_EQ(aspi.ScanDrives(), 1);
    ASSERT_EQ(aspi.SelectDrive(0), 0);
  }
  // A test write whose first WRITE, at LBA -150, the drive holds as `stall` says.
  void StartStalledWrite(const char* stall) {
    Bind(std::string(kOneRecorder) + stall);
    recorder.SetTestWrite(1);
    ASSERT_EQ(recorder.SetWriteParameters(), 0);
    ASSERT_EQ(recorder.SendCueSheet(), 0);
    int lba = -150;
    const std::vector<uint8_t> silence(13 * 2352, 0);
    ASSERT_EQ(recorder.WriteSectors(lba, silence.data(), 13), 0);
    ASSERT_EQ(aspi.GetSrbStatus(), 0);
  }
  // Waits for the outstanding asynchronous command, as the writer polls between steps.
  int Await() {
    for (int i = 0; i < 10000000 && aspi.GetSrbStatus() == 0; ++i) SwitchToThread();
    return aspi.GetSrbStatus();
  }

  EmulatedRecorder bed;
  TraceCapture trace;
  AspiDevice aspi;
  audio::TrackList tracks;
  MmcRecorder recorder{&aspi, &tracks};
};

const std::vector<uint8_t> kSilence(13 * 2352, 0);

struct ExpectedCommand {
  const char* cdb;
  const char* direction;
  int length;
};

// The command blocks the emulated drive received, in order, with their data phases.
void ExpectCommands(const std::vector<TraceRow>& commands, const std::vector<ExpectedCommand>& expected) {
  ASSERT_EQ(commands.size(), expected.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(expected[i].cdb);
    EXPECT_EQ(commands[i].cdb, expected[i].cdb);
    EXPECT_EQ(commands[i].direction, expected[i].direction);
    EXPECT_EQ(commands[i].length, expected[i].length);
  }
}

TEST_F(CdRecorderOnAspiTest, EachOperationReachesTheDriveAsItsCommandBlock) {
  Bind(kOneRecorder);
  recorder.SetTestWrite(1);
  int lba = -150;
  EXPECT_EQ(recorder.TestUnitReady(), 0);
  EXPECT_EQ(recorder.LoadUnload(1), 0);
  EXPECT_EQ(recorder.Rezero(), 0);
  EXPECT_EQ(recorder.SetSpeed(0, 8), 0);
  EXPECT_EQ(recorder.ReadDiscInfo(), 0);
  EXPECT_EQ(recorder.LeadInLength(), 11484);
  EXPECT_EQ(recorder.PreventRemoval(1), 0);
  EXPECT_EQ(recorder.CheckTrackInfo(), 0);
  EXPECT_EQ(recorder.SetWriteParameters(), 0);
  EXPECT_EQ(recorder.SetBlockSize(2352), 0);
  EXPECT_EQ(recorder.SendCueSheet(), 0);
  EXPECT_EQ(recorder.PerformOpc(), 0);
  EXPECT_EQ(recorder.WriteSectors(lba, kSilence.data(), 13), 0);
  EXPECT_EQ(Await(), 1);
  EXPECT_EQ(recorder.SyncCache(), 0);
  Await();
  EXPECT_EQ(recorder.PreventRemoval(0), 0);
  EXPECT_EQ(recorder.LoadUnload(0), 0);
  EXPECT_TRUE(trace.texts.empty());

  ExpectCommands(bed.Commands(), {
      {"120000002c00", "in", 44},  // INQUIRY of SelectDrive
      {"000000000000", "-", 0},
      {"1b0000000300", "-", 0},
      {"010000000000", "-", 0},
      {"bb00ffff0588000000000000", "-", 0},
      {"51000000000000002a00", "in", 42},
      {"1e0000000100", "-", 0},
      {"5201000000ff00001c00", "in", 28},
      {"5a00050000000000d000", "in", 208},
      {"55100000000000004000", "out", 64},
      {"150000000c00", "out", 12},
      {"5d000000000000002000", "out", 32},
      {"54010000000000000000", "-", 0},
      {"2a00ffffff6a00000d00", "out", 13 * 2352},
      {"35000000000000000000", "-", 0},
      {"1e0000000000", "-", 0},
      {"1b0000000200", "-", 0},
  });
}

TEST_F(CdRecorderOnAspiTest, NoCommandStartsWhileAWriteRuns) {
  StartStalledWrite("stall = -150 1500\n");
  EXPECT_NE(recorder.TestUnitReady(), 0);
  EXPECT_EQ(aspi.GetSrbStatus(), 0);     // the running request block was left alone
  EXPECT_NE(Await(), 1);                 // the stalled write ends in error
  EXPECT_EQ(bed.Commands().size(), 5u);  // INQUIRY, MODE SENSE, MODE SELECT, cue sheet, WRITE
}

TEST_F(CdRecorderOnAspiTest, ShutdownEndsTheWriteStillRunningBeforeReleasingAspi) {
  StartStalledWrite("stall = -150\n");
  aspi.Shutdown();
  EXPECT_EQ(aspi.GetSrbStatus(), 2);  // SS_ABORTED: the request ended before the library went
}

TEST_F(CdRecorderOnAspiTest, RicVendorCommandsReachTheDriveAndItsWritesCarryNoAddress) {
  Bind(
      "[adapter 0]\n[device 0:1]\ntype = 5\nproduct = CDR-EMURIC\nvendor_commands = yes\n"
      "gap_lengths = 11000 7000\n");
  RicRecorder ric(&aspi, &tracks);
  ric.SetTestWrite(1);
  EXPECT_EQ(ric.ReadDiscInfo(), 0);
  EXPECT_EQ(ric.ReadGapLengths(), 0);
  EXPECT_EQ(ric.LeadInLength(), 11000);
  EXPECT_EQ(ric.LeadOutLength(), 7000);
  EXPECT_EQ(ric.SetWriteParameters(), 0);
  EXPECT_EQ(ric.SendTrackTable(), 0);
  int lba = -150;
  EXPECT_EQ(ric.WriteSectors(lba, kSilence.data(), 13), 0);
  EXPECT_EQ(Await(), 1);
  EXPECT_EQ(lba, -137);
  EXPECT_TRUE(trace.texts.empty());

  ExpectCommands(bed.Commands(), {
      {"120000002c00", "in", 44},
      {"51000000000000002a00", "in", 42},
      {"ee000000000000000400", "in", 4},
      {"5a00050000000000d000", "in", 208},
      {"55100000000000004000", "out", 64},
      {"ed000000000000001400", "out", 20},
      {"2a000000000000000d00", "out", 13 * 2352},
  });
}

TEST_F(CdRecorderOnAspiTest, RicVendorCommandsRefusedByAnMmcDrive) {
  Bind(kOneRecorder);
  RicRecorder ric(&aspi, &tracks);
  EXPECT_NE(ric.ReadGapLengths(), 0);
  EXPECT_TRUE(trace.texts.empty());
  EXPECT_NE(ric.SendTrackTable(), 0);
  EXPECT_EQ(trace.texts, Strings{"Cannot write CUE SHEET."});
}

struct FailureCase {
  const char* fault;
  std::function<int(MmcRecorder&)> run;
  Strings messages;
};

// Each operation of the shared table, refused by the drive, shows what it shows against the
// scripted drive. Asynchronous commands report through the request status instead.
TEST_F(CdRecorderOnAspiTest, EachRefusedOperationShowsItsMessageOnce) {
  for (const OperationCase& c : RecorderOperations()) {
    if (c.async) continue;
    SCOPED_TRACE(c.name);
    char fault[32];
    std::snprintf(fault, sizeof fault, "fail = 0x%02X 05 24 00\n", c.cdb[0]);
    Bind(std::string(kOneRecorder) + fault);
    RicRecorder ric(&aspi, &tracks);
    trace.texts.clear();
    EXPECT_NE(c.run(recorder, ric), 0);
    EXPECT_EQ(trace.texts, c.failedMessage ? Strings{c.failedMessage} : Strings{});
    aspi.Shutdown();
  }
}

TEST_F(CdRecorderOnAspiTest, DiscStatesAndPagesTheDriveReportsAreRefusedWithTheirMessages) {
  const FailureCase cases[] = {
      {"disc = complete", [](auto& r) { return r.ReadDiscInfo(); }, {}},
      {"disc = appendable", [](auto& r) { return r.ReadDiscInfo(); }, {}},
      {"fail = 0x5A 05 24 00",
       [](auto& r) { return r.SetWriteParameters(); },
       {"Cannot retrieve write parameters mode page."}},
      {"page05_length = 0x38",
       [](auto& r) { return r.SetWriteParameters(); },
       {"Requested mode page exceeds provided buffer size.", "Cannot retrieve write parameters mode page."}},
      {"fail = 0x55 05 26 00",
       [](auto& r) { return r.SetWriteParameters(); },
       {"Cannot set write parameters mode page."}},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.fault);
    std::string config = kOneRecorder;
    config.append(c.fault).append("\n");
    Bind(config);
    trace.texts.clear();
    EXPECT_NE(c.run(recorder), 0);
    EXPECT_EQ(trace.texts, c.messages);
    aspi.Shutdown();
  }
}

}  // namespace
