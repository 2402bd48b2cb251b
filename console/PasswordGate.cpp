#include "console/PasswordGate.h"

namespace console {
namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

LoginOutcome CheckLogin(const std::string& primary, const std::string& maintenance,
                        const std::string& entered) {
  if (entered.empty()) return LoginOutcome::Refused;
  const bool isMaintenance = !maintenance.empty() && SameTextIgnoringCase(entered, maintenance);
  if (!SameTextIgnoringCase(entered, primary) && !isMaintenance) return LoginOutcome::Refused;
  return isMaintenance && primary != maintenance ? LoginOutcome::Maintenance : LoginOutcome::Normal;
}

}  // namespace console
