#pragma once

#include <windows.h>

// Draws text at (x, y) in textColour over a 2-pixel square contour in
// contourColour: 25 shifted draws, then the letters. Leaves font selected,
// textColour set and the background mode TRANSPARENT; restores nothing.
void DrawOutlinedText(HDC dc, COLORREF contourColour, COLORREF textColour,
                      HFONT font, int x, int y, const char* text);
