#include "console/filters/testing/TestServers.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace filters::testing {

std::string ServersDir() {
  char value[MAX_PATH] = {};
  if (!GetEnvironmentVariableA("HG_SERVERS_DIR", value, MAX_PATH)) return {};
  // servers.sh writes Unix paths; Wine shows the Unix root as drive Z.
  std::string dir = std::string("Z:").append(value);
  for (char& c : dir)
    if (c == '/') c = '\\';
  return dir;
}

std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int ServerPort(const std::string& name) {
  for (const std::string& line : FileLines(ServersDir() + "\\ports.txt"))
    if (line.rfind(name + "=", 0) == 0) return std::stoi(line.substr(name.size() + 1));
  return 0;
}

void Serve(const std::string& urlPath, const std::string& bytes) {
  std::string path = ServersDir() + "\\www";
  std::size_t start = 1;
  for (std::size_t slash = urlPath.find('/', start); slash != std::string::npos; slash = urlPath.find('/', start)) {
    path.append("\\").append(urlPath, start, slash - start);
    CreateDirectoryA(path.c_str(), nullptr);
    start = slash + 1;
  }
  std::ofstream(path + "\\" + urlPath.substr(start), std::ios::binary) << bytes;
}

std::vector<std::string> AccessLog(int port, const std::string& part) {
  std::vector<std::string> found;
  for (const std::string& line : FileLines(ServersDir() + "\\logs\\port" + std::to_string(port) + ".log"))
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

std::string ProxyLog() {
  std::ifstream in(ServersDir() + "\\logs\\tinyproxy.log", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace filters::testing
