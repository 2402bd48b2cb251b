// A static control that opens a web address when clicked: drawn in link colours, with the
// address as its tool tip and a hand cursor.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "recorder/ui/Control.h"

namespace app {

class CHyperLink : public dlg::Control {
 public:
  // Option bits.
  static constexpr DWORD kUnderline = 0x01;
  static constexpr DWORD kUseHover = 0x02;
  static constexpr DWORD kAutoSize = 0x04;
  static constexpr DWORD kOpenOnPress = 0x08;
  static constexpr DWORD kFocusOnClick = 0x10;
  static constexpr DWORD kNoHandCursor = 0x20;
  static constexpr DWORD kNoFocusColour = 0x40;
  static constexpr COLORREF kSystemHighlight = static_cast<COLORREF>(-1);

  // How the address is opened; tests replace them. `shellOpen` returns the shell's result (above
  // 32 is success), `run` starts a command line, `tell` shows the failure.
  struct Opener {
    std::function<INT_PTR(const std::string& address)> shellOpen;
    std::function<bool(const std::string& commandLine)> run;
    std::function<void(const std::string& text)> tell;
  };
  static Opener& Opening();

  CHyperLink() = default;
  ~CHyperLink() override;

  // Takes over a static control of a dialog.
  void Attach(HWND control);
  void SetURL(const std::string& address);
  const std::string& URL() const { return url_; }
  // Shared by all links; a hover colour of kSystemHighlight takes the system's highlight.
  static void SetColours(COLORREF normal, COLORREF focused, COLORREF visited, COLORREF hover = kSystemHighlight);
  void SetOptions(DWORD options);
  DWORD Options() const { return options_; }
  void SetVisited(bool visited);
  bool Visited() const { return visited_; }
  void SetLinkCursor(HCURSOR cursor) { cursor_ = cursor; }

  // The colour the text has now.
  COLORREF TextColour() const;
  bool Hovering() const { return hovering_; }
  bool Focused() const { return focused_; }
  // Opens the address: through the shell, else with the ".htm" program; tells when both fail.
  bool OpenLink();

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Paint();
  void ApplyFont();
  void FitToText();
  void Redraw() { InvalidateRect(hwnd_, nullptr, TRUE); }
  void MouseMoved(POINT point);

  std::string url_;
  DWORD options_ = kUnderline | kAutoSize | kFocusOnClick;
  HFONT font_ = nullptr;
  HWND tooltip_ = nullptr;
  HCURSOR cursor_ = nullptr;
  bool hovering_ = false;
  bool focused_ = false;
  bool visited_ = false;
};

}  // namespace app
