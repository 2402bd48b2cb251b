#pragma once
// A timer of a form: OnTimer runs on the form's thread every Interval milliseconds.
#include <windows.h>

#include <functional>

namespace ui {

class Form;

class Timer {
 public:
  Timer() = default;
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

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
  void Restart();
  Form* owner_ = nullptr;
  UINT_PTR id_ = 0;
  UINT interval_ = 1000;
  bool enabled_ = false;
};

}  // namespace ui
