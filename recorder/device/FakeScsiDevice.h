// Test support: a scripted drive that records every command block it is sent.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "recorder/device/ScsiDevice.h"
#include "recorder/device/ShowTrace.h"

enum class Direction { None, In, Out };

struct SentCommand {
  std::vector<uint8_t> cdb;
  Direction direction = Direction::None;
  int length = 0;
  std::vector<uint8_t> outData;
  bool async = false;
};

struct FakeDrive {
  std::string vendor, product, revision;
  bool inquiryFails = false;
};

class FakeScsiDevice : public ScsiDevice {
 public:
  struct Answer {
    int result = 0;
    std::vector<uint8_t> reply;
  };

  // The answer to every later command with this operation code.
  void Answer(uint8_t opcode, int result, std::vector<uint8_t> reply = {}) {
    answers[opcode] = {result, std::move(reply)};
  }

  int SelectDrive(int index) override {
    selected.push_back(index);
    const FakeDrive& drive = drives.at(index);
    if (drive.inquiryFails) return 1;
    current = drive;
    return 0;
  }
  int Execute(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer,
              int inLength) override {
    return Run(cdb, cdbLength, outData, outLength, inBuffer, inLength, false);
  }
  int ExecuteAsync(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer,
                   int inLength) override {
    return Run(cdb, cdbLength, outData, outLength, inBuffer, inLength, true);
  }
  int GetSrbStatus() override { return 1; }
  const uint8_t* GetSense(int& length) override {
    length = 15;
    return sense;
  }
  const char* GetVendor() const override { return current.vendor.c_str(); }
  const char* GetProduct() const override { return current.product.c_str(); }
  const char* GetRevision() const override { return current.revision.c_str(); }
  int GetTransferLimit() const override { return transferLimit; }

  std::vector<FakeDrive> drives;
  std::vector<int> selected;
  std::vector<SentCommand> sent;
  int transferLimit = 65406;

 private:
  int Run(const uint8_t* cdb, int cdbLength, const void* outData, int outLength, void* inBuffer, int inLength,
          bool async) {
    SentCommand command{std::vector<uint8_t>(cdb, cdb + cdbLength), Direction::None, 0, {}, async};
    if (inBuffer) {
      command.direction = Direction::In;
      command.length = inLength;
    } else if (outData) {
      command.direction = Direction::Out;
      command.length = outLength;
      const auto* bytes = static_cast<const uint8_t*>(outData);
      command.outData.assign(bytes, bytes + outLength);
    }
    sent.push_back(command);
    const auto found = answers.find(cdb[0]);
    if (found == answers.end()) return 0;
    if (inBuffer) {
      const size_t n = std::min(found->second.reply.size(), static_cast<size_t>(inLength));
      if (n > 0) std::memcpy(inBuffer, found->second.reply.data(), n);
    }
    return found->second.result;
  }

  std::map<uint8_t, struct Answer> answers;
  FakeDrive current;
  uint8_t sense[66] = {};
};

// Collects the trace texts shown while it lives, instead of showing boxes.
class TraceCapture {
 public:
  TraceCapture() {
    previous = SetTraceHandler([this](const char* text) { texts.emplace_back(text); });
  }
  ~TraceCapture() { SetTraceHandler(std::move(previous)); }
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  std::vector<std::string> texts;

 private:
  TraceHandler previous;
};
