#include "console/ui/Timer.h"

#include "console/ui/Form.h"

namespace ui {

Timer::~Timer() {
  if (owner_ && owner_->Handle()) KillTimer(owner_->Handle(), id_);
  if (owner_) owner_->UnregisterTimer(*this);
}

void Timer::Create(Form& owner, UINT interval, bool enabled) {
  owner_ = &owner;
  id_ = static_cast<UINT_PTR>(owner.NextId());
  interval_ = interval;
  enabled_ = enabled;
  owner.RegisterTimer(*this);
  Restart();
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
  if (!owner_) return;
  KillTimer(owner_->Handle(), id_);
  if (enabled_ && interval_ > 0) SetTimer(owner_->Handle(), id_, interval_, nullptr);
}

void Timer::Fire() {
  if (enabled_ && OnTimer) OnTimer();
}

}  // namespace ui
