// Reads the list view of another process: its messages carry pointers, so the buffers are made
// inside that process.
#pragma once

#include <windows.h>

#include <string>

namespace tunepress_e2e {

class RemoteListView {
 public:
  explicit RemoteListView(HWND list);
  ~RemoteListView();
  RemoteListView(const RemoteListView&) = delete;
  RemoteListView& operator=(const RemoteListView&) = delete;

  int Count() const;
  std::string Text(int row, int column) const;
  // The row's line in screen coordinates.
  RECT RowOnScreen(int row) const;
  int Focused() const;

 private:
  HWND list_;
  HANDLE process_ = nullptr;
  char* remote_ = nullptr;  // room for an item record and its text, in the list's process
};

// Presses and releases a mouse button at a point of the screen, as a person would.
void ClickAt(POINT screenPoint, bool rightButton);

}  // namespace tunepress_e2e
