#include "testbed/aspi/Subchannel.h"

#include <gtest/gtest.h>

#include "testbed/aspi/SubchannelEncoder.h"
#include "testbed/aspi/TestDiscs.h"

namespace testbed {
namespace {

SubchannelFrame TrackOneStart() {
  SubchannelEncoder encoder(AudioLayout({10}), Msf{97, 26, 66});
  return encoder.Frame(0);
}

TEST(SubchannelTest, CrcOfAKnownFrame) {
  // CRC-16/XMODEM's check value: "123456789" gives 0x31C3; a leading zero byte changes
  // nothing for a CRC that starts at 0.
  uint8_t shifted[10] = {0, '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(QCrc(shifted), 0x31C3);
}

TEST(SubchannelTest, SixteenByteFormKeepsQAndP) {
  SubchannelFrame f = TrackOneStart();
  std::vector<uint8_t> bytes = SubchannelEncoder::Pq16(f, false);
  SubchannelFrame back = DecodePq16(bytes.data());
  EXPECT_EQ(back.q, f.q);
  EXPECT_TRUE(back.p);
  EXPECT_TRUE(QCrcOk(back, false));
  EXPECT_FALSE(QCrcOk(back, true));
}

TEST(SubchannelTest, NinetySixByteFormSpreadsQOverBitSix) {
  SubchannelFrame f = TrackOneStart();
  f.q[0] = 0x41;
  uint16_t crc = QCrc(f.q.data());
  f.q[10] = static_cast<uint8_t>(crc >> 8);
  f.q[11] = static_cast<uint8_t>(crc);
  std::vector<uint8_t> bytes = SubchannelEncoder::Pw96(f);
  for (int i = 0; i < 8; ++i) EXPECT_EQ((bytes[i] & 0x40) != 0, i == 1 || i == 7) << i;
  for (uint8_t b : bytes) EXPECT_EQ(b & 0xBF, 0x80);  // P everywhere, R-W never
  SubchannelFrame back = DecodePw96(bytes.data());
  EXPECT_TRUE(back.p);
  EXPECT_TRUE(QCrcOk(back, true));  // complemented on the disc
  EXPECT_EQ(back.q[0], 0x41);
}

TEST(SubchannelTest, ChannelWiseLayoutForSubFiles) {
  SubchannelFrame f = TrackOneStart();
  auto sub = ChannelWise(f);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(sub[i], 0xFF);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(sub[12 + i], f.q[i]);
  EXPECT_EQ(sub[22], static_cast<uint8_t>(~f.q[10]));
  EXPECT_EQ(sub[23], static_cast<uint8_t>(~f.q[11]));
  for (int i = 24; i < 96; ++i) EXPECT_EQ(sub[i], 0);
}

}  // namespace
}  // namespace testbed
