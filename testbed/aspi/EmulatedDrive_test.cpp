#include "testbed/aspi/EmulatedDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "testbed/aspi/SubchannelEncoder.h"
#include "testbed/aspi/TestDiscs.h"

namespace testbed {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("aspidrive-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    drive_.reset();  // closes an image still being written
    fs::remove_all(dir_);
  }

  EmulatedDrive& Drive(DeviceConfig config = {}) {
    drive_.emplace(std::move(config), dir_.string());
    return *drive_;
  }

  // `out` is the host's buffer; a data-in command without one gets a buffer that holds any reply.
  CommandResult Run(std::vector<uint8_t> cdb, const std::vector<uint8_t>& out = {}) {
    std::vector<uint8_t> buffer =
        out.empty() && TransferOf(cdb[0]) == Transfer::In ? std::vector<uint8_t>(0xFFFF) : out;
    return drive_->Execute(cdb.data(), static_cast<int>(cdb.size()), buffer.data(),
                           static_cast<uint32_t>(buffer.size()), now_);
  }
  static std::vector<uint8_t> Cdb10(uint8_t op, int lba = 0, int count = 0) {
    auto u = static_cast<uint32_t>(lba);
    return {op,         0, uint8_t(u >> 24),    uint8_t(u >> 16), uint8_t(u >> 8),
            uint8_t(u), 0, uint8_t(count >> 8), uint8_t(count),   0};
  }

  // MODE SENSE of page 05h, `edit` applied, MODE SELECT back: what the program does.
  CommandResult SetPage05(int writeType, int blockType, bool test, int multiSession = 0) {
    CommandResult sense = Run({0x5A, 0, 0x05, 0, 0, 0, 0, 0, 208, 0});
    EXPECT_FALSE(sense.checkCondition);
    std::vector<uint8_t> page(sense.dataIn.begin() + 8, sense.dataIn.end());
    page[0] &= 0x7F;
    page[2] = static_cast<uint8_t>((page[2] & 0xE0) | (test ? 0x10 : 0) | writeType);
    page[3] = static_cast<uint8_t>(multiSession << 6);
    page[4] = static_cast<uint8_t>(blockType);
    std::vector<uint8_t> list(8, 0);
    list.insert(list.end(), page.begin(), page.end());
    return Run({0x55, 0x10, 0, 0, 0, 0, 0, 0, uint8_t(list.size()), 0}, list);
  }
  CommandResult SendCue(const std::vector<uint8_t>& cue) {
    return Run({0x5D, 0, 0, 0, 0, 0, 0, 0, uint8_t(cue.size()), 0}, cue);
  }
  CommandResult WriteAudio(int lba, int count) {
    std::vector<uint8_t> data(static_cast<size_t>(count) * kAudioSectorBytes);
    for (int i = 0; i < count; ++i)
      FillTestSector(&data[static_cast<size_t>(i) * kAudioSectorBytes], lba + i);
    return Run(Cdb10(0x2A, lba, count), data);
  }
  // Writes LBA from..to-1 in WRITEs of 13 sectors; returns the first failure.
  CommandResult WriteRange(int from, int to) {
    for (int lba = from; lba < to; lba += 13) {
      CommandResult r = WriteAudio(lba, std::min(13, to - lba));
      if (r.checkCondition) return r;
    }
    return {};
  }
  std::string ExpectedPcm(int from, int to) {
    std::string pcm(static_cast<size_t>(to - from) * kAudioSectorBytes, '\0');
    for (int lba = from; lba < to; ++lba)
      FillTestSector(reinterpret_cast<uint8_t*>(&pcm[static_cast<size_t>(lba - from) * kAudioSectorBytes]),
                     lba);
    return pcm;
  }
  int DiscStatus() { return Run({0x51, 0, 0, 0, 0, 0, 0, 0, 42, 0}).dataIn.at(2) & 0x03; }

  fs::path dir_;
  std::optional<EmulatedDrive> drive_;
  int64_t now_ = 0;
};

#define EXPECT_SENSE(result, k, a, q)          \
  do {                                         \
    CommandResult r_ = (result);               \
    EXPECT_TRUE(r_.checkCondition);            \
    EXPECT_EQ(r_.sense, (SenseCode{k, a, q})); \
  } while (0)

TEST_F(DriveTest, SessionAtOnceBurnsTheImageAndClosesTheDisc) {
  Drive();
  ASSERT_FALSE(SetPage05(2, 8, false).checkCondition);
  ASSERT_FALSE(SendCue(AudioCueSheet({4, 5, 4})).checkCondition);
  ASSERT_FALSE(WriteRange(-150, 13 * 75).checkCondition);
  EXPECT_EQ(DiscStatus(), 0);  // blank until the session is closed
  ASSERT_FALSE(Run(Cdb10(0x35)).checkCondition);
  EXPECT_EQ(DiscStatus(), 2);
  EXPECT_EQ(ReadFile(dir_ / "disc.bin"), ExpectedPcm(0, 13 * 75));
  EXPECT_EQ(ReadFile(dir_ / "disc.cue"),
            "FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    PREGAP 00:02:00\n    INDEX 01 00:00:00\n"
            "  TRACK 02 AUDIO\n    INDEX 01 00:04:00\n  TRACK 03 AUDIO\n    INDEX 01 00:09:00\n");
  EXPECT_NE(drive_->ReportText().find("closed: disc complete, 3 tracks"), std::string::npos);
  // A closed disc takes no second session.
  EXPECT_SENSE(SendCue(AudioCueSheet({4})), 0x05, 0x2C, 0x00);
  EXPECT_NE(drive_->ReportText().find("finding: SEND CUE SHEET on a closed disc"), std::string::npos);
}

TEST_F(DriveTest, NextSessionAllowedLeavesTheDiscAppendable) {
  Drive();
  SetPage05(2, 8, false, 3);
  SendCue(AudioCueSheet({4}));
  WriteRange(-150, 300);
  Run(Cdb10(0x35));
  EXPECT_EQ(DiscStatus(), 1);
}

TEST_F(DriveTest, TestWriteBurnsNothing) {
  Drive();
  SetPage05(2, 8, true);
  SendCue(AudioCueSheet({4}));
  ASSERT_FALSE(WriteRange(-150, 300).checkCondition);
  Run(Cdb10(0x35));
  EXPECT_EQ(DiscStatus(), 0);
  EXPECT_FALSE(fs::exists(dir_ / "disc.bin"));
  EXPECT_TRUE(fs::is_empty(dir_));
  EXPECT_NE(drive_->ReportText().find("test write, nothing burnt"), std::string::npos);
}

TEST_F(DriveTest, RefusesWritesAStrictDriveRefuses) {
  const struct {
    const char* name;
    int from, to;  // a good prefix written first
    int lba, count;
    SenseCode sense;
    const char* finding;
  } cases[] = {
      {"gap", -150, 0, 1, 13, {5, 0x21, 2}, "WRITE at LBA 1 where LBA 0 was due"},
      {"rewrite", -150, 26, 13, 13, {5, 0x21, 2}, "where LBA 26 was due"},
      {"not from the pre-gap", 0, 0, 0, 13, {5, 0x21, 2}, "where LBA -150 was due"},
      {"beyond the lead-out", -150, 290, 290, 13, {5, 0x21, 0}, "beyond the end of the session at 300"},
  };
  for (const auto& c : cases) {
    Drive();
    SetPage05(2, 8, false);
    SendCue(AudioCueSheet({4}));
    if (c.to > c.from) {
      ASSERT_FALSE(WriteRange(c.from, c.to).checkCondition) << c.name;
    }
    CommandResult r = WriteAudio(c.lba, c.count);
    EXPECT_TRUE(r.checkCondition) << c.name;
    EXPECT_EQ(r.sense, c.sense) << c.name;
    EXPECT_NE(drive_->ReportText().find(c.finding), std::string::npos) << c.name << "\n"
                                                                       << drive_->ReportText();
  }
}

TEST_F(DriveTest, LayoutCommandsOutOfSequence) {
  Drive();
  EXPECT_SENSE(WriteAudio(-150, 13), 0x05, 0x2C, 0x00);  // no cue sheet yet
  SetPage05(3, 1, false);
  EXPECT_SENSE(SendCue(AudioCueSheet({4})), 0x05, 0x2C, 0x00);  // cue sheet in raw mode
  SetPage05(2, 8, false);
  EXPECT_SENSE(SendCue({0x01, 0, 0, 0x01, 0, 0, 0, 0}), 0x05, 0x26, 0x00);
  EXPECT_NE(drive_->ReportText().find("finding: cue sheet refused"), std::string::npos);
}

TEST_F(DriveTest, WriteParametersStandOnceTheLayoutIsSent) {
  Drive();
  SetPage05(2, 8, false);
  SendCue(AudioCueSheet({4}));
  EXPECT_SENSE(SetPage05(2, 8, true), 0x05, 0x2C, 0x00);  // a test write announced too late
  EXPECT_SENSE(SetPage05(3, 1, false), 0x05, 0x2C, 0x00);
  EXPECT_FALSE(SetPage05(2, 8, false).checkCondition);  // the same parameters again are harmless
  ASSERT_FALSE(WriteRange(-150, 300).checkCondition);
  ASSERT_FALSE(Run(Cdb10(0x35)).checkCondition);
  EXPECT_EQ(DiscStatus(), 2);  // burnt for real, as the layout was sent
}

TEST_F(DriveTest, ClosingBeforeTheAnnouncedProgramAreaIsAnError) {
  Drive();
  SetPage05(2, 8, false);
  SendCue(AudioCueSheet({4, 4}));
  WriteRange(-150, 200);
  EXPECT_SENSE(Run(Cdb10(0x35)), 0x05, 0x2C, 0x00);
  EXPECT_EQ(DiscStatus(), 2);  // closed as it stands, with what was burnt
  EXPECT_NE(drive_->ReportText().find("finding: session closed at LBA 200, before the lead-out at 600"),
            std::string::npos);
  EXPECT_EQ(ReadFile(dir_ / "disc.bin").size(), 200u * kAudioSectorBytes);
  EXPECT_EQ(ReadFile(dir_ / "disc.cue").find("TRACK 02"), std::string::npos);

  // A test write is held to the same rule, and still burns nothing.
  Drive();
  SetPage05(2, 8, true);
  SendCue(AudioCueSheet({4}));
  WriteRange(-150, 13);
  EXPECT_SENSE(Run(Cdb10(0x35)), 0x05, 0x2C, 0x00);
  EXPECT_EQ(DiscStatus(), 0);

  // The vendor driver: the program area of the track table.
  DeviceConfig vendor;
  vendor.vendorCommands = true;
  vendor.gapLeadIn = 300;
  Drive(vendor);
  std::vector<uint8_t> table = AudioTrackTable({4});
  Run({0xED, 0, 0, 0, 0, 0, 0, 0, uint8_t(table.size()), 0}, table);
  ASSERT_FALSE(Run(Cdb10(0x2A, 0, 450 + 100), std::vector<uint8_t>(550u * kAudioSectorBytes)).checkCondition);
  EXPECT_SENSE(Run(Cdb10(0x35)), 0x05, 0x2C, 0x00);
  EXPECT_NE(drive_->ReportText().find("before the track table's last track was written"), std::string::npos);
}

TEST_F(DriveTest, EjectingAnOpenSessionLeavesAnUnreadableDisc) {
  Drive();
  SetPage05(2, 8, false);
  SendCue(AudioCueSheet({4}));
  WriteRange(-150, 100);
  EXPECT_FALSE(Run({0x1B, 0, 0, 0, 0x02, 0}).checkCondition);  // removal was not prevented
  EXPECT_NE(drive_->ReportText().find(
                "finding: disc ejected with the session open; what was written is unreadable"),
            std::string::npos);
  Run({0x1B, 0, 0, 0, 0x03, 0});
  EXPECT_EQ(DiscStatus(), 1);       // no longer blank
  EXPECT_TRUE(fs::is_empty(dir_));  // no image of a session that was never closed
  EXPECT_SENSE(SendCue(AudioCueSheet({4})), 0x05, 0x2C, 0x00);
}

TEST_F(DriveTest, ALayoutWithNothingWrittenLeavesTheDiscBlank) {
  Drive();
  SetPage05(2, 8, false);
  SendCue(AudioCueSheet({4}));
  EXPECT_FALSE(Run(Cdb10(0x35)).checkCondition);
  EXPECT_EQ(DiscStatus(), 0);
  EXPECT_NE(drive_->ReportText().find("session: closed with nothing written, the disc stays blank"),
            std::string::npos);
  // ... and open for the next attempt.
  EXPECT_FALSE(SendCue(AudioCueSheet({4})).checkCondition);
}

TEST_F(DriveTest, ClosingInTheLeadOutIsOnlyNoted) {
  DeviceConfig vendor;
  vendor.vendorCommands = true;
  vendor.gapLeadIn = 300;
  Drive(vendor);
  std::vector<uint8_t> table = AudioTrackTable({4});
  Run({0xED, 0, 0, 0, 0, 0, 0, 0, uint8_t(table.size()), 0}, table);
  ASSERT_FALSE(
      Run(Cdb10(0x2A, 0, 450 + 300 + 10), std::vector<uint8_t>(760u * kAudioSectorBytes)).checkCondition);
  EXPECT_FALSE(Run(Cdb10(0x35)).checkCondition);
  EXPECT_NE(drive_->ReportText().find("finding: lead-out of 10 sectors (6750 announced)"), std::string::npos);
  EXPECT_EQ(DiscStatus(), 2);
}

TEST_F(DriveTest, ReservedFieldsAndContradictoryLayoutsAreRefused) {
  const struct {
    const char* name;
    std::vector<uint8_t> cdb;
    std::vector<uint8_t> list;
    SenseCode sense;
    const char* finding;
  } cases[] = {
      {"SEND CUE SHEET reserved byte",
       {0x5D, 0, 0x01, 0, 0, 0, 0, 0, 32, 0},
       AudioCueSheet({4}),
       {5, 0x24, 0},
       "SEND CUE SHEET with reserved CDB bytes set"},
      {"WRITE(10) byte 6",
       {0x2A, 0, 0xFF, 0xFF, 0xFF, 0x6A, 0x01, 0, 1, 0},
       std::vector<uint8_t>(2352),
       {5, 0x24, 0},
       "WRITE(10) with reserved bits set"},
      {"WRITE(10) relative address",
       {0x2A, 0x01, 0xFF, 0xFF, 0xFF, 0x6A, 0, 0, 1, 0},
       std::vector<uint8_t>(2352),
       {5, 0x24, 0},
       "WRITE(10) with reserved bits set"},
      {"first track 2",
       {0x5D, 0, 0, 0, 0, 0, 0, 0, 40, 0},
       {0x01, 0, 0, 0x01, 0,    0, 0, 0, 0x01, 2, 0, 0, 0,    0,    0, 0,    0x01, 2, 1,  0,
        0,    0, 2, 0,    0x01, 3, 1, 0, 0,    0, 6, 0, 0x01, 0xAA, 1, 0x01, 0,    0, 10, 0},
       {5, 0x26, 0},
       "must be track 1, not 2"},
      {"audio track flagged as data",
       {0x5D, 0, 0, 0, 0, 0, 0, 0, 32, 0},
       {0x01, 0, 0, 0x01, 0, 0, 0, 0, 0x41, 1,    0, 0,    0, 0, 0, 0,
        0x41, 1, 1, 0,    0, 0, 2, 0, 0x01, 0xAA, 1, 0x01, 0, 0, 6, 0},
       {5, 0x26, 0},
       "contradicts data form"},
      {"MODE SELECT(10) mode data length",
       {0x55, 0x10, 0, 0, 0, 0, 0, 0, 16, 0},
       {0, 14, 0, 0, 0, 0, 0, 0, 0x05, 0x06, 0x02, 0, 0x08, 0, 0, 0},
       {5, 0x26, 0},
       "MODE SELECT(10) header with reserved bytes set"},
      {"MODE SELECT(10) medium type",
       {0x55, 0x10, 0, 0, 0, 0, 0, 0, 16, 0},
       {0, 0, 0x01, 0, 0, 0, 0, 0, 0x05, 0x06, 0x02, 0, 0x08, 0, 0, 0},
       {5, 0x26, 0},
       "MODE SELECT(10) header with reserved bytes set"},
      {"MODE SELECT(6) device-specific byte",
       {0x15, 0x10, 0, 0, 12, 0},
       {0, 0, 0x80, 8, 0, 0, 0, 0, 0, 0, 0x09, 0x30},
       {5, 0x26, 0},
       "MODE SELECT(6) header with reserved bytes set"},
      {"MODE SELECT(6) density code",
       {0x15, 0x10, 0, 0, 12, 0},
       {0, 0, 0, 8, 0x01, 0, 0, 0, 0, 0, 0x09, 0x30},
       {5, 0x26, 0},
       "block descriptor with more than a block length"},
  };
  for (const auto& c : cases) {
    Drive();
    SetPage05(2, 8, false);
    CommandResult r = Run(c.cdb, c.list);
    EXPECT_TRUE(r.checkCondition) << c.name;
    EXPECT_EQ(r.sense, c.sense) << c.name;
    EXPECT_NE(drive_->ReportText().find(c.finding), std::string::npos) << c.name << "\n"
                                                                       << drive_->ReportText();
  }
  // The same blocks without the fault are taken.
  Drive();
  EXPECT_FALSE(Run({0x15, 0x10, 0, 0, 12, 0}, {0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0x09, 0x30}).checkCondition);
  SetPage05(2, 8, false);
  EXPECT_FALSE(Run({0x5D, 0, 0, 0, 0, 0, 0, 0, 32, 0}, AudioCueSheet({4})).checkCondition);
}

TEST_F(DriveTest, AReplyLongerThanTheHostBufferIsAnOverrun) {
  Drive();
  std::vector<uint8_t> host(20);
  CommandResult cut = Run({0x12, 0, 0, 0, 44, 0}, host);
  EXPECT_TRUE(cut.shortData);
  EXPECT_FALSE(cut.checkCondition);
  EXPECT_EQ(cut.dataIn.size(), 44u);  // what the drive sent; the adapter delivers what fits
  host.resize(44);
  EXPECT_FALSE(Run({0x12, 0, 0, 0, 44, 0}, host).shortData);
  // A reply shorter than the allocation length is no overrun.
  CommandResult info = Run({0x51, 0, 0, 0, 0, 0, 0, 0, 42, 0}, std::vector<uint8_t>(42));
  EXPECT_FALSE(info.shortData);
  EXPECT_EQ(info.dataIn.size(), 34u);
}

TEST_F(DriveTest, LeadInStartOutsideTheLeadInGivesNoLeadIn) {
  for (Msf start : {Msf{100, 0, 0}, Msf{255, 59, 74}, Msf{0, 0, 0}}) {
    DeviceConfig config;
    config.vendorCommands = true;
    config.leadInStart = start;
    Drive(config);
    EXPECT_EQ(Run({0x51, 0, 0, 0, 0, 0, 0, 0, 42, 0}).dataIn.at(17), start.minute);  // reported as set
    EXPECT_EQ(Run({0xEE, 0, 0, 0, 0, 0, 0, 0, 4, 0}).dataIn, (std::vector<uint8_t>{0, 0, 0x1A, 0x5E}))
        << start.minute;
  }
  DeviceConfig config;
  config.vendorCommands = true;
  config.leadInStart = {99, 59, 0};  // the shortest lead-in a disc can have: 75 sectors
  Drive(config);
  EXPECT_EQ(Run({0xEE, 0, 0, 0, 0, 0, 0, 0, 4, 0}).dataIn, (std::vector<uint8_t>{0, 75, 0x1A, 0x5E}));
}

class RawDriveTest : public DriveTest, public ::testing::WithParamInterface<int> {};

TEST_P(RawDriveTest, RawSessionFollowsTheQChannel) {
  int blockType = GetParam();
  Drive();
  ASSERT_FALSE(SetPage05(3, blockType, false).checkCondition);
  DiscLayout layout = AudioLayout({4, 5});
  SubchannelEncoder encoder(layout, Msf{97, 26, 66});
  int subBytes = blockType == 1 ? 16 : 96;
  auto writeRaw = [&](int lba, int count, bool spoil) {
    std::vector<uint8_t> data;
    for (int i = 0; i < count; ++i) {
      std::vector<uint8_t> sector(kAudioSectorBytes);
      FillTestSector(sector.data(), lba + i);
      SubchannelFrame f = encoder.Frame(lba + i);
      if (spoil && i == count - 1) f.q[11] ^= 0x40;
      std::vector<uint8_t> sub =
          blockType == 1 ? SubchannelEncoder::Pq16(f, false) : SubchannelEncoder::Pw96(f);
      data.insert(data.end(), sector.begin(), sector.end());
      data.insert(data.end(), sub.begin(), sub.end());
    }
    EXPECT_EQ(data.size(), static_cast<size_t>(count) * (kAudioSectorBytes + subBytes));
    return Run(Cdb10(0x2A, lba, count), data);
  };
  int lba = encoder.FirstLba();
  EXPECT_EQ(lba, -11634);
  for (; lba + 27 <= 100; lba += 27) ASSERT_FALSE(writeRaw(lba, 27, false).checkCondition) << lba;
  // A bad CRC refuses the whole WRITE and changes nothing: the same WRITE, unspoilt, goes on.
  EXPECT_SENSE(writeRaw(lba, 27, true), 0x05, 0x26, 0x00);
  EXPECT_NE(drive_->ReportText().find("subchannel refused: LBA " + std::to_string(lba + 26) + ": Q CRC"),
            std::string::npos);
  for (; lba < encoder.EndLba(); lba += 27)
    ASSERT_FALSE(writeRaw(lba, std::min(27, encoder.EndLba() - lba), false).checkCondition) << lba;
  ASSERT_FALSE(Run(Cdb10(0x35)).checkCondition);
  EXPECT_EQ(DiscStatus(), 2);
  EXPECT_EQ(ReadFile(dir_ / "disc.bin"), ExpectedPcm(0, 9 * 75));
  std::string sub = ReadFile(dir_ / "disc.sub");
  ASSERT_EQ(sub.size(), 9u * 75 * 96);
  EXPECT_EQ(static_cast<uint8_t>(sub[12 + 1]), 0x01);  // Q of LBA 0: track 01
  EXPECT_EQ(static_cast<uint8_t>(sub[4 * 75 * 96 + 12 + 1]), 0x02);
  EXPECT_NE(ReadFile(dir_ / "disc.cue").find("TRACK 02 AUDIO\n    INDEX 01 00:04:00"), std::string::npos);
  EXPECT_EQ(drive_->ReportText().find("finding: table"), std::string::npos) << drive_->ReportText();
}

INSTANTIATE_TEST_SUITE_P(BlockTypes, RawDriveTest, ::testing::Values(1, 2, 3));

TEST_F(DriveTest, RefusedWriteTypesAndBlockTypes) {
  DeviceConfig config;
  config.writeTypes = {2};
  config.blockTypes = {3, 8};
  Drive(config);
  EXPECT_SENSE(SetPage05(3, 3, false), 0x05, 0x26, 0x00);  // no raw writing at all
  config.writeTypes = {2, 3};
  Drive(config);
  EXPECT_SENSE(SetPage05(3, 1, false), 0x05, 0x26, 0x00);  // P-Q form not offered
  EXPECT_SENSE(SetPage05(3, 8, false), 0x05, 0x26, 0x00);  // not a raw block type
  EXPECT_FALSE(SetPage05(3, 3, false).checkCondition);
}

TEST_F(DriveTest, ModePageIsReportedAndCheckedAsSent) {
  DeviceConfig config;
  config.page05Length = 0x38;
  Drive(config);
  CommandResult sense = Run({0x5A, 0, 0x05, 0, 0, 0, 0, 0, 208, 0});
  ASSERT_EQ(sense.dataIn.size(), 8u + 2 + 0x38);
  EXPECT_EQ(sense.dataIn[1], 6 + 2 + 0x38);  // mode data length
  EXPECT_EQ(sense.dataIn[8], 0x85);          // page 05h, PS
  std::vector<uint8_t> list(sense.dataIn);
  list[0] = list[1] = 0;
  auto select = [&] { return Run({0x55, 0x10, 0, 0, 0, 0, 0, 0, uint8_t(list.size()), 0}, list); };
  EXPECT_SENSE(select(), 0x05, 0x26, 0x00);  // PS is reserved in MODE SELECT
  list[8] = 0x05;
  EXPECT_FALSE(select().checkCondition);
  list[9] = 0x36;
  list.resize(list.size() - 2);
  EXPECT_SENSE(select(), 0x05, 0x26, 0x00);  // page length other than the drive's
}

TEST_F(DriveTest, VendorDriverWritesSequentially) {
  DeviceConfig config;
  config.vendorCommands = true;
  config.gapLeadIn = 300;
  Drive(config);
  CommandResult gaps = Run({0xEE, 0, 0, 0, 0, 0, 0, 0, 4, 0});
  ASSERT_EQ(gaps.dataIn, (std::vector<uint8_t>{0x01, 0x2C, 0x1A, 0x5E}));  // 300, 6750
  std::vector<uint8_t> table = AudioTrackTable({4, 4});
  ASSERT_FALSE(Run({0xED, 0, 0, 0, 0, 0, 0, 0, uint8_t(table.size()), 0}, table).checkCondition);
  int total = 450 + 600 + 6750;
  for (int pos = 0; pos < total; pos += 50) {
    std::vector<uint8_t> data(50u * kAudioSectorBytes);
    for (int i = 0; i < 50; ++i)
      FillTestSector(&data[static_cast<size_t>(i) * kAudioSectorBytes], pos + i - 450);
    ASSERT_FALSE(Run(Cdb10(0x2A, 0, 50), data).checkCondition) << pos;  // address left 0
  }
  EXPECT_SENSE(WriteAudio(0, 1), 0x05, 0x21, 0x00);
  Run(Cdb10(0x35));
  EXPECT_EQ(ReadFile(dir_ / "disc.bin"), ExpectedPcm(0, 600));
  EXPECT_NE(ReadFile(dir_ / "disc.cue").find("TRACK 02 AUDIO\n    INDEX 01 00:04:00"), std::string::npos);
  // Without the vendor commands the same blocks are unknown opcodes.
  Drive();
  EXPECT_SENSE(Run({0xEE, 0, 0, 0, 0, 0, 0, 0, 4, 0}), 0x05, 0x20, 0x00);
}

TEST_F(DriveTest, VendorTrackTableMustBeContiguous) {
  DeviceConfig config;
  config.vendorCommands = true;
  Drive(config);
  std::vector<uint8_t> table = AudioTrackTable({4, 4});
  table[20 + 15] += 1;  // track 2 starts one frame late
  EXPECT_SENSE(Run({0xED, 0, 0, 0, 0, 0, 0, 0, uint8_t(table.size()), 0}, table), 0x05, 0x26, 0x00);
}

TEST_F(DriveTest, ConfiguredFaultsAnswerAsADriveWould) {
  DeviceConfig config;
  config.commandFaults.push_back({0x5D, {5, 0x24, 0}, false});
  config.commandFaults.push_back({0x00, {2, 0x04, 1}, true});
  config.writeErrors.push_back({20, {3, 0x0C, 0}});
  config.stalls.push_back({100, 2500});
  Drive(config);
  EXPECT_SENSE(Run({0, 0, 0, 0, 0, 0}), 0x02, 0x04, 0x01);
  EXPECT_FALSE(Run({0, 0, 0, 0, 0, 0}).checkCondition);  // once only
  SetPage05(2, 8, false);
  EXPECT_SENSE(SendCue(AudioCueSheet({4})), 0x05, 0x24, 0x00);
  EXPECT_SENSE(SendCue(AudioCueSheet({4})), 0x05, 0x24, 0x00);  // every time

  config.commandFaults.clear();
  Drive(config);
  SetPage05(2, 8, false);
  SendCue(AudioCueSheet({4}));
  ASSERT_FALSE(WriteRange(-150, 13).checkCondition);
  EXPECT_SENSE(WriteAudio(13, 13), 0x03, 0x0C, 0x00);
  EXPECT_FALSE(WriteAudio(13, 7).checkCondition);  // the error did not move the address

  config.writeErrors.clear();
  Drive(config);
  SetPage05(2, 8, false);
  SendCue(AudioCueSheet({4}));
  ASSERT_FALSE(WriteRange(-150, 91).checkCondition);
  CommandResult stalled = WriteAudio(91, 13);
  EXPECT_TRUE(stalled.stalled);
  EXPECT_EQ(stalled.stallMs, 2500);
}

TEST_F(DriveTest, TrayAndMedium) {
  DeviceConfig config;
  config.unitAttention = true;
  Drive(config);
  EXPECT_FALSE(Run({0, 0, 0, 0, 0, 0}).checkCondition);
  Run({0x1E, 0, 0, 0, 1, 0});
  EXPECT_SENSE(Run({0x1B, 0, 0, 0, 0x02, 0}), 0x05, 0x53, 0x02);  // removal prevented
  Run({0x1E, 0, 0, 0, 0, 0});
  EXPECT_FALSE(Run({0x1B, 0, 0, 0, 0x02, 0}).checkCondition);
  EXPECT_SENSE(Run({0, 0, 0, 0, 0, 0}), 0x02, 0x3A, 0x02);  // tray open
  EXPECT_FALSE(Run({0x1B, 0, 0, 0, 0x03, 0}).checkCondition);
  EXPECT_SENSE(Run({0, 0, 0, 0, 0, 0}), 0x06, 0x28, 0x00);  // medium changed, once
  EXPECT_FALSE(Run({0, 0, 0, 0, 0, 0}).checkCondition);

  config.disc = DiscState::None;
  Drive(config);
  EXPECT_SENSE(Run({0, 0, 0, 0, 0, 0}), 0x02, 0x3A, 0x00);
  EXPECT_SENSE(Run({0x51, 0, 0, 0, 0, 0, 0, 0, 42, 0}), 0x02, 0x3A, 0x00);
}

TEST_F(DriveTest, IdentityAndDiscInformation) {
  DeviceConfig config;
  config.product = "BURN";
  config.revision = "";
  config.leadInStart = {97, 26, 66};
  Drive(config);
  CommandResult inquiry = Run({0x12, 0, 0, 0, 44, 0});
  ASSERT_EQ(inquiry.dataIn.size(), 44u);
  EXPECT_EQ(inquiry.dataIn[0], 0x05);
  EXPECT_EQ(std::string(inquiry.dataIn.begin() + 8, inquiry.dataIn.begin() + 44),
            "TESTBED BURN                EMUL    ");
  CommandResult info = Run({0x51, 0, 0, 0, 0, 0, 0, 0, 42, 0});
  ASSERT_EQ(info.dataIn.size(), 34u);
  EXPECT_EQ(info.dataIn[2], 0x00);
  EXPECT_EQ(std::vector<uint8_t>(info.dataIn.begin() + 17, info.dataIn.begin() + 20),
            (std::vector<uint8_t>{97, 26, 66}));
  config.disc = DiscState::Complete;
  Drive(config);
  EXPECT_EQ(DiscStatus(), 2);
  EXPECT_SENSE(Run({0x52, 1, 0, 0, 0, 0xFF, 0, 0, 28, 0}), 0x05, 0x24, 0x00);
  EXPECT_SENSE(Run({0xA8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0x05, 0x20, 0x00);
}

TEST_F(DriveTest, WritesWaitForTheBufferAndUnderrunsAreRecorded) {
  DeviceConfig config;
  config.speed = 8;             // 600 sectors a second
  config.driveBufferKb = 1470;  // 640 sectors
  config.underrunFails = true;
  Drive(config);
  Run({0xBB, 0, 0xFF, 0xFF, 0x02, 0xC4, 0, 0, 0, 0, 0, 0});  // SET CD SPEED 4x (708 kB/s)
  SetPage05(2, 8, false);
  SendCue(AudioCueSheet({60}));
  now_ = 1000000;
  CommandResult first = WriteAudio(-150, 300);
  EXPECT_EQ(first.completeAt, now_);
  CommandResult second = WriteAudio(150, 600);  // 900 queued, 640 fit: wait for 260 at 300/s
  EXPECT_NEAR(static_cast<double>(second.completeAt - now_), 260.0 / 300 * 1e6, 10);
  now_ += 10000000;  // the host comes back after the buffer is long empty
  EXPECT_SENSE(WriteAudio(750, 13), 0x03, 0x0C, 0x09);
  EXPECT_SENSE(WriteAudio(750, 13), 0x03, 0x0C, 0x09);  // the session is lost
  Run(Cdb10(0x35));
  EXPECT_EQ(ReadFile(dir_ / "disc.bin"), ExpectedPcm(0, 750));  // the refused WRITEs burnt nothing
  EXPECT_NE(drive_->ReportText().find("underrun: the buffer ran dry 7000 ms before the WRITE at 750"),
            std::string::npos)
      << drive_->ReportText();
}

}  // namespace
}  // namespace testbed
