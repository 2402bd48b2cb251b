// Device replies are outside input: no offset or length they carry may lead outside the reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "recorder/device/MmcReplies.h"

using namespace device;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> reply(data, size);
  for (size_t bufferSize : {size_t{0}, size_t{56}, size_t{256}}) {
    const ModePageLocation page = LocateModePage(reply, bufferSize);
    if (page.status != ModePageStatus::NoPage && page.offset + page.length > size) std::abort();
    if (page.status == ModePageStatus::Found && page.length > bufferSize) std::abort();
  }
  ParseDiscInfo(reply);
  ParseGapLengths(reply);
  const InquiryIdentity id = ParseInquiryIdentity(reply);
  if (id.product.size() > 16 || id.vendor.size() > 8 || id.revision.size() > 4) std::abort();
  return 0;
}
