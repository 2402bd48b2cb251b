#include "testbed/aspi/CdAddress.h"

#include <cstdio>

namespace testbed {

std::string MsfText(int frames) {
  Msf msf = FramesToMsf(frames);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", msf.minute, msf.second, msf.frame);
  return text;
}

}  // namespace testbed
