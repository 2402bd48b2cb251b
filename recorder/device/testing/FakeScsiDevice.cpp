#include "recorder/device/testing/FakeScsiDevice.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace device::test {

namespace {

constexpr int kStatusDone = 1;
constexpr int kStatusError = 4;

}  // namespace

void FakeScsiDevice::Answer(uint8_t opcode, int result, Bytes data) {
  Reply reply;
  reply.result = result;
  reply.data = std::move(data);
  Answer(opcode, std::move(reply));
}

void FakeScsiDevice::Answer(uint8_t opcode, Reply reply) { answers[opcode] = std::move(reply); }

void FakeScsiDevice::Queue(uint8_t opcode, Reply reply) { queued[opcode].push_back(std::move(reply)); }

int FakeScsiDevice::SelectDrive(int index) {
  selected.push_back(index);
  const FakeDrive& drive = drives.at(index);
  if (drive.inquiryFails) return 1;
  current = drive;
  return 0;
}

int FakeScsiDevice::Execute(const uint8_t* cdb, int cdbLength, const void* outData, int outLength,
                            void* inBuffer, int inLength) {
  return Run(cdb, cdbLength, outData, outLength, inBuffer, inLength, false);
}

int FakeScsiDevice::ExecuteAsync(const uint8_t* cdb, int cdbLength, const void* outData, int outLength,
                                 void* inBuffer, int inLength) {
  return Run(cdb, cdbLength, outData, outLength, inBuffer, inLength, true);
}

int FakeScsiDevice::GetSrbStatus() {
  const int status = statuses[statusIndex];
  if (statusIndex + 1 < statuses.size()) ++statusIndex;
  return status;
}

const uint8_t* FakeScsiDevice::GetSense(int& length) {
  length = 15;
  return sense;
}

std::vector<SentCommand> FakeScsiDevice::SentWith(uint8_t opcode) const {
  std::vector<SentCommand> found;
  for (const SentCommand& command : sent) {
    if (command.cdb.at(0) == opcode) found.push_back(command);
  }
  return found;
}

Reply FakeScsiDevice::Next(uint8_t opcode) {
  auto queue = queued.find(opcode);
  if (queue != queued.end() && !queue->second.empty()) {
    Reply reply = std::move(queue->second.front());
    queue->second.pop_front();
    return reply;
  }
  const auto found = answers.find(opcode);
  return found == answers.end() ? Reply{} : found->second;
}

int FakeScsiDevice::Run(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer,
                        int inLength, bool async) {
  if (statuses[statusIndex] == 0) ++startedWhilePending;
  SentCommand command{Bytes(cdb, cdb + cdbLength), Direction::None, 0, {}, async};
  if (inBuffer) {
    command.direction = Direction::In;
    command.length = inLength;
  } else if (outData) {
    command.direction = Direction::Out;
    command.length = outLength;
    const auto* bytes = static_cast<const uint8_t*>(outData);
    command.outData.assign(bytes, bytes + outLength);
  }
  sent.push_back(std::move(command));

  const Reply reply = Next(cdb[0]);
  if (inBuffer) {
    const size_t n = std::min(reply.data.size(), static_cast<size_t>(inLength));
    if (n > 0) std::memcpy(inBuffer, reply.data.data(), n);
  }
  if (!reply.sense.empty()) {
    std::memset(sense, 0, sizeof sense);
    std::memcpy(sense, reply.sense.data(), std::min(reply.sense.size(), sizeof sense));
  }
  statusIndex = 0;
  if (async) {
    statuses = reply.statuses.empty() ? std::vector<int>{kStatusDone} : reply.statuses;
  } else {
    statuses = {reply.result == 0 ? kStatusDone : kStatusError};
  }
  return reply.result;
}

}  // namespace device::test
