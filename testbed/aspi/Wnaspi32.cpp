// WNASPI32.DLL of the test bed: the ASPI for Win32 entry points (all __cdecl, as Adaptec's
// wnaspi32.h declares them) over the emulated adapters and recorders of AspiBus.
#include <windows.h>

#include "testbed/aspi/AspiBus.h"

namespace {
testbed::AspiBus* bus = nullptr;
}

extern "C" {

DWORD __cdecl GetASPI32SupportInfo() { return bus->SupportInfo(); }

DWORD __cdecl SendASPI32Command(void* srb) { return bus->Send(srb); }

BOOL __cdecl GetASPI32Buffer(testbed::ASPI32BUFF* buffer) { return bus->GetBuffer(buffer); }

BOOL __cdecl FreeASPI32Buffer(testbed::ASPI32BUFF* buffer) {
  if (!buffer || !buffer->AB_BufPointer) return FALSE;
  BOOL ok = VirtualFree(buffer->AB_BufPointer, 0, MEM_RELEASE);
  if (ok) buffer->AB_BufPointer = nullptr;
  return ok;
}

// Windows 95 device-node translation; there are no device nodes here.
BOOL __cdecl TranslateASPI32Address(DWORD*, DWORD*) { return FALSE; }

DWORD __cdecl GetASPI32DLLVersion() { return 0x00003C04; }  // 4.60

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(module);
    bus = new testbed::AspiBus(module);
  } else if (reason == DLL_PROCESS_DETACH) {
    delete bus;
    bus = nullptr;
  }
  return TRUE;
}

}  // extern "C"
