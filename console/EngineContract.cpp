#include "console/EngineContract.h"

#include <windows.h>

#include <cstring>

#include "console/SettingsStore.h"
#include "console/ShellOpen.h"
#include "console/SystemProbes.h"

namespace engine {

std::string LoaderPath() { return probes::SystemDir() + "\\mslspc.exe"; }
std::string ProviderPath() { return probes::SystemDir() + "\\lspcs.dll"; }

bool LspInstalled() {
  HKEY raw = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Winsock2", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                      nullptr, &raw, nullptr) != ERROR_SUCCESS)
    return false;
  const settings::RegKey winsock2(raw);
  HKEY provider = nullptr;
  if (RegOpenKeyExA(winsock2.get(), "tcprov", 0, KEY_READ, &provider) != ERROR_SUCCESS) return false;
  RegCloseKey(provider);
  return probes::FileIsPresent(ProviderPath());
}

bool OldEngineInstalled() {
  if (probes::WindowsVersionText().rfind("NT", 0) == 0) return true;
  const std::string path = probes::SystemDir() + "\\WSOCK32.DLL";
  if (!probes::FileIsPresent(path)) return false;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The mark is 11 bytes that start 16 bytes before the end of the file.
  char mark[11] = {};
  DWORD read = 0;
  const DWORD size = GetFileSize(file, nullptr);
  const bool ok =
      size != INVALID_FILE_SIZE && size >= 16 &&
      SetFilePointer(file, static_cast<LONG>(size - 16), nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
      ReadFile(file, mark, sizeof mark, &read, nullptr) && read == sizeof mark;
  CloseHandle(file);
  return ok && std::memcmp(mark, "QMVFILTERAB", sizeof mark) == 0;
}

std::string LoaderParameters(bool reload) {
  return ProviderPath() + (reload ? " 1 " : " 0 ") + probes::WindowsDir() + "\\hglsplog.txt";
}

void StartLoader(bool reload) { console::ShellOpen(nullptr, LoaderPath(), LoaderParameters(reload)); }

}  // namespace engine
