#pragma once
// The viewer's tool bar pictures, drawn here: Delete, Close, Save as, Print, Open, Help.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

namespace monitor {

// A new image list of the six 16 x 16 glyphs in tool bar order; the caller owns it.
HIMAGELIST MakeViewerGlyphs();

}  // namespace monitor
