// ASPI for Win32 request blocks, byte-packed as the interface lays them out (ASPI for Win32
// Technical Reference, "SendASPI32Command"). The execute block carries a 66-byte sense area.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace device {

constexpr uint8_t SC_HA_INQUIRY = 0x00;
constexpr uint8_t SC_GET_DEV_TYPE = 0x01;
constexpr uint8_t SC_EXEC_SCSI_CMD = 0x02;
constexpr uint8_t SC_ABORT_SRB = 0x03;
constexpr uint8_t SC_GETSET_TIMEOUTS = 0x08;

constexpr uint8_t SRB_DIR_IN = 0x08;
constexpr uint8_t SRB_DIR_OUT = 0x10;
constexpr uint8_t SRB_EVENT_NOTIFY = 0x40;

constexpr int kSenseAreaLength = 66;

#pragma pack(push, 1)

struct SrbHaInquiry {
  uint8_t SRB_Cmd;
  uint8_t SRB_Status;
  uint8_t SRB_HaId;
  uint8_t SRB_Flags;
  uint32_t SRB_Hdr_Rsvd;
  uint8_t HA_Count;
  uint8_t HA_SCSI_ID;
  uint8_t HA_ManagerId[16];
  uint8_t HA_Identifier[16];
  uint8_t HA_Unique[16];  // byte 3: targets supported; bytes 4-7: maximum transfer length
  uint16_t HA_Rsvd1;
};

struct SrbGetDevType {
  uint8_t SRB_Cmd;
  uint8_t SRB_Status;
  uint8_t SRB_HaId;
  uint8_t SRB_Flags;
  uint32_t SRB_Hdr_Rsvd;
  uint8_t SRB_Target;
  uint8_t SRB_Lun;
  uint8_t SRB_DeviceType;
  uint8_t SRB_Rsvd1;
};

struct SrbGetSetTimeouts {
  uint8_t SRB_Cmd;
  uint8_t SRB_Status;
  uint8_t SRB_HaId;
  uint8_t SRB_Flags;
  uint32_t SRB_Hdr_Rsvd;
  uint8_t SRB_Target;
  uint8_t SRB_Lun;
  uint32_t SRB_Timeout;  // half-seconds
};

struct SrbExecScsiCmd {
  uint8_t SRB_Cmd;
  uint8_t SRB_Status;
  uint8_t SRB_HaId;
  uint8_t SRB_Flags;
  uint32_t SRB_Hdr_Rsvd;
  uint8_t SRB_Target;
  uint8_t SRB_Lun;
  uint16_t SRB_Rsvd1;
  uint32_t SRB_BufLen;
  uint8_t* SRB_BufPointer;
  uint8_t SRB_SenseLen;
  uint8_t SRB_CDBLen;
  uint8_t SRB_HaStat;
  uint8_t SRB_TargStat;
  HANDLE SRB_PostProc;
  uint32_t SRB_Rsvd2;
  uint8_t SRB_Rsvd3[16];
  uint8_t CDBByte[16];
  uint8_t SenseArea[kSenseAreaLength];
};

struct SrbAbort {
  uint8_t SRB_Cmd;
  uint8_t SRB_Status;
  uint8_t SRB_HaId;
  uint8_t SRB_Flags;
  uint32_t SRB_Hdr_Rsvd;
  void* SRB_ToAbort;
};

struct Aspi32Buff {
  uint8_t* AB_BufPointer;
  uint32_t AB_BufLen;
  uint32_t AB_ZeroFill;
  uint32_t AB_Reserved;
};

#pragma pack(pop)

static_assert(sizeof(SrbHaInquiry) == 60);
static_assert(offsetof(SrbHaInquiry, HA_Unique) + 3 == 45);
static_assert(sizeof(SrbGetDevType) == 12);
static_assert(offsetof(SrbGetDevType, SRB_DeviceType) == 10);
static_assert(sizeof(SrbGetSetTimeouts) == 14);
static_assert(offsetof(SrbGetSetTimeouts, SRB_Timeout) == 10);
static_assert(sizeof(SrbExecScsiCmd) == 130);
static_assert(offsetof(SrbExecScsiCmd, SRB_Target) == 8);
static_assert(offsetof(SrbExecScsiCmd, SRB_BufLen) == 12);
static_assert(offsetof(SrbExecScsiCmd, SRB_BufPointer) == 16);
static_assert(offsetof(SrbExecScsiCmd, SRB_SenseLen) == 20);
static_assert(offsetof(SrbExecScsiCmd, SRB_TargStat) == 23);
static_assert(offsetof(SrbExecScsiCmd, SRB_PostProc) == 24);
static_assert(offsetof(SrbExecScsiCmd, SRB_Rsvd3) == 32);
static_assert(offsetof(SrbExecScsiCmd, CDBByte) == 48);
static_assert(offsetof(SrbExecScsiCmd, SenseArea) == 64);
static_assert(sizeof(SrbAbort) == 12);
static_assert(sizeof(Aspi32Buff) == 16);

using GetASPI32SupportInfoFn = DWORD(__cdecl*)();
using SendASPI32CommandFn = DWORD(__cdecl*)(void* srb);
using GetASPI32BufferFn = BOOL(__cdecl*)(Aspi32Buff* buffer);
using FreeASPI32BufferFn = BOOL(__cdecl*)(Aspi32Buff* buffer);
using TranslateASPI32AddressFn = BOOL(__cdecl*)(DWORD* path, DWORD* devNode);

}  // namespace device
