// Both registry views of ActiveSync's key, HKLM\SOFTWARE\Microsoft\Windows CE
// Services, kept in a file and put back exactly: the Wine tests delete and
// rewrite that key, and on a PC where ActiveSync or Windows Mobile Device
// Center is installed it must be as it was after the last test.
#pragma once

#include <windows.h>

// Writes the key's 64-bit and 32-bit views (every subkey, value name, type
// and data byte, or that the view is absent) to path. False with a message
// in error when the key could not be read or the file not written.
bool SaveKeyViews(const char* path, char* error, int size);
// Deletes both views and rebuilds them from a file written by SaveKeyViews.
// False with a message in error (the file is then left for a later try).
bool RestoreKeyViews(const char* path, char* error, int size);
// Whether this process may write under HKLM\SOFTWARE (an administrator
// prompt on Windows with UAC).
bool CanWriteMachineKeys();
