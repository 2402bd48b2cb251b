#pragma once
// The system's rich edit control (RICHEDIT20A): loads rich-text files formatted and any other
// file as plain text, and saves its content as rich text. Its window is needed for both, so
// they make the form's window when it does not exist yet.
#include <string>

#include "console/ui/Control.h"

namespace ui {

class RichEdit : public Control {
 public:
  // Files beyond this size are refused rather than held in memory and on screen.
  static constexpr long long kMaxFileBytes = 16LL * 1024 * 1024;

  void Create(Container& parent, int x, int y, int width, int height);
  void SetReadOnly(bool readOnly);
  void SetWordWrap(bool wrap);
  bool WordWrap() const { return wordWrap_; }
  // Errors ("Cannot open file ...", too large) are exceptions; the content is then unchanged.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path);  // as rich text; "Cannot create file ..." on error
  void Clear();

 protected:
  void HandleCreated() override;
  void ApplyState() override;

 private:
  bool readOnly_ = false;
  bool wordWrap_ = true;
};

}  // namespace ui
