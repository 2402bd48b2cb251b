#include "console/mail/MachineProbe.h"

#include <windows.h>
#include <nb30.h>

namespace mail {
namespace {

std::string DriveLetters() {
  std::string letters;
  const DWORD drives = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (!(drives & (1u << i))) continue;
    const char root[] = {static_cast<char>('A' + i), ':', '\\', '\0'};
    const bool removable = GetDriveTypeA(root) == DRIVE_REMOVABLE;
    letters += static_cast<char>((removable ? 'a' : 'A') + i);
  }
  return letters;
}

// NCBRESET then NCBASTAT on the first LAN adapter with the name "*" (the local adapter).
std::optional<std::array<std::uint8_t, 6>> AdapterAddress() {
  NCB reset{};
  reset.ncb_command = NCBRESET;
  reset.ncb_lana_num = 0;
  if (Netbios(&reset) != NRC_GOODRET) return std::nullopt;
  struct {
    ADAPTER_STATUS status;
    NAME_BUFFER names[30];
  } answer{};
  NCB query{};
  query.ncb_command = NCBASTAT;
  query.ncb_lana_num = 0;
  memset(query.ncb_callname, ' ', NCBNAMSZ);
  query.ncb_callname[0] = '*';
  query.ncb_buffer = reinterpret_cast<PUCHAR>(&answer);
  query.ncb_length = sizeof answer;
  if (Netbios(&query) != NRC_GOODRET) return std::nullopt;
  std::array<std::uint8_t, 6> address{};
  memcpy(address.data(), answer.status.adapter_address, address.size());
  return address;
}

}  // namespace

MachineFacts ProbeMachine() {
  MachineFacts m;
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  m.processorType = system.dwProcessorType;
  m.intel = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL;
  m.drives = DriveLetters();
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  m.physicalBytes = memory.dwTotalPhys;
  m.memoryLoad = memory.dwMemoryLoad;
  m.pageFileBytes = memory.dwTotalPageFile;
  m.pageFileFreeBytes = memory.dwAvailPageFile;
  m.network = (GetSystemMetrics(SM_NETWORK) & 1) != 0;
  if (m.network) m.adapterAddress = AdapterAddress();
  return m;
}

}  // namespace mail
