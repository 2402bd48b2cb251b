#include "console/ui/Timer.h"

#include "console/ui/Form.h"

namespace ui {

Timer::~Timer() {
  Form* owner = OwnerForm();
  if (!owner) return;
  if (owner->HandleAllocated()) KillTimer(owner->Handle(), id_);
  owner->UnregisterTimer(*this);
}

void Timer::Create(Form& owner, UINT interval, bool enabled) {
  id_ = static_cast<UINT_PTR>(owner.NextId());
  interval_ = interval;
  enabled_ = enabled;
  owner.RegisterTimer(*this);
  Attach(owner);
}

void Timer::SetInterval(UINT interval) {
  interval_ = interval;
  Restart();
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}

void Timer::Restart() {
  Form* owner = OwnerForm();
  if (!owner || !owner->HandleAllocated()) return;
  KillTimer(owner->Handle(), id_);
  if (enabled_ && interval_ > 0) SetTimer(owner->Handle(), id_, interval_, nullptr);
}

void Timer::Fire() {
  if (enabled_ && OnTimer) OnTimer();
}

}  // namespace ui
