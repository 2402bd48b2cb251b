#pragma once
// The start-up password rule. Portable.
#include <string>

namespace console {

enum class LoginOutcome { Normal, Maintenance, Refused };

// Equal when the texts differ at most in the letter case of ASCII letters.
bool SameTextIgnoringCase(const std::string& a, const std::string& b);

// `entered` is what the user typed with a primary password set. The maintenance password
// grants maintenance mode only when it differs from the primary one.
LoginOutcome CheckLogin(const std::string& primary, const std::string& maintenance,
                        const std::string& entered);

}  // namespace console
