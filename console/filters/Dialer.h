#pragma once
// What the downloads ask of dial-up networking, and the status texts it reports.
#include <string>
#include <vector>

namespace dialup {

class DialerEvents {
 public:
  virtual ~DialerEvents() = default;
  virtual void RasStatusChange(const std::string& text) = 0;
};

class Dialer {
 public:
  virtual ~Dialer() = default;
  virtual std::vector<std::string> Entries() = 0;  // the phone book; empty when RAS is missing
  virtual void SetService(const std::string& entry) = 0;  // empty: no dialling
  virtual const std::string& Service() const = 0;
  // Dials the service with its stored parameters; returns once connected (true) or failed,
  // cancelled or timed out (false, LastError says which).
  virtual bool Connect() = 0;
  virtual const std::string& LastError() const = 0;
  // Ends the connection only when this dialer made it.
  virtual void HangUp() = 0;
  // Stops a dial in progress and hangs up what this dialer made.
  virtual void Cancel() = 0;
};

}  // namespace dialup
