#pragma once
// Base64 as MIME bodies carry it (RFC 2045 section 6.8): lines of at most 76 characters.
#include <string>
#include <string_view>
#include <vector>

namespace mail {

std::string Base64Encode(std::string_view bytes);
// The encoding cut into lines of 76 characters (the last one shorter); none for no bytes.
std::vector<std::string> Base64Lines(std::string_view bytes);

}  // namespace mail
