#include "config/settings.h"

#include <windows.h>

#include "config/escape.h"
#include "config/section_ints.h"

// Used when the heap cannot give a text buffer, so that readers never return
// null; ReleaseSettingText knows not to free it.
static wchar_t emptyText[1];

// Section and key names are short ASCII literals of the program (or of
// setupcheck's key table); longer ones are cut, which finds no key.
enum { kNameSize = 64 };

static void WidenName(wchar_t* wide, const char* name) {
  int i = 0;
  for (; i < kNameSize - 1 && name[i] != '\0'; ++i) {
    wide[i] = (unsigned char)name[i];
  }
  wide[i] = 0;
}

static int ComposeSetupPath(wchar_t* path) {
  DWORD length = GetCurrentDirectoryW(kSetupPathSize, path);
  return FinishSetupPath(path, length, kSetupPathSize);
}

int ReadSettingInt(const char* section, const char* key) {
  wchar_t path[kSetupPathSize];
  if (!ComposeSetupPath(path)) return 0;
  wchar_t wideSection[kNameSize];
  wchar_t wideKey[kNameSize];
  WidenName(wideSection, section);
  WidenName(wideKey, key);
  return (int)GetPrivateProfileIntW(wideSection, wideKey, 0, path);
}

// Room for a section that holds the settings of a paint and the keys
// around them; a longer one is read key by key.
enum { kSectionListSize = 4096 };

// Whether the whole section, read once, gave every value plainly.
static int ReadPlainSection(const wchar_t* path, const char* section,
                            const char* const* keys, int count,
                            int* values) {
  wchar_t list[kSectionListSize];
  DWORD length = GetPrivateProfileSectionNamesW(list, kSectionListSize, path);
  if (length == 0 || length >= kSectionListSize - 2 ||
      !ListedOnce(list, section)) {
    return 0;
  }
  wchar_t wideSection[kNameSize];
  WidenName(wideSection, section);
  length = GetPrivateProfileSectionW(wideSection, list, kSectionListSize,
                                     path);
  return length < kSectionListSize - 2 &&
         PlainSectionInts(list, keys, count, values);
}

void ReadSettingInts(const char* section, const char* const* keys, int count,
                     int* values) {
  wchar_t path[kSetupPathSize];
  if (ComposeSetupPath(path) &&
      ReadPlainSection(path, section, keys, count, values)) {
    return;
  }
  for (int k = 0; k < count; ++k) values[k] = ReadSettingInt(section, keys[k]);
}

static wchar_t* ReadRawText(const char* section, const char* key) {
  wchar_t* text = (wchar_t*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                      kSettingTextSize * sizeof(wchar_t));
  if (text == NULL) {
    emptyText[0] = 0;
    return emptyText;
  }
  wchar_t path[kSetupPathSize];
  if (ComposeSetupPath(path)) {
    wchar_t wideSection[kNameSize];
    wchar_t wideKey[kNameSize];
    WidenName(wideSection, section);
    WidenName(wideKey, key);
    GetPrivateProfileStringW(wideSection, wideKey, NULL, text,
                             kSettingTextSize, path);
  }
  return text;
}

wchar_t* ReadSettingText(const char* section, const char* key) {
  wchar_t* text = ReadRawText(section, key);
  ApplyLineBreakEscape(text);
  return text;
}

wchar_t* ReadSettingTextOr(const char* section, const char* key,
                           const wchar_t* fallback) {
  wchar_t* text = ReadSettingText(section, key);
  if (text[0] == 0 && fallback != NULL && text != emptyText) {
    lstrcpynW(text, fallback, kSettingTextSize);
  }
  return text;
}

wchar_t* ReadSettingName(const char* section, const char* key) {
  return ReadRawText(section, key);
}

void ReleaseSettingText(wchar_t* text) {
  if (text != emptyText) HeapFree(GetProcessHeap(), 0, text);
}

void CopyToField(wchar_t* field, int fieldSize, const wchar_t* src) {
  lstrcpynW(field, src, fieldSize);
}
