#include "recorder/app/LinkCommand.h"

namespace app {

std::string LinkCommand(const std::string& registered, const std::string& address) {
  std::string command = registered;
  if (const std::size_t quoted = command.find("\"%1\""); quoted != std::string::npos) {
    command.erase(quoted);
  } else if (const std::size_t bare = command.find("%1"); bare != std::string::npos) {
    command.erase(bare);
  }
  return command + " " + address;
}

}  // namespace app
