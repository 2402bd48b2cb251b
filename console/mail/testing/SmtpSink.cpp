#include "console/mail/testing/SmtpSink.h"

#include <windows.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace mail::testing {
namespace {

// Wine shows the Unix root as drive Z:.
std::string WindowsPath(const std::string& unixPath) {
  std::string path = "Z:";
  path += unixPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

template <typename F>
bool WaitUntil(F condition, std::chrono::milliseconds wait) {
  const auto end = std::chrono::steady_clock::now() + wait;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string Unhex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

ReceivedMail ParseSummary(std::istream& in) {
  ReceivedMail m;
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    const std::string key = line.substr(0, tab);
    const std::string value = tab == std::string::npos ? "" : line.substr(tab + 1);
    if (key == "mail_from") m.mailFrom = value;
    else if (key == "rcpt") m.rcpt.push_back(value);
    else if (key == "to") m.to = value;
    else if (key == "subject") m.subject = value;
    else if (key == "from_name") m.fromName = value;
    else if (key == "from_addr") m.fromAddr = value;
    else if (key == "x_mailer") m.xMailer = value;
    else if (key == "charset") m.charset = value;
    else if (key == "body") m.body.push_back(value);
    else if (key == "attachment") {
      const std::size_t split = value.find('\t');
      m.attachments.emplace_back(value.substr(0, split), Unhex(value.substr(split + 1)));
    }
  }
  return m;
}

}  // namespace

SmtpSink::SmtpSink() {
  const std::string unixDir = std::string(MAIL_TEST_STATE_ROOT) + "/sink-" + std::to_string(GetCurrentProcessId()) +
                              "-" + std::to_string(GetTickCount());
  stateDir_ = WindowsPath(unixDir);
  CreateDirectoryA(WindowsPath(MAIL_TEST_STATE_ROOT).c_str(), nullptr);
  CreateDirectoryA(stateDir_.c_str(), nullptr);
  // Wine starts a Unix program given by its Z: path; it gets its arguments unchanged.
  const std::string python = WindowsPath("/usr/bin/python3");
  std::string commandLine = "\"";
  commandLine += python;
  commandLine += "\" ";
  commandLine += MAIL_SINK_SCRIPT;
  commandLine += " ";
  commandLine += unixDir;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(python.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const std::string portsFile = stateDir_ + "\\ports.txt";
  if (!WaitUntil([&] { return Exists(portsFile); }, std::chrono::seconds(60))) return;
  std::ifstream in(portsFile);
  std::string mode;
  unsigned short port = 0;
  while (in >> mode >> port) ports_[mode] = port;
}

SmtpSink::~SmtpSink() {
  std::ofstream(stateDir_ + "\\stop").put('\n');
  WaitUntil([&] { return Exists(stateDir_ + "\\stopped"); }, std::chrono::seconds(30));
}

unsigned short SmtpSink::Port(const std::string& behaviour) const {
  const auto found = ports_.find(behaviour);
  return found == ports_.end() ? 0 : found->second;
}

std::vector<ReceivedMail> SmtpSink::Received() const {
  std::vector<ReceivedMail> all;
  for (int n = 1;; ++n) {
    std::ifstream in(stateDir_ + "\\msg-" + std::to_string(n) + ".txt", std::ios::binary);
    if (!in) return all;
    all.push_back(ParseSummary(in));
  }
}

bool SmtpSink::WaitForMessages(std::size_t count, std::chrono::milliseconds wait) const {
  return WaitUntil([&] { return Exists(stateDir_ + "\\msg-" + std::to_string(count) + ".txt"); }, wait);
}

}  // namespace mail::testing
