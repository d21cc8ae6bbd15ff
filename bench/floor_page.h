// The page procedure of the floor and of bare: a page that does nothing but
// close on OK or Cancel.
#pragma once

#include <windows.h>

inline INT_PTR CALLBACK FloorPage(HWND page, UINT message, WPARAM wParam,
                                  LPARAM lParam) {
  (void)lParam;
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND &&
      (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(page, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}
