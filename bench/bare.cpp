// setup.exe's start-up with nothing of its own: the same calls in the same
// order (common controls from the system folder, a window class, a visible
// popup backdrop shown, updated and sized to the desktop, then a modal page
// of the pages' size and font owned by it), but no settings read, one black
// fill for the backdrop's paint and a page that does nothing. What setup.exe
// takes beyond this is its own work; what this takes beyond the floor is what
// its order of start-up costs on the platform.
#include <windows.h>

#include "floor_page.h"

static LRESULT CALLBACK BareBackdrop(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
    EndPaint(window, &paint);
    return 0;
  }
  if (message == WM_CLOSE) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

// As setup.exe's start-up does it, written out again so that bare stays a
// program of its own, built without setup.exe's code.
static void InitCommonControlsFromSystem() {
  char path[MAX_PATH + 16];
  UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  lstrcatA(path, "\\comctl32.dll");
  HMODULE comctl = LoadLibraryA(path);
  if (comctl == NULL) return;
  typedef void(WINAPI * InitFn)(void);
  InitFn init = (InitFn)(void*)GetProcAddress(comctl, "InitCommonControls");
  if (init != NULL) init();
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                   int showCommand) {
  (void)previous;
  (void)commandLine;
  (void)showCommand;
  InitCommonControlsFromSystem();
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = BareBackdrop;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.lpszClassName = "BARE";
  RegisterClassExA(&windowClass);
  HWND backdrop = CreateWindowExA(0, "BARE", "Bare", WS_POPUP | WS_VISIBLE,
                                  CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, NULL,
                                  NULL, instance, NULL);
  if (backdrop == NULL) return 0;
  ShowWindow(backdrop, SW_SHOW);
  UpdateWindow(backdrop);
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  SetWindowPos(backdrop, HWND_TOP, desktop.left, desktop.top, desktop.right,
               desktop.bottom, SWP_SHOWWINDOW);
  DialogBoxParamA(instance, MAKEINTRESOURCEA(1), backdrop, FloorPage, 0);
  return 0;
}
