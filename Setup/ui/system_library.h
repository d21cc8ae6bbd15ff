// DLLs that setup.exe does not import but loads when it needs them, always
// from the system folder: a DLL of the same name beside setup.exe, in a
// download folder, is never used.
#pragma once

#include <windows.h>

// LoadLibrary of name ("comctl32.dll") by its full path in the system
// folder; null when it is not there or the path does not fit.
HMODULE LoadSystemLibrary(const wchar_t* name);
