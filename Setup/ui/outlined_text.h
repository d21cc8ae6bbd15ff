#pragma once

#include <windows.h>

// Draws text at (x, y) in textColour over a square contour `rim` pixels wide
// in contourColour: (2 rim + 1) squared shifted draws, then the letters
// (kOutlineRim at 96 DPI: 25 draws). Leaves font selected, textColour set
// and the background mode TRANSPARENT; restores nothing. On a mirrored dc
// (a window laid out from the right) the text reads right to left.
void DrawOutlinedText(HDC dc, COLORREF contourColour, COLORREF textColour,
                      HFONT font, int x, int y, const wchar_t* text, int rim);

// Creates the bold italic kBannerFontFace font with character cells height
// pixels high, in which the banner lines and the pages' header text are
// drawn. The caller deletes it; null when GDI cannot create it.
HFONT CreateBannerFont(int height);
