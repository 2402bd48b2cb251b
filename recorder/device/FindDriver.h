// driver.lst: which recorder class drives which drive model. A line starting with ";" is a
// comment; any other line starts (after blanks) with a driver name, ended by a blank, "(" or
// ":", and names the drive by its INQUIRY product identification anywhere on the line.
#pragma once

#include <string>
#include <string_view>

namespace device {

// 1 when a line of `listFile` names `product` (case ignored), with `driverName` set to that
// line's driver name; else 0 and an empty `driverName`. `vendor` takes no part in the match.
int FindDriver(const char* vendor, const char* product, std::string& driverName, const char* listFile);

// One line of the list against an upper-case product; true with the driver name on a match.
bool MatchDriverLine(std::string_view line, std::string_view upperProduct, std::string& driverName);

}  // namespace device
