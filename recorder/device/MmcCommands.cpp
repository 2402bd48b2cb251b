#include "recorder/device/MmcCommands.h"

#include "recorder/device/BigEndian.h"

namespace device {

namespace mmc {
namespace {

Cdb Block(uint8_t opcode, int length) {
  Cdb cdb;
  cdb.bytes[0] = opcode;
  cdb.length = length;
  return cdb;
}

}  // namespace

Cdb Inquiry(uint8_t allocationLength) {
  Cdb cdb = Block(0x12, 6);
  cdb.bytes[4] = allocationLength;
  return cdb;
}

Cdb TestUnitReady() { return Block(0x00, 6); }

Cdb RezeroUnit() { return Block(0x01, 6); }

Cdb ModeSelect6(uint8_t parameterListLength) {
  // The page-format bit stays clear: only a block descriptor is sent.
  Cdb cdb = Block(0x15, 6);
  cdb.bytes[4] = parameterListLength;
  return cdb;
}

Cdb ModeSelect10(uint16_t parameterListLength) {
  Cdb cdb = Block(0x55, 10);
  cdb.bytes[1] = 0x10;  // PF: the data holds mode pages
  PutBe16(&cdb.bytes[7], parameterListLength);
  return cdb;
}

Cdb ModeSense10(uint8_t pageCode, uint16_t allocationLength) {
  Cdb cdb = Block(0x5A, 10);
  cdb.bytes[2] = pageCode & 0x3F;  // page control 00: current values
  PutBe16(&cdb.bytes[7], allocationLength);
  return cdb;
}

Cdb PreventAllowMediumRemoval(bool prevent) {
  Cdb cdb = Block(0x1E, 6);
  cdb.bytes[4] = prevent ? 1 : 0;
  return cdb;
}

Cdb StartStopUnit(bool load) {
  Cdb cdb = Block(0x1B, 6);
  cdb.bytes[4] = load ? 0x03 : 0x02;  // LoEj + Start loads, LoEj alone ejects
  return cdb;
}

Cdb SetCdSpeed(uint16_t readSpeed, uint16_t writeSpeed) {
  Cdb cdb = Block(0xBB, 12);
  PutBe16(&cdb.bytes[2], readSpeed);
  PutBe16(&cdb.bytes[4], writeSpeed);
  return cdb;
}

Cdb SynchronizeCache() { return Block(0x35, 10); }

Cdb ReadDiscInformation(uint16_t allocationLength) {
  Cdb cdb = Block(0x51, 10);
  PutBe16(&cdb.bytes[7], allocationLength);
  return cdb;
}

Cdb ReadTrackInformation(uint32_t trackNumber, uint16_t allocationLength) {
  Cdb cdb = Block(0x52, 10);
  cdb.bytes[1] = 0x01;
  PutBe32(&cdb.bytes[2], trackNumber);
  PutBe16(&cdb.bytes[7], allocationLength);
  return cdb;
}

Cdb SendOpcInformation() {
  Cdb cdb = Block(0x54, 10);
  cdb.bytes[1] = 0x01;  // DoOPC
  return cdb;
}

Cdb SendCueSheet(uint32_t cueSheetLength) {
  Cdb cdb = Block(0x5D, 10);
  PutBe24(&cdb.bytes[6], cueSheetLength);
  return cdb;
}

Cdb Write10(int32_t lba, uint16_t sectorCount) {
  Cdb cdb = Block(0x2A, 10);
  PutBe32(&cdb.bytes[2], static_cast<uint32_t>(lba));
  PutBe16(&cdb.bytes[7], sectorCount);
  return cdb;
}

Cdb SendTrackTable(uint16_t tableLength) {
  Cdb cdb = Block(0xED, 10);
  PutBe16(&cdb.bytes[7], tableLength);
  return cdb;
}

Cdb ReadGapLengths() {
  Cdb cdb = Block(0xEE, 10);
  cdb.bytes[8] = 4;
  return cdb;
}

}  // namespace mmc

}  // namespace device
