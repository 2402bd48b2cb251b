#pragma once
// Writes 8-bit RGB pictures as PNG files (ISO/IEC 15948), uncompressed: screenshots are small
// and this keeps the test driver free of a compression library.
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// `rgb` holds height rows of width × 3 bytes, top row first.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace e2e
