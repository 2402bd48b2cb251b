// Makes the recorder class that a driver.lst driver name selects.
#pragma once

#include <memory>

#include "recorder/device/RecorderSelection.h"
#include "recorder/writer/CdRecorder.h"

std::unique_ptr<CdRecorder> CreateRecorder(DriverKind kind, ScsiDevice* device, TrackList* trackList);
