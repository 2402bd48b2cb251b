#include "console/monitor/ViewerGlyphs.h"

#include <stdexcept>

namespace monitor {
namespace {

constexpr int kSize = 16;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

// One character a pixel: '.' transparent, k black, w white, g grey, d dark grey, r red,
// y yellow, b blue.
const char* const kGlyphs[][kSize] = {
    {// Delete
     "................", ".rr..........rr.", ".rrr........rrr.", "..rrr......rrr..", "...rrr....rrr...",
     "....rrr..rrr....", ".....rrrrrr.....", "......rrrr......", "......rrrr......", ".....rrrrrr.....",
     "....rrr..rrr....", "...rrr....rrr...", "..rrr......rrr..", ".rrr........rrr.", ".rr..........rr.",
     "................"},
    {// Close: a door and the way out
     "................", "..kkkkkkkkkk....", "..kyyyyyyyyk....", "..kyddddddyk....", "..kyddddddyk....",
     "..kyddddddyk..k.", "..kyddddddyk.kk.", "..kyddddkdykkkkk", "..kyddddkdykkkkk", "..kyddddddyk.kk.",
     "..kyddddddyk..k.", "..kyddddddyk....", "..kyddddddyk....", "..kyyyyyyyyk....", "..kkkkkkkkkk....",
     "................"},
    {// Save as: a disk
     "................", ".kkkkkkkkkkkkkk.", ".kbbwwwwwwwwbbk.", ".kbbwwwwwwwwbbk.", ".kbbwwwwwwwwbbk.",
     ".kbbwwwwwwwwbbk.", ".kbbbbbbbbbbbbk.", ".kbbbbbbbbbbbbk.", ".kbbggggggggbbk.", ".kbbggkkggggbbk.",
     ".kbbggkkggggbbk.", ".kbbggkkggggbbk.", "..kbggggggggbbk.", "...kkkkkkkkkkkk.", "................",
     "................"},
    {// Print: a printer
     "................", "....kkkkkkkk....", "....kwwwwwwk....", "....kwkkkkwk....", "....kwwwwwwk....",
     "..kkkkkkkkkkkk..", ".kggggggggggggk.", ".kgwwwwwwwwwwgk.", ".kggggggggggyrk.", ".kggggggggggggk.",
     ".kkkkkkkkkkkkkk.", "...kwwwwwwwwk...", "...kwkkkkkkwk...", "...kwwwwwwwwk...", "...kkkkkkkkkk...",
     "................"},
    {// Open: a folder
     "................", "................", "..kkkk..........", ".kyyyyk.........", ".kyyyyykkkkkkk..",
     ".kyyyyyyyyyyyk..", ".kyykkkkkkkkkkkk", ".kyykyyyyyyyyyyk", ".kykyyyyyyyyyyk.", ".kykyyyyyyyyyyk.",
     ".kkyyyyyyyyyyk..", ".kkyyyyyyyyyyk..", ".kkkkkkkkkkkkk..", "................", "................",
     "................"},
    {// Help: a question mark
     "................", ".....bbbbbb.....", "...bbbbbbbbbb...", "..bbbwwwwwbbbb..", "..bbwwbbbwwbbb..",
     ".bbbbbbbbwwbbbb.", ".bbbbbbbwwbbbbb.", ".bbbbbbwwbbbbbb.", ".bbbbbbwwbbbbbb.", ".bbbbbbbbbbbbbb.",
     "..bbbbbwwbbbbb..", "..bbbbbwwbbbbb..", "...bbbbbbbbbb...", ".....bbbbbb.....", "................",
     "................"},
};

COLORREF ColourOf(char c) {
  switch (c) {
    case 'k':
      return RGB(0, 0, 0);
    case 'w':
      return RGB(255, 255, 255);
    case 'g':
      return RGB(192, 192, 192);
    case 'd':
      return RGB(128, 128, 128);
    case 'r':
      return RGB(192, 0, 0);
    case 'y':
      return RGB(255, 224, 96);
    case 'b':
      return RGB(0, 64, 192);
    default:
      return kTransparent;
  }
}

// The glyphs side by side in one bitmap, as an image list takes them.
HBITMAP DrawStrip(HDC screen) {
  constexpr int count = static_cast<int>(sizeof kGlyphs / sizeof kGlyphs[0]);
  const HBITMAP strip = CreateCompatibleBitmap(screen, kSize * count, kSize);
  const HDC dc = CreateCompatibleDC(screen);
  const HGDIOBJ previous = SelectObject(dc, strip);
  for (int g = 0; g < count; ++g)
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) SetPixel(dc, g * kSize + x, y, ColourOf(kGlyphs[g][y][x]));
  SelectObject(dc, previous);
  DeleteDC(dc);
  return strip;
}

}  // namespace

HIMAGELIST MakeViewerGlyphs() {
  const HIMAGELIST list = ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, 6, 0);
  if (!list) throw std::runtime_error("Error creating the tool bar pictures");
  const HDC screen = GetDC(nullptr);
  const HBITMAP strip = DrawStrip(screen);
  ReleaseDC(nullptr, screen);
  ImageList_AddMasked(list, strip, kTransparent);
  DeleteObject(strip);
  return list;
}

}  // namespace monitor
