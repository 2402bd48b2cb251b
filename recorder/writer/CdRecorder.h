// The recorder object the record dialog drives. This half holds one operation per SCSI/MMC
// command: each builds its block, runs it on the drive and turns the outcome into a result code
// (0 success, non-zero failure) and, for most failures, one trace message.
#pragma once

#include <cstdint>

#include "recorder/device/MmcCommands.h"
#include "recorder/device/MsfTime.h"
#include "recorder/device/ScsiDevice.h"

namespace audio {
class TrackList;
}  // namespace audio

namespace writer {

class CdRecorder {
 public:
  static constexpr int kSectorSize = 2352;
  static constexpr int kWriteParametersPage = 0x05;
  static constexpr int kWriteParametersSize = 56;

  CdRecorder(device::ScsiDevice* device, audio::TrackList* trackList);
  virtual ~CdRecorder() = default;
  CdRecorder(const CdRecorder&) = delete;
  CdRecorder& operator=(const CdRecorder&) = delete;

  void SetTestWrite(int testWrite) { this->testWrite = testWrite; }
  const device::MsfTime& LeadInStart() const { return leadInStart; }
  int LeadInLength() const { return leadInLength; }
  int LeadOutLength() const { return leadOutLength; }

  virtual int SetBlockSize(int length);
  virtual int SyncCache();
  // WRITE(10) of `count` sectors at `lba`, started asynchronously; advances `lba` once started.
  virtual int WriteSectors(int& lba, const uint8_t* data, int count);
  virtual int CheckTrackInfo();
  // The blank test: 0 only for an empty disc, whose lead-in geometry is then known.
  virtual int ReadDiscInfo();
  // Reads mode page 05h, lets the class change its fields and writes it back.
  virtual int SetWriteParameters();
  virtual int ModeSelect(const uint8_t* page);
  // 0 with the page in `buffer`; 1 when the reply holds no page; 2 when it exceeds `size`.
  virtual int ModeSense(int pageCode, uint8_t* buffer, int size);
  virtual int Rezero();
  virtual int PreventRemoval(int prevent);
  virtual int TestUnitReady();
  // `readSpeed` is ignored (always the fastest); `multiple` 0 asks for the fastest write speed.
  virtual int SetSpeed(int readSpeed, int multiple);
  virtual int LoadUnload(int load);
  virtual int PerformOpc();
  int SendCueSheet(const uint8_t* cueSheet, int length);

 protected:
  // Changes this class's fields of the write parameters page (page code byte at index 0).
  virtual void EditWriteParameters(uint8_t* page) = 0;
  // The MMC classes explain a failed write-parameter exchange; the others fail silently.
  virtual bool ReportsWriteParameterFailures() const { return false; }
  // Test write is bit 4 of page byte 2.
  uint8_t TestWriteBit() const { return testWrite ? 0x10 : 0x00; }
  int StartWrite(int32_t lba, const uint8_t* data, int count, int sectorSize);
  // Every command goes through these: the block, which way its data goes, and the data.
  int Run(const device::Cdb& cdb, device::Direction direction = device::Direction::None,
          const void* data = nullptr, int length = 0);
  int RunAsync(const device::Cdb& cdb, device::Direction direction = device::Direction::None,
               const void* data = nullptr, int length = 0);

  int testWrite = 0;
  device::ScsiDevice* device;
  audio::TrackList* trackList;
  device::MsfTime leadInStart;
  int leadInLength = 0;
  int leadOutLength = 0;

 private:
  int Issue(const device::Cdb& cdb, device::Direction direction, const void* data, int length, bool async);
};

}  // namespace writer
