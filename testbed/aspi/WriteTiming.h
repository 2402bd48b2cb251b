#pragma once

#include <cstdint>

// The drive buffer: WRITEs fill it, the laser drains it at the write speed. Times are in
// microseconds on the caller's clock.
namespace testbed {

class WriteTiming {
 public:
  WriteTiming(int speed, int bufferSectors) : speed_(speed), bufferSectors_(bufferSectors) {}

  // 0 = unlimited: every WRITE completes at once and the buffer never runs dry.
  void SetSpeed(int speed) { speed_ = speed; }
  int Speed() const { return speed_; }
  // Starts a new session: the laser is idle until the next WRITE.
  void Reset() { burnEnd_ = -1; }

  struct Accepted {
    int64_t completeAt = 0;  // when the WRITE's data has fitted into the buffer
    int64_t dryFor = 0;      // > 0: the buffer had run dry that long before this WRITE
  };
  Accepted Accept(int64_t now, int sectors);
  // When the buffer will have been burnt empty.
  int64_t DrainedAt(int64_t now) const { return burnEnd_ > now ? burnEnd_ : now; }
  // How long `sectors` take to burn.
  int64_t Duration(int sectors) const;

 private:
  int speed_;
  int bufferSectors_;
  int64_t burnEnd_ = -1;
};

}  // namespace testbed
