#pragma once

#include <windows.h>

#include "res/resource.h"

// Page results: the number of the button that ended the page.
enum { kResultNext = IDOK, kResultCancel = IDCANCEL, kResultBack = IDC_BACK };

// Dialog procedure of all five pages. Tells them apart by the hidden marker
// control numbered like the page's template; ends a page with kResultNext,
// kResultCancel or kResultBack. Main thread only.
INT_PTR CALLBACK PageDlgProc(HWND page, UINT message, WPARAM wParam,
                             LPARAM lParam);

// Opens page `number` (its template's number) as a modal dialog owned by
// the backdrop, laid out like the backdrop; returns the page's result, or
// -1 or 0 when it could not be shown.
INT_PTR ShowPage(int number);

// Loads the icon file named by [dialog] bannericon, which every page draws
// in its header band: its image nearest to width x height, or with 0, 0 its
// first image at its own size. Null when there is none or it cannot be
// loaded.
HICON LoadBannerIcon(int width, int height);
