// A program that carries a version resource, for tests of version probes. Started as the engine
// loader, it leaves its command line in "<its own path>.args".
#include <windows.h>

#include <fstream>
#include <string>

int main() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::ofstream(std::string(path) + ".args") << GetCommandLineA();
  return 0;
}
