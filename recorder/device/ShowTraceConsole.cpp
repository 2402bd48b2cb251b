// Outside Windows (the portable build) trace texts go to the standard error stream.
#include <cstdio>

#include "recorder/device/ShowTrace.h"

namespace device {

void DefaultShowTrace(const char* text) { std::fprintf(stderr, "trace: %s\n", text); }

}  // namespace device
