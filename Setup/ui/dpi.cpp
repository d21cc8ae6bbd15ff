#include "ui/dpi.h"

#include "ui/dpi_scale.h"

int WindowDpi(HWND window) {
  typedef UINT(WINAPI * DpiForWindowFn)(HWND);
  static DpiForWindowFn dpiForWindow;
  static int looked;
  if (!looked) {
    dpiForWindow = (DpiForWindowFn)(void*)GetProcAddress(
        GetModuleHandleA("user32.dll"), "GetDpiForWindow");
    looked = 1;
  }
  int dpi = 0;
  if (dpiForWindow != NULL && window != NULL) dpi = (int)dpiForWindow(window);
  if (dpi <= 0) {
    HDC screen = GetDC(NULL);
    if (screen != NULL) {
      dpi = GetDeviceCaps(screen, LOGPIXELSY);
      ReleaseDC(NULL, screen);
    }
  }
  return dpi > 0 ? dpi : kBaseDpi;
}
