#pragma once
// What the snooper reads a page as: the file's lines joined with CR LF, a line ending at CR LF,
// at a lone LF or at a lone CR; every line, the last one too, is followed by CR LF.
#include <string>
#include <string_view>

namespace snoop {

std::string JoinLines(std::string_view bytes);

}  // namespace snoop
