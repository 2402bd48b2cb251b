#pragma once
// A page control: tabs over a stack of pages, each page a container for its own controls.
// OnChanging runs before the user leaves a page and may refuse (return false); OnChange runs
// after the new page is shown. Choosing a page from code runs neither.
#include <functional>
#include <string>
#include <vector>

#include "console/ui/Control.h"

namespace ui {

class PageControl;

class TabSheet : public Control, public Container {
 public:
  // Adds this page as the last tab of `pages`.
  void Create(PageControl& pages, const std::string& caption);
  Form& ParentForm() override;
  HWND ContainerHandle() override { return Handle(); }

 protected:
  void ApplyState() override;

 private:
  PageControl* pages_ = nullptr;
};

class PageControl : public Control {
 public:
  void Create(Container& parent, int x, int y, int width, int height);
  std::function<bool()> OnChanging;
  std::function<void()> OnChange;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TabSheet& Page(int index) const { return *pages_.at(static_cast<std::size_t>(index)); }
  int ActivePageIndex() const { return active_; }
  TabSheet& ActivePage() const { return Page(active_); }
  void SetActivePage(const TabSheet& page);
  void SetActivePageIndex(int index);
  // The area of the pages, in the parent's client coordinates.
  RECT PageBounds();

  LRESULT Notify(NMHDR& header) override;

 protected:
  void ApplyState() override;

 private:
  friend class TabSheet;
  Container& Parent() const { return *parent_; }
  void AddPage(TabSheet& page);
  void InsertTab(int index);
  void ShowActivePage();

  Container* parent_ = nullptr;
  std::vector<TabSheet*> pages_;
  int active_ = 0;
};

}  // namespace ui
