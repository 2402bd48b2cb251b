// Makes the recorder class that a driver.lst driver name selects.
#pragma once

#include <memory>

#include "recorder/device/RecorderSelection.h"
#include "recorder/writer/CdRecorder.h"

namespace writer {

std::unique_ptr<CdRecorder> CreateRecorder(device::DriverKind kind, device::ScsiDevice* device,
                                           audio::TrackList* trackList);

}  // namespace writer
