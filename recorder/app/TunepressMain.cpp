// tunepress entry point.
#include <windows.h>

#include <memory>

#include "recorder/app/CTunepressApp.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  // The track list and the drive are too big for the stack.
  auto application = std::make_unique<app::CTunepressApp>();
  return application->InitInstance(commandLine);
}
