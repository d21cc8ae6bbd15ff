#include "config/settings.h"

#include <windows.h>

#include "config/escape.h"

// Used when the heap cannot give 10000 bytes, so that readers never return
// null; ReleaseSettingText knows not to free it.
static char emptyText[1];

static int ComposeSetupPath(char* path) {
  DWORD length = GetCurrentDirectoryA(kSetupPathSize, path);
  return FinishSetupPath(path, length, kSetupPathSize);
}

int ReadSettingInt(const char* section, const char* key) {
  char path[kSetupPathSize];
  if (!ComposeSetupPath(path)) return 0;
  return (int)GetPrivateProfileIntA(section, key, 0, path);
}

static char* ReadRawText(const char* section, const char* key) {
  char* text = (char*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                kSettingTextSize);
  if (text == NULL) {
    emptyText[0] = '\0';
    return emptyText;
  }
  char path[kSetupPathSize];
  if (ComposeSetupPath(path)) {
    GetPrivateProfileStringA(section, key, NULL, text, kSettingTextSize, path);
  }
  return text;
}

char* ReadSettingText(const char* section, const char* key) {
  char* text = ReadRawText(section, key);
  ApplyLineBreakEscape(text);
  return text;
}

char* ReadSettingName(const char* section, const char* key) {
  return ReadRawText(section, key);
}

void ReleaseSettingText(char* text) {
  if (text != emptyText) HeapFree(GetProcessHeap(), 0, text);
}
