// A scripted drive for portable tests: it records every command block it is sent and answers per
// operation code from a queue, so that a sequence (a WRITE failing late, a drive becoming ready,
// a status that stays pending for a few polls) can be played without ASPI.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "recorder/device/ScsiDevice.h"

namespace device::test {

using Bytes = std::vector<uint8_t>;

struct SentCommand {
  Bytes cdb;
  Direction direction = Direction::None;
  int length = 0;
  Bytes outData;
  bool async = false;
};

// How the drive answers one command.
struct Reply {
  int result = 0;  // what Execute / ExecuteAsync return
  Bytes data;      // copied into the host's buffer (no more than it holds)
  Bytes sense;     // becomes the sense copy when not empty
  // Request status reported by successive GetSrbStatus polls after an asynchronous command; the
  // last value then stays. Synchronous commands leave 1 (done) or 4 (error) by their result.
  std::vector<int> statuses = {1};
};

// A command the drive refuses with `result` and no data.
inline Reply Refused(int result) {
  Reply reply;
  reply.result = result;
  return reply;
}

struct FakeDrive {
  std::string vendor, product, revision;
  bool inquiryFails = false;
};

class FakeScsiDevice : public ScsiDevice {
 public:
  // The answer to every later command with this operation code, once its queue is empty.
  void Answer(uint8_t opcode, int result, Bytes data = {});
  void Answer(uint8_t opcode, Reply reply);
  // The answer to the next command with this operation code only, after those queued before.
  void Queue(uint8_t opcode, Reply reply);

  int SelectDrive(int index) override;
  int Execute(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer,
              int inLength) override;
  int ExecuteAsync(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer,
                   int inLength) override;
  int GetSrbStatus() override;
  const uint8_t* GetSense(int& length) override;
  const char* GetVendor() const override { return current.vendor.c_str(); }
  const char* GetProduct() const override { return current.product.c_str(); }
  const char* GetRevision() const override { return current.revision.c_str(); }
  int GetTransferLimit() const override { return transferLimit; }

  // The commands sent with this operation code, in order.
  std::vector<SentCommand> SentWith(uint8_t opcode) const;

  std::vector<FakeDrive> drives;
  std::vector<int> selected;
  std::vector<SentCommand> sent;
  int transferLimit = 65406;
  // A command started while an asynchronous one is still pending; a real request block would
  // have been overwritten.
  int startedWhilePending = 0;

 private:
  int Run(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer, int inLength,
          bool async);
  Reply Next(uint8_t opcode);

  std::map<uint8_t, Reply> answers;
  std::map<uint8_t, std::deque<Reply>> queued;
  std::vector<int> statuses = {1};
  size_t statusIndex = 0;
  FakeDrive current;
  uint8_t sense[66] = {};
};

}  // namespace device::test
