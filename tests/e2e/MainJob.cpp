// The main job's driver: runs both programs on the desktop end to end and leaves what they
// produced, with a screenshot of each, in the folder named by E2E_SCREENSHOT_DIR.
#include <cstdio>

#include "tests/e2e/E2eDriver.h"

namespace {

using namespace e2e;

bool ShowHgpanel() {
  RunningProgram program(BuiltProgram("console/hgpanel.exe"));
  Control main = program.WaitForWindow("Hearthguard 99*");
  if (!main) return false;
  std::printf("hgpanel:   %s\n", Screenshot(main, "hgpanel").c_str());
  return program.Close(main);
}

bool ShowTunepress() {
  RunningProgram program(BuiltProgram("recorder/app/tunepress.exe"));
  Control dialog = program.WaitForWindow("Tunepress 1.04");
  if (!dialog) return false;
  std::printf("tunepress: %s\n", Screenshot(dialog, "tunepress").c_str());
  return program.Close(dialog);
}

}  // namespace

int main() {
  bool ok = ShowHgpanel();
  ok = ShowTunepress() && ok;
  std::fflush(stdout);
  return ok ? 0 : 1;
}
