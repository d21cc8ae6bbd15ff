// Both registry views of ActiveSync's key, HKLM\SOFTWARE\Microsoft\Windows CE
// Services, and of the application manager's App Paths registration,
// HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\CEAPPMGR.EXE,
// kept in a file and put back exactly: the Wine tests delete and rewrite
// those keys, and on a PC where ActiveSync or Windows Mobile Device Center
// is installed they must be as they were after the last test.
#pragma once

#include <windows.h>

// Writes each key's 64-bit and 32-bit views (every subkey, value name, type
// and data byte, or that the view is absent) to path. False with a message
// in error when the key could not be read or the file not written.
bool SaveKeyViews(const char* path, char* error, int size);
// Deletes both views of each key and rebuilds them from a file written by SaveKeyViews.
// False with a message in error (the file is then left for a later try).
bool RestoreKeyViews(const char* path, char* error, int size);
// Whether this process may write under HKLM\SOFTWARE (an administrator
// prompt on Windows with UAC).
bool CanWriteMachineKeys();
