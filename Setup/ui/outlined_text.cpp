#include "ui/outlined_text.h"

#include "ui/banner_layout.h"
#include "ui/paint_math.h"

HFONT CreateBannerFont(int height) {
  LOGFONTW font = {};
  font.lfHeight = height;
  font.lfWeight = FW_BOLD;
  font.lfItalic = 1;
  lstrcpyW(font.lfFaceName, kBannerFontFace);
  return CreateFontIndirectW(&font);
}

void DrawOutlinedText(HDC dc, COLORREF contourColour, COLORREF textColour,
                      HFONT font, int x, int y, const wchar_t* text, int rim) {
  UINT length = (UINT)lstrlenW(text);
  // A window laid out from the right reads its texts right to left: the
  // bidirectional rules order the runs from the right, so Latin names and
  // numbers in Arabic or Hebrew stand where their readers expect them.
  UINT reading = (GetLayout(dc) & LAYOUT_RTL) ? ETO_RTLREADING : 0;
  SetTextColor(dc, contourColour);
  SelectObject(dc, font);
  for (int dx = -rim; dx <= rim; ++dx) {
    for (int dy = -rim; dy <= rim; ++dy) {
      SetBkMode(dc, TRANSPARENT);
      // x and y may come straight from setup.ini: the shift is formed wide.
      ExtTextOutW(dc, OffsetPosition(x, dx), OffsetPosition(y, dy), reading,
                  NULL,
                  text, length, NULL);
    }
  }
  SetTextColor(dc, textColour);
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, x, y, reading, NULL, text, length, NULL);
}
