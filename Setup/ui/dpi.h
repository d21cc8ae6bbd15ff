#pragma once

#include <windows.h>

// The DPI of the monitor that window stands on, by which the setup scales
// everything it lays out in 96-DPI pixels. Windows 10 1607 and later tell it
// per window (GetDpiForWindow, found at run time: older user32 has no such
// export, and a missing import would stop setup.exe from starting); before
// them it is the DPI of the screen (GetDeviceCaps LOGPIXELSY), the one DPI
// of the whole system there. 96 when neither answers.
int WindowDpi(HWND window);
