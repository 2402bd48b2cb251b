// SCSI-3 Multimedia Command (MMC-3) blocks, one builder per command, from named fields.
// Every block starts zeroed; only the fields named by each builder are set.
#pragma once

#include <array>
#include <cstdint>

namespace device {

struct Cdb {
  std::array<uint8_t, 12> bytes{};
  int length = 0;

  const uint8_t* data() const { return bytes.data(); }
};

namespace mmc {

// SPC-3 6.4: standard INQUIRY data.
Cdb Inquiry(uint8_t allocationLength);
Cdb TestUnitReady();
Cdb RezeroUnit();
// SPC-3 6.9 / MMC-3 6.1.14: one 8-byte block descriptor follows a 4-byte header.
Cdb ModeSelect6(uint8_t parameterListLength);
Cdb ModeSelect10(uint16_t parameterListLength);
Cdb ModeSense10(uint8_t pageCode, uint16_t allocationLength);
Cdb PreventAllowMediumRemoval(bool prevent);
Cdb StartStopUnit(bool load);
// Speeds in kilobytes per second; 0xFFFF means as fast as the drive can.
Cdb SetCdSpeed(uint16_t readSpeed, uint16_t writeSpeed);
Cdb SynchronizeCache();
Cdb ReadDiscInformation(uint16_t allocationLength);
// Address is a track number (address type 1); 255 is the invisible track.
Cdb ReadTrackInformation(uint32_t trackNumber, uint16_t allocationLength);
Cdb SendOpcInformation();
Cdb SendCueSheet(uint32_t cueSheetLength);
// The lead-in lies at negative addresses, sent as two's complement.
Cdb Write10(int32_t lba, uint16_t sectorCount);
// Vendor commands of the drives listed with the driver "RIC".
Cdb SendTrackTable(uint16_t tableLength);
Cdb ReadGapLengths();

}  // namespace mmc

}  // namespace device
