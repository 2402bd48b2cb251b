#include "console/ui/Component.h"

#include "console/ui/Form.h"

namespace ui {

Component::~Component() {
  if (form_) form_->Unregister(*this);
}

void Component::Attach(Form& form) {
  if (form_) form_->Unregister(*this);
  form_ = &form;
  form.Register(*this);
}

}  // namespace ui
