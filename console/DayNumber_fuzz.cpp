// Stored "Last" and "Last Use" values are outside input: any text must parse to nothing or to a
// day number that the calendar arithmetic and the formatter take without overflow.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/DayNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char separator : {'.', ','}) {
    const auto day = daynumber::Parse(text, separator);
    if (!day) continue;
    const daynumber::CivilTime t = daynumber::ToCivil(*day);
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) __builtin_trap();
    daynumber::Format(*day, separator);
  }
  return 0;
}
