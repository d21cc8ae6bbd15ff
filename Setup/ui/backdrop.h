#pragma once

#include <windows.h>

// Window procedure of the full-screen backdrop (class "SETUP"): paints the
// two gradient bands, the brand bars and the banner lines from [background]
// at every paint. Ignores WM_CLOSE: it stays until the process ends. Runs on
// the main thread only.
LRESULT CALLBACK BackdropWndProc(HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam);
