#pragma once
// What a form is made of. A component belongs to one form and keeps its state in itself until
// the form's window exists; the form then asks each component, in the order they were declared,
// to make its own window part (a child window, the menu bar, a timer, tooltips).
#include <windows.h>

namespace ui {

class Form;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Form* OwnerForm() const { return form_; }

 protected:
  // Joins the form; the form's window may already exist, in which case the part is made now.
  void Attach(Form& form);
  // The form's window has just been made: make this component's part of it.
  virtual void HandleCreated() = 0;
  // Every part of the form's window has been made (for parts that refer to others).
  virtual void PartsCreated() {}

 private:
  friend class Form;
  Form* form_ = nullptr;
};

// Where a control sits: directly on a form or on a page of a page control.
class Container {
 public:
  virtual Form& ParentForm() = 0;
  // The window the child controls are created in; made on demand.
  virtual HWND ContainerHandle() = 0;

 protected:
  ~Container() = default;
};

}  // namespace ui
