#pragma once

#include <windows.h>

// ASPI for Win32 request blocks, byte-packed as in Adaptec's wnaspi32.h.
namespace testbed {

enum : BYTE {
  SC_HA_INQUIRY = 0x00,
  SC_GET_DEV_TYPE = 0x01,
  SC_EXEC_SCSI_CMD = 0x02,
  SC_ABORT_SRB = 0x03,
  SC_RESET_DEV = 0x04,
  SC_GETSET_TIMEOUTS = 0x08,
};

enum : BYTE {
  SS_PENDING = 0x00,
  SS_COMP = 0x01,
  SS_ABORTED = 0x02,
  SS_ERR = 0x04,
  SS_INVALID_CMD = 0x80,
  SS_INVALID_HA = 0x81,
  SS_NO_DEVICE = 0x82,
  SS_INVALID_SRB = 0xE0,
  SS_FAILED_INIT = 0xE4,
  SS_BUFFER_TO_BIG = 0xE6,
  SS_NO_ADAPTERS = 0xE8,
};

enum : BYTE {
  SRB_POSTING = 0x01,
  SRB_DIR_IN = 0x08,
  SRB_DIR_OUT = 0x10,
  SRB_EVENT_NOTIFY = 0x40,
};

enum : BYTE {
  HASTAT_OK = 0x00,
  HASTAT_COMMAND_TIMEOUT = 0x0B,
  HASTAT_DO_DU = 0x12,
};

#pragma pack(push, 1)
struct SRB_Header {
  BYTE SRB_Cmd, SRB_Status, SRB_HaId, SRB_Flags;
  DWORD SRB_Hdr_Rsvd;
};

struct SRB_HAInquiry {
  SRB_Header h;
  BYTE HA_Count, HA_SCSI_ID;
  BYTE HA_ManagerId[16], HA_Identifier[16], HA_Unique[16];
  WORD HA_Rsvd1;
};

struct SRB_GDEVBlock {
  SRB_Header h;
  BYTE SRB_Target, SRB_Lun, SRB_DeviceType, SRB_Rsvd1;
};

struct SRB_ExecSCSICmd {
  SRB_Header h;
  BYTE SRB_Target, SRB_Lun;
  WORD SRB_Rsvd1;
  DWORD SRB_BufLen;
  BYTE* SRB_BufPointer;
  BYTE SRB_SenseLen, SRB_CDBLen, SRB_HaStat, SRB_TargStat;
  void* SRB_PostProc;
  BYTE SRB_Rsvd2[20];
  BYTE CDBByte[16];
  BYTE SenseArea[16];  // SRB_SenseLen bytes are written here; callers may reserve more
};

struct SRB_Abort {
  SRB_Header h;
  void* SRB_ToAbort;
};

struct SRB_BusDeviceReset {
  SRB_Header h;
  BYTE SRB_Target, SRB_Lun;
  BYTE SRB_Rsvd1[12];
  BYTE SRB_HaStat, SRB_TargStat;
  void* SRB_PostProc;
};

struct SRB_GetSetTimeouts {
  SRB_Header h;
  BYTE SRB_Target, SRB_Lun;
  DWORD SRB_Timeout;  // half-seconds
};

struct ASPI32BUFF {
  BYTE* AB_BufPointer;
  DWORD AB_BufLen, AB_ZeroFill, AB_Reserved;
};
#pragma pack(pop)

static_assert(sizeof(SRB_HAInquiry) == 60);
static_assert(sizeof(SRB_GDEVBlock) == 12);
static_assert(sizeof(SRB_GetSetTimeouts) == 14);
static_assert(offsetof(SRB_ExecSCSICmd, CDBByte) == 48);
static_assert(offsetof(SRB_ExecSCSICmd, SRB_PostProc) == 24);

}  // namespace testbed
