#include "tests/tunepress/PreviewDriving.h"

#include "recorder/app/resource.h"
#include "tests/tunepress/RemoteListView.h"

namespace tunepress_e2e {

using namespace e2e;

namespace {

// The preview dialog of the process: its caption names the file once it plays.
HWND FindPreview(const RunningProgram& program, const std::string& playing, bool& plays) {
  for (HWND window : program.TopWindows()) {
    const std::string caption = Text(Control{window});
    if (caption != playing && caption != "Play Sound") continue;
    plays = caption == playing;
    return window;
  }
  return nullptr;
}

}  // namespace

Preview PreviewFirstRow(const RunningProgram& program, Control main, const std::string& screenshot,
                        bool toTheEnd) {
  RemoteListView list(FindById(main, IDC_PLAYLIST).hwnd);
  if (list.Count() == 0) return Preview::NotShown;
  const RECT row = list.RowOnScreen(0);
  POINT point{row.left + 20, (row.top + row.bottom) / 2};
  // The press goes to the list itself: a real click can land on whatever the desktop holds on
  // top at that moment.
  const HWND listWindow = FindById(main, IDC_PLAYLIST).hwnd;
  ScreenToClient(listWindow, &point);
  PostMessageA(listWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
  PostMessageA(listWindow, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  if (!WaitUntil([&] { return list.Focused() == 0; })) return Preview::NotShown;
  PostMessageA(main.hwnd, WM_COMMAND, ID_PLAY, 0);
  const std::string playing = "Playing: " + list.Text(0, 0) + ".MP3";
  bool plays = false;
  Control preview{nullptr};
  if (!WaitUntil([&] { return (preview.hwnd = FindPreview(program, playing, plays)) != nullptr; })) {
    return Preview::NotShown;
  }
  Screenshot(preview, screenshot);
  if (!toTheEnd) Click(FindById(preview, IDOK));
  // A file plays out in its own length at most, and a silent dialog stays until Stop.
  if (!WaitUntil([&] { return !IsWindow(preview.hwnd); }, std::chrono::seconds(120)))
    return Preview::NotShown;
  return plays ? Preview::Played : Preview::Silent;
}

}  // namespace tunepress_e2e
