// Data block type 1: the 12 Q bytes, three zero bytes and the P flag in bit 7 of byte 15.
#pragma once

#include "recorder/writer/SubchannelEncoder.h"

namespace writer {

class PqSubchannel : public SubchannelEncoder {
 public:
  static constexpr int kSize = 16;

  void Encode(const QFrame& frame) override;
  int GetSize() const override { return kSize; }
  const uint8_t* GetBytes() const override { return bytes; }
  // Drives take this form's CRC as computed, not complemented (as cdrdao writes it too).
  bool ComplementsCrc() const override { return false; }

 private:
  uint8_t bytes[kSize] = {};
};

}  // namespace writer
