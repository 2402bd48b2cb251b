#include "testbed/aspi/AspiConfig.h"

#include <gtest/gtest.h>

namespace testbed {
namespace {

TEST(AspiConfigTest, ReadsEveryKindOfKey) {
  ConfigResult r = ParseAspiConfig(R"(
; two adapters, a recorder on the second
[aspi]
output_dir = C:\temp\run1
aspi_buffer = no
[adapter 0]
targets = 16
[Adapter 1]
max_transfer = 0x8000
[device 1:3]
vendor = ACME
product = BURNER 52X
disc = complete
lead_in_start = 97:26:66
speed = 52
write_types = sao
block_types = 1 8
vendor_commands = yes
gap_lengths = 11484 6750
fail = 0x5D 05 24 00
fail_once = 0x00 06 28 00
write_error = 1200 03 0C 00
stall = 300
stall = 900 2500
)");
  ASSERT_EQ(r.error, "");
  const AspiConfig& c = r.config;
  EXPECT_EQ(c.outputDir, "C:\\temp\\run1");
  EXPECT_FALSE(c.aspiBuffer);
  ASSERT_EQ(c.adapters.size(), 2u);
  EXPECT_EQ(c.adapters[0].targets, 16);
  EXPECT_EQ(c.adapters[1].maxTransfer, 0x8000u);
  ASSERT_EQ(c.devices.size(), 1u);
  const DeviceConfig& d = c.devices[0];
  EXPECT_EQ(d.adapter, 1);
  EXPECT_EQ(d.target, 3);
  EXPECT_EQ(d.product, "BURNER 52X");
  EXPECT_EQ(d.disc, DiscState::Complete);
  EXPECT_EQ(MsfToFrames(d.leadInStart), 438516);
  EXPECT_EQ(d.speed, 52);
  EXPECT_EQ(d.writeTypes, std::set<int>{2});
  EXPECT_EQ(d.blockTypes, (std::set<int>{1, 8}));
  EXPECT_TRUE(d.vendorCommands);
  EXPECT_EQ(d.gapLeadIn, 11484);
  ASSERT_EQ(d.commandFaults.size(), 2u);
  EXPECT_EQ(d.commandFaults[0].opcode, 0x5D);
  EXPECT_EQ(d.commandFaults[0].sense, (SenseCode{5, 0x24, 0}));
  EXPECT_TRUE(d.commandFaults[1].once);
  ASSERT_EQ(d.writeErrors.size(), 1u);
  EXPECT_EQ(d.writeErrors[0].sense, (SenseCode{3, 0x0C, 0}));
  ASSERT_EQ(d.stalls.size(), 2u);
  EXPECT_EQ(d.stalls[0].ms, -1);
  EXPECT_EQ(d.stalls[1].ms, 2500);
}

TEST(AspiConfigTest, NumbersTakeOneSignAndEitherBase) {
  ConfigResult r =
      ParseAspiConfig("[adapter 0]\n[device 0:1]\ntype = 0x1F\nstall = -0x96\nlead_in_start = 100:00:00\n");
  ASSERT_EQ(r.error, "");
  const DeviceConfig& d = r.config.devices.at(0);
  EXPECT_EQ(d.type, 31);
  EXPECT_EQ(d.stalls.at(0).lba, -150);
  EXPECT_EQ(d.leadInStart.minute, 100);  // a faulty disc's lead-in start, reported as configured
}

TEST(AspiConfigTest, AnEmptyFileHasNoAdapters) {
  ConfigResult r = ParseAspiConfig("# nothing\n");
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.config.adapters.empty());
  EXPECT_EQ(DefaultAspiConfig().devices.size(), 1u);
}

TEST(AspiConfigTest, RefusesBadLinesNamingThem) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"[adapter 0]\ncolour = red\n", "line 2: unknown key"},
      {"speed = 4\n", "line 1: key outside a section"},
      {"[adapter 1]\n", "line 1: adapters are numbered"},
      {"[adapter 0]\n[device 0:1]\nlead_in_start = 97:60:00\n", "line 3: expected mm:ss:ff"},
      {"[adapter 0]\n[device 0:1]\nspeed = 53\n", "line 3: out of range"},
      {"[adapter 0]\n[device 0:1]\nfail = 0x5D 05 24\n", "line 3: expected sense key"},
      {"[adapter 0]\n[device 0:1]\nwrite_types = sao packet\n", "line 3: write types"},
      {"[adapter 0]\n[device 0:1]\n[device 0:1]\n", "line 3: device listed twice"},
      {"[adapter 0]\n[device 1:0]\n", "not configured"},
      {"[aspi\n", "line 1: unclosed section header"},
      {"[adapter 0]\n[device 0:1]\nspeed = --5\n", "line 3: not a number"},
      {"[adapter 0]\n[device 0:1]\nwrite_error = --9223372036854775808 03 0C 00\n", "line 3: not a number"},
      {"[adapter 0]\n[device 0:1]\nwrite_error = -9223372036854775809 03 0C 00\n", "line 3: out of range"},
      {"[adapter 0]\n[device 0:1]\nwrite_error = 18446744073709551616 03 0C 00\n", "line 3: out of range"},
      {"[adapter 0]\n[device 0:1]\ntype = -0x-5\n", "line 3: not a number"},
      {"[adapter 0]\n[device 0:1]\ntype = 0x\n", "line 3: not a number"},
      {"[adapter 0]\n[device 0:1]\nfail = 0x5D -5 24 00\n", "line 3: not a byte"},
      {"[adapter 0]\n[device 0:1]\nlead_in_start = 256:00:00\n", "line 3: out of range"},
      {"[adapter 0]\n[device 0:1]\nlast_lead_out = 100:00:00\n", "line 3: out of range"},
      {"[adapter --0]\n", "line 1: not a number"},
  };
  for (const auto& c : cases) {
    ConfigResult r = ParseAspiConfig(c.text);
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << c.text << " gave: " << r.error;
  }
}

}  // namespace
}  // namespace testbed
