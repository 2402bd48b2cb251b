// Data block types 2 and 3: one byte per subchannel symbol, P in bit 7 and Q in bit 6, R-W zero.
// With R-W empty the packed and the raw P-W forms are the same bytes.
#pragma once

#include "recorder/writer/SubchannelEncoder.h"

namespace writer {

class PwSubchannel : public SubchannelEncoder {
 public:
  static constexpr int kSize = 96;

  void Encode(const QFrame& frame) override;
  int GetSize() const override { return kSize; }
  const uint8_t* GetBytes() const override { return bytes; }
  bool ComplementsCrc() const override { return true; }

 private:
  uint8_t bytes[kSize] = {};
};

}  // namespace writer
