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
