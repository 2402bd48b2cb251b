// Packs a sector's P and Q subchannel into the bytes that follow its 2352 audio bytes in a raw
// WRITE (MMC-3 raw data block types 1, 2 and 3).
#pragma once

#include <cstdint>

#include "recorder/writer/QFrame.h"

namespace writer {

class SubchannelEncoder {
 public:
  virtual ~SubchannelEncoder() = default;
  virtual void Encode(const QFrame& frame) = 0;
  virtual int GetSize() const = 0;
  virtual const uint8_t* GetBytes() const = 0;
  // Whether the Q frame's CRC goes into this form complemented, as on the disc.
  virtual bool ComplementsCrc() const = 0;
};

}  // namespace writer
