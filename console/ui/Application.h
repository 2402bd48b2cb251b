#pragma once
// Run-wide state of the form framework: the hidden application window whose title names the
// program, the help file and the message loop.
#include <windows.h>

#include <string>

namespace ui {

class Application {
 public:
  // Creates the hidden application window titled after the program file (without extension).
  static void Initialize(HINSTANCE instance);
  static HINSTANCE Instance();
  static HWND Handle();
  static const char* ClassName() { return "TApplication"; }
  static std::string Title();
  static void SetTitle(const std::string& title);
  static std::string HelpFile();  // full path beside the program
  static void SetHelpFile(const std::string& name);
  // Opens the help file at a topic, from a window of ours.
  static void ShowHelpTopic(HWND owner, const std::string& topic);
  static std::string ExeName();
  // While busy, every form shows the hourglass.
  static bool Busy();
  static void SetBusy(bool busy);
  // Runs until WM_QUIT; keyboard navigation works in whichever form is active.
  static int Run();
  // Dispatches one message the way the loop does; false on WM_QUIT (which is posted back).
  static bool ProcessMessage(MSG& msg);
};

}  // namespace ui
