// hgpanel entry point.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include "console/StartUp.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  InitCommonControls();
  return console::RunConsole(instance);
}
