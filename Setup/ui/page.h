#pragma once

#include <windows.h>

enum {
  kPageInfo = 102,
  kPageAgreement = 103,
  kPageFinal = 104,
  kPageSelection = 105,
  kPageConfirm = 106,
};

// Page results: the number of the button that ended the page.
enum { kResultNext = IDOK, kResultCancel = IDCANCEL, kResultBack = 3 };

// Dialog procedure of all five pages. Tells them apart by the hidden marker
// control numbered like the page's template; ends a page with kResultNext,
// kResultCancel or kResultBack. Main thread only.
INT_PTR CALLBACK PageDlgProc(HWND page, UINT message, WPARAM wParam,
                             LPARAM lParam);
