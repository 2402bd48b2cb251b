// MapWineDrive LETTER TYPE UNIXPATH: tells Wine's mount manager that drive LETTER: is the Unix
// folder UNIXPATH with the drive type TYPE (3 fixed, 4 network, 5 CD-ROM), as winecfg does, so
// that GetLogicalDrives and GetDriveType see it at once. Used by the snooper's test fixtures.
#include <windows.h>
#include <winioctl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Wine's mount manager request that defines a drive; the Unix path follows the record.
constexpr DWORD kDefineUnixDrive = CTL_CODE('m', 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);
struct UnixDrive {
  ULONG size, type, fsType;
  DWORD serial;
  ULONGLONG unixDevice;
  WCHAR letter;
  USHORT mountPointOffset, deviceOffset, labelOffset;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: MapWineDrive LETTER TYPE UNIXPATH\n");
    return 2;
  }
  std::vector<char> request(sizeof(UnixDrive) + std::strlen(argv[3]) + 1);
  UnixDrive drive = {};
  drive.size = static_cast<ULONG>(request.size());
  drive.type = static_cast<ULONG>(std::atoi(argv[2]));
  drive.letter = static_cast<WCHAR>(argv[1][0]);
  drive.mountPointOffset = sizeof drive;
  std::memcpy(request.data(), &drive, sizeof drive);
  std::strcpy(request.data() + sizeof drive, argv[3]);

  HANDLE manager = CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD returned = 0;
  const bool done =
      manager != INVALID_HANDLE_VALUE &&
      DeviceIoControl(manager, kDefineUnixDrive, request.data(), drive.size, nullptr, 0, &returned, nullptr);
  if (manager != INVALID_HANDLE_VALUE) CloseHandle(manager);
  const char root[] = {argv[1][0], ':', '\\', 0};
  if (!done || GetDriveTypeA(root) != drive.type) {
    std::fprintf(stderr, "MapWineDrive: %s could not be mapped (error %lu)\n", root, GetLastError());
    return 1;
  }
  return 0;
}
