#pragma once
// File-name masks as the system's directory search reads them: "*" stands for any run of
// characters, "?" for any one, and letter case does not count.
#include <string_view>

namespace snoop {

bool NameMatchesMask(std::string_view name, std::string_view mask);

}  // namespace snoop
