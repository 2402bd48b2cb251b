#pragma once
// A timer of a form: OnTimer runs on the form's thread every Interval milliseconds. It counts
// from the moment the form's window exists.
#include <windows.h>

#include <functional>

#include "console/ui/Component.h"

namespace ui {

class Timer : public Component {
 public:
  ~Timer() override;

  void Create(Form& owner, UINT interval, bool enabled = true);
  UINT_PTR Id() const { return id_; }
  UINT Interval() const { return interval_; }
  // Setting the interval restarts the count, as a person would expect of a countdown.
  void SetInterval(UINT interval);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::function<void()> OnTimer;
  void Fire();

 private:
  void HandleCreated() override { Restart(); }
  void Restart();
  UINT_PTR id_ = 0;
  UINT interval_ = 1000;
  bool enabled_ = false;
};

}  // namespace ui
