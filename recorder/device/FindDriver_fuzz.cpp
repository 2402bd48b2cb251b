// driver.lst lines against a product: the first input byte sets the product's length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "recorder/device/FindDriver.h"

using namespace device;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t productLength = data[0] % 17;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string_view product = rest.substr(0, productLength);
  const std::string_view line = rest.substr(product.size());
  std::string driverName;
  if (MatchDriverLine(line, product, driverName) && driverName.size() > line.size()) std::abort();
  return 0;
}
