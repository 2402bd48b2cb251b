#pragma once

#include <cstdint>

// The most memory this process has had resident so far, in KiB.
std::int64_t PeakMemoryKiB();
// Processor time (user and system) this process has used so far, in seconds. On a machine shared
// with other work it measures the decoding far more steadily than the wall clock.
double CpuSeconds();
