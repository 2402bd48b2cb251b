#pragma once
// The loopback servers that servers.sh started for this run, as seen from a Windows program
// under Wine: their ports, nginx's web root and their logs. HG_SERVERS_DIR names their folder.
#include <string>
#include <vector>

namespace filters::testing {

std::string ServersDir();  // as a Windows path, empty when HG_SERVERS_DIR is not set
// Ports "a", "b", "c" (nginx) and "proxy" (tinyproxy); 0 when unknown.
int ServerPort(const std::string& name);
// Writes `bytes` into nginx's web root under `urlPath` ("/folder/file").
void Serve(const std::string& urlPath, const std::string& bytes);
// The lines "<port> GET <path> HTTP/1.0" of requests whose path holds `part`.
std::vector<std::string> AccessLog(int port, const std::string& part);
std::string ProxyLog();

std::vector<std::string> FileLines(const std::string& path);

}  // namespace filters::testing
