#include "recorder/writer/CdRecorder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "recorder/device/BigEndian.h"
#include "recorder/device/MmcCommands.h"
#include "recorder/device/MmcReplies.h"
#include "recorder/device/ShowTrace.h"

namespace writer {

using device::Cdb;
using device::ShowTrace;
using namespace device;
namespace mmc = device::mmc;

namespace {

constexpr int kModeSenseLength = 208;
constexpr int kModeHeaderLength = 8;
constexpr int kTrackInfoLength = 28;
constexpr uint32_t kInvisibleTrack = 255;
constexpr int kKilobytesPerSpeedMultiple = 177;
constexpr uint16_t kFastest = 0xFFFF;

}  // namespace

CdRecorder::CdRecorder(ScsiDevice* device, audio::TrackList* trackList) : device(device), trackList(trackList) {}

int CdRecorder::SetBlockSize(int length) {
  // Mode parameter header (4 bytes, block descriptor length 8) and one block descriptor.
  std::array<uint8_t, 12> parameters{};
  parameters[3] = 8;
  PutBe24(&parameters[9], static_cast<uint32_t>(length));
  const Cdb cdb = mmc::ModeSelect6(parameters.size());
  if (Run(cdb, device::Direction::Out, parameters.data(), static_cast<int>(parameters.size())) != 0) {
    ShowTrace("FAIL to set block size");
    return 1;
  }
  return 0;
}

int CdRecorder::SyncCache() {
  // The outcome shows in the request status the caller polls.
  const Cdb cdb = mmc::SynchronizeCache();
  RunAsync(cdb);
  return 0;
}

int CdRecorder::StartWrite(int32_t lba, const uint8_t* data, int count, int sectorSize) {
  const Cdb cdb = mmc::Write10(lba, static_cast<uint16_t>(count));
  return RunAsync(cdb, device::Direction::Out, data, count * sectorSize);
}

int CdRecorder::WriteSectors(int& lba, const uint8_t* data, int count) {
  if (StartWrite(lba, data, count, kSectorSize) != 0) {
    ShowTrace("Write data failed.");
    return 1;
  }
  lba += count;
  return 0;
}

int CdRecorder::CheckTrackInfo() {
  std::array<uint8_t, kTrackInfoLength> reply{};
  const Cdb cdb = mmc::ReadTrackInformation(kInvisibleTrack, reply.size());
  const int result = Run(cdb, device::Direction::In, reply.data(), static_cast<int>(reply.size()));
  if (result != 0) ShowTrace("Cannot get Track Information Block.");
  return result;
}

int CdRecorder::ReadDiscInfo() {
  std::array<uint8_t, kDiscInfoLength> reply{};
  const Cdb cdb = mmc::ReadDiscInformation(reply.size());
  if (Run(cdb, device::Direction::In, reply.data(), static_cast<int>(reply.size())) != 0) return 1;
  const DiscInfo info = ParseDiscInfo(reply);
  if (info.status != 0) return 1;
  leadInStart = info.leadInStart;
  leadInLength = LeadInSectors(leadInStart);
  leadOutLength = kLeadOutLength;
  return 0;
}

int CdRecorder::SetWriteParameters() {
  std::array<uint8_t, kWriteParametersSize> page{};
  if (ModeSense(kWriteParametersPage, page.data(), page.size()) != 0) {
    if (ReportsWriteParameterFailures()) ShowTrace("Cannot retrieve write parameters mode page.");
    return 1;
  }
  page[0] &= 0x7F;  // PS is reserved in MODE SELECT
  EditWriteParameters(page.data());
  if (ModeSelect(page.data()) != 0) {
    if (ReportsWriteParameterFailures()) ShowTrace("Cannot set write parameters mode page.");
    return 1;
  }
  return 0;
}

int CdRecorder::ModeSelect(const uint8_t* page) {
  const int pageLength = page[1] + 2;
  std::vector<uint8_t> parameters(kModeHeaderLength + pageLength, 0);
  std::memcpy(parameters.data() + kModeHeaderLength, page, pageLength);
  const Cdb cdb = mmc::ModeSelect10(static_cast<uint16_t>(parameters.size()));
  const int result =
      Run(cdb, device::Direction::Out, parameters.data(), static_cast<int>(parameters.size()));
  return result != 0 ? 1 : 0;
}

int CdRecorder::ModeSense(int pageCode, uint8_t* buffer, int size) {
  std::fill_n(buffer, size, 0);
  std::array<uint8_t, kModeSenseLength> reply{};
  const Cdb cdb = mmc::ModeSense10(static_cast<uint8_t>(pageCode), reply.size());
  if (Run(cdb, device::Direction::In, reply.data(), static_cast<int>(reply.size())) != 0) return 1;
  const ModePageLocation page = LocateModePage(reply, static_cast<size_t>(size));
  switch (page.status) {
    case ModePageStatus::NoPage:
      ShowTrace("No mode page data received.");
      return 1;
    case ModePageStatus::TooLarge:
      ShowTrace("Requested mode page exceeds provided buffer size.");
      return 2;
    case ModePageStatus::Found:
      break;
  }
  std::memcpy(buffer, reply.data() + page.offset, page.length);
  return 0;
}

int CdRecorder::Rezero() {
  const Cdb cdb = mmc::RezeroUnit();
  return Run(cdb) != 0 ? 1 : 0;
}

int CdRecorder::PreventRemoval(int prevent) {
  const Cdb cdb = mmc::PreventAllowMediumRemoval(prevent != 0);
  if (Run(cdb) != 0) {
    ShowTrace("Cannot prevent/allow medium removal.\n");
    return 1;
  }
  return 0;
}

int CdRecorder::TestUnitReady() {
  const Cdb cdb = mmc::TestUnitReady();
  return Run(cdb);
}

int CdRecorder::SetSpeed(int, int multiple) {
  // Multiples beyond what the 16-bit field holds ask for the fastest speed, as 0 does.
  uint16_t writeSpeed = kFastest;
  if (multiple > 0 && multiple <= kFastest / kKilobytesPerSpeedMultiple) {
    writeSpeed = static_cast<uint16_t>(multiple * kKilobytesPerSpeedMultiple);
  }
  const Cdb cdb = mmc::SetCdSpeed(kFastest, writeSpeed);
  if (Run(cdb) != 0) {
    ShowTrace("Cannot set cd speed.");
    return 1;
  }
  return 0;
}

int CdRecorder::LoadUnload(int load) {
  const Cdb cdb = mmc::StartStopUnit(load == 1);
  if (Run(cdb) != 0) {
    ShowTrace("Cannot load/unload medium.");
    return 1;
  }
  return 0;
}

int CdRecorder::PerformOpc() {
  const Cdb cdb = mmc::SendOpcInformation();
  return Run(cdb) != 0 ? 1 : 0;
}

int CdRecorder::SendCueSheet(const uint8_t* cueSheet, int length) {
  const Cdb cdb = mmc::SendCueSheet(static_cast<uint32_t>(length));
  const int result = Run(cdb, device::Direction::Out, cueSheet, length);
  if (result != 0) ShowTrace("Cannot send cue sheet.");
  return result;
}

int CdRecorder::Run(const Cdb& cdb, Direction direction, const void* data, int length) {
  return Issue(cdb, direction, data, length, false);
}

int CdRecorder::RunAsync(const Cdb& cdb, Direction direction, const void* data, int length) {
  return Issue(cdb, direction, data, length, true);
}

int CdRecorder::Issue(const Cdb& cdb, Direction direction, const void* data, int length, bool async) {
  // ASPI takes one buffer for both directions; an incoming one is written by the drive.
  const void* out = direction == Direction::Out ? data : nullptr;
  void* in = direction == Direction::In ? const_cast<void*>(data) : nullptr;
  const int outLength = out ? length : 0;
  const int inLength = in ? length : 0;
  if (async) return device->ExecuteAsync(cdb.data(), cdb.length, out, outLength, in, inLength);
  return device->Execute(cdb.data(), cdb.length, out, outLength, in, inLength);
}

}  // namespace writer
