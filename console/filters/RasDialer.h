#pragma once
// Dial-up through the Remote Access Service, loaded at run time so that the console runs on
// systems without it. The dial is asynchronous; the windows stay alive while it goes on.
#include <windows.h>
#include <ras.h>

#include "console/filters/Dialer.h"

namespace dialup {

class RasDialer : public Dialer {
 public:
  explicit RasDialer(std::string library = "RASAPI32.DLL") : library_(std::move(library)) {}
  ~RasDialer() override;
  RasDialer(const RasDialer&) = delete;
  RasDialer& operator=(const RasDialer&) = delete;

  void SetEvents(DialerEvents* events) { events_ = events; }
  void SetTimeout(unsigned ms) { timeoutMs_ = ms; }

  std::vector<std::string> Entries() override;
  void SetService(const std::string& entry) override { service_ = entry; }
  const std::string& Service() const override { return service_; }
  bool Connect() override;
  const std::string& LastError() const override { return lastError_; }
  void HangUp() override;
  void Cancel() override;

  // The text shown for a connection state.
  static std::string StatusText(RASCONNSTATE state);

 private:
  using EnumEntries = DWORD(WINAPI*)(LPCSTR, LPCSTR, LPRASENTRYNAMEA, LPDWORD, LPDWORD);
  using GetEntryDialParams = DWORD(WINAPI*)(LPCSTR, LPRASDIALPARAMSA, LPBOOL);
  using Dial = DWORD(WINAPI*)(LPRASDIALEXTENSIONS, LPCSTR, LPRASDIALPARAMSA, DWORD, LPVOID, LPHRASCONN);
  using HangUpConnection = DWORD(WINAPI*)(HRASCONN);

  bool Bind();
  bool Fail(const std::string& message);
  bool WaitForConnection();

  std::string library_;
  HMODULE module_ = nullptr;
  EnumEntries enumEntries_ = nullptr;
  GetEntryDialParams getParams_ = nullptr;
  Dial dial_ = nullptr;
  HangUpConnection hangUp_ = nullptr;
  DialerEvents* events_ = nullptr;
  unsigned timeoutMs_ = 120000;
  std::string service_;
  std::string lastError_;
  HRASCONN connection_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace dialup
