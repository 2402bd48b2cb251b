// The recorder object the record dialog drives. It holds one operation per SCSI/MMC command
// (each builds its block, runs it on the drive and turns the outcome into a result code, 0
// success, non-zero failure, and for most failures one trace message) and the disc-at-once
// session: buffers, layout, lead-in, the ring of decoded audio and the stepwise write loop.
//
// The dialog calls Step over and over with five plain values it owns; Step does one piece of
// work per call and never blocks for a whole disc.
#pragma once

#include <cstdint>
#include <memory>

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
  static constexpr int kRingSlots = 128;
  static constexpr int kWriteParametersPage = 0x05;
  static constexpr int kWriteParametersSize = 56;

  // Values of Step's `state`. 0 and 1 belong to the dialog (idle, start requested).
  enum State {
    kPrepare = 2,
    kLeadIn = 3,
    kData = 4,
    kClose = 5,
    kClosing = 18,
    kFillRing = 19,
    kDone = 99,
  };
  // Values of Step's `phase`, which select the dialog's status text.
  enum Phase { kNoPhase = 0, kInitialising = 1, kWritingTrack = 2, kFinalising = 3, kWritingLeadIn = 4 };

  CdRecorder(device::ScsiDevice* device, audio::TrackList* trackList);
  virtual ~CdRecorder();
  CdRecorder(const CdRecorder&) = delete;
  CdRecorder& operator=(const CdRecorder&) = delete;

  void SetTestWrite(int testWrite) { this->testWrite = testWrite; }
  int GetTestWrite() const { return testWrite; }
  const device::MsfTime& LeadInStart() const { return leadInStart; }
  int LeadInLength() const { return leadInLength; }
  int LeadOutLength() const { return leadOutLength; }
  int SectorsPerWrite() const { return sectorsPerWrite; }
  int CurrentLba() const { return currentLba; }

  virtual int SetBlockSize(int length);
  // One piece of the session. A stop request closes the session from whatever state it was in;
  // at the end `state` is 99 and `stopFlag` 1. The result is of no use to the caller.
  virtual int Step(int& state, int& progress, int& phase, int& stopFlag, int& currentTrack);
  // Builds the cue sheet from the track list and sends it.
  virtual int SendCueSheet();
  // Closes the session (when anything was written) and frees the buffers.
  virtual int Finish();
  virtual int SyncCache();
  // Sends the layout and writes what comes before track 1.
  virtual int WriteLeadIn();
  // Allocates the buffers, rewinds the track list and sets the drive up for this class.
  virtual int Prepare();
  // `count` sectors of silence from `lba`, each WRITE awaited.
  virtual int WriteSilence(int& lba, int count);
  // One WRITE(10) of `count` sectors at `lba`, started asynchronously; advances `lba` once started.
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
  // Polls the request status until the running command has ended; returns that status.
  int AwaitRequest();
  // "Write data failed.", once per failed WRITE however many paths see the failure.
  void ShowWriteFailure();

  // Ring and zero buffers for `sectorsPerWrite`; false after "No more memory.".
  bool AllocateBuffers();
  virtual void FreeBuffers();
  // Starts a session's bookkeeping: ring empty, track list at its first track, nothing written.
  void StartSession();
  int SlotBytes() const { return sectorsPerWrite * bufferSectorSize; }
  // One slot from the track list into the ring: 0, or 1 when the ring is full or the audio ended.
  int FillSlot();
  // The next slot, in place in the ring; nullptr when the ring is empty.
  const uint8_t* TakeSlot(int& length);
  bool RingFull() const { return ((writeIndex + 1) & (kRingSlots - 1)) == readIndex; }
  bool RingEmpty() const { return readIndex == writeIndex; }

  int testWrite = 0;
  device::ScsiDevice* device;
  audio::TrackList* trackList;
  device::MsfTime leadInStart;
  int leadInLength = 0;
  int leadOutLength = 0;
  std::unique_ptr<uint8_t[]> zeroBuffer;
  int bufferSectorSize = kSectorSize;
  int sectorsPerWrite = 32768 / kSectorSize;
  std::unique_ptr<uint8_t[]> ring;
  int slotLengths[kRingSlots] = {};
  int currentLba = 0;
  int readIndex = 0;
  int writeIndex = 0;
  // Whether the drive has been sent anything that a close of the session must finish.
  bool layoutSent = false;
  bool writeFailureShown = false;

 private:
  int Issue(const device::Cdb& cdb, device::Direction direction, const void* data, int length, bool async);
  void WriteNextSlot(int& state, int& progress, int& currentTrack);
  // Index of the track that holds program-area address `lba`.
  int TrackAt(int lba) const;
};

}  // namespace writer
