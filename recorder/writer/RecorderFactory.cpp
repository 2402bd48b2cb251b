#include "recorder/writer/RecorderFactory.h"

#include "recorder/writer/Mmc2Recorder.h"
#include "recorder/writer/MmcRawRecorder.h"
#include "recorder/writer/MmcRecorder.h"
#include "recorder/writer/RicRecorder.h"

namespace writer {

std::unique_ptr<CdRecorder> CreateRecorder(device::DriverKind kind, device::ScsiDevice* device,
                                           audio::TrackList* trackList) {
  using device::DriverKind;
  switch (kind) {
    case DriverKind::Mmc:
      return std::make_unique<MmcRecorder>(device, trackList);
    case DriverKind::MmcRaw:
      return std::make_unique<MmcRawRecorder>(device, trackList);
    case DriverKind::Ric:
      return std::make_unique<RicRecorder>(device, trackList);
    case DriverKind::Mmc2:
      return std::make_unique<Mmc2Recorder>(device, trackList);
  }
  return nullptr;
}

}  // namespace writer
