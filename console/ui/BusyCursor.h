#pragma once
// Shows the hourglass for its lifetime and puts the cursor back however the work ends.
#include "console/ui/Application.h"

namespace ui {

class BusyCursor {
 public:
  BusyCursor() : wasBusy_(Application::Busy()) { Application::SetBusy(true); }
  ~BusyCursor() { Application::SetBusy(wasBusy_); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool wasBusy_;
};

}  // namespace ui
