/*
 * Joins folder and name in one fixed buffer, checked before anything is appended.
 */
#include "ui/system_library.h"

HMODULE LoadSystemLibrary(const wchar_t* name) {
  wchar_t path[MAX_PATH + 32];
  UINT length = GetSystemDirectoryW(path, MAX_PATH);
  // The longest path, 259 + 1 + 30 and the null, takes 291 of 292.
  if (length == 0 || length >= MAX_PATH || lstrlenW(name) > 30) return NULL;
  lstrcatW(path, L"\\");
  lstrcatW(path, name);
  return LoadLibraryW(path);
}
