// What the setup does for people who use Windows' accessibility: the texts
// it paints itself are held in windows that accessibility clients read, and
// its own colours give way to the system's in high contrast mode.
#pragma once

#include <windows.h>

#include "ui/high_contrast.h"

// ChoosePaintColours for the high contrast state and system colours of this
// moment. Asked at every paint, so that a switch shows at the next one.
PaintColours CurrentPaintColours(COLORREF text, COLORREF contour);

// Fills area with the plain ground of high contrast, in place of the
// backdrop's gradient or the header band's strips.
void PaintPlainGround(HDC dc, const RECT* area, COLORREF ground);

// A child of parent covering `area` that holds `text`, which the parent
// paints itself, for accessibility clients: a static control's accessible
// name is its window text (oleacc's proxy of the standard controls, Wine's
// too). It paints no pixel: it is owner-drawn and no one answers its
// WM_DRAWITEM, and its parent (no WS_CLIPCHILDREN) paints under it as
// before. It is put first among its siblings, where clients start reading,
// alone in its group, so that the dialog manager's arrow keys never give it
// the focus, and without a prefix, so that an '&' in it is no mnemonic.
HWND CreateSpokenText(HWND parent, const wchar_t* text, const RECT* area);
