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

// The language whose variants are read first; empty: none.
static wchar_t settingLanguage[kLanguageTagSize];

void SetSettingLanguage(const wchar_t* tag) {
  settingLanguage[0] = 0;
  if (tag != NULL) lstrcpynW(settingLanguage, tag, kLanguageTagSize);
}

const wchar_t* SettingLanguage() { return settingLanguage; }

// The name of section's variant for the chosen language ("texts.de") into
// variant; 0 when no language is chosen. A well-formed tag is ASCII.
static int VariantName(char* variant, const char* section) {
  if (settingLanguage[0] == 0) return 0;
  int i = 0;
  for (; i < kNameSize - kLanguageTagSize - 1 && section[i] != 0; ++i) {
    variant[i] = section[i];
  }
  variant[i++] = '.';
  for (int j = 0; settingLanguage[j] != 0; ++j) {
    variant[i++] = (char)settingLanguage[j];
  }
  variant[i] = 0;
  return 1;
}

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
  int value = (int)GetPrivateProfileIntW(wideSection, wideKey, 0, path);
  char variant[kNameSize];
  if (VariantName(variant, section)) {
    // The profile functions give the default for a missing or empty value.
    WidenName(wideSection, variant);
    value = (int)GetPrivateProfileIntW(wideSection, wideKey, value, path);
  }
  return value;
}

int CarriedLanguages(wchar_t tags[kLanguageMax][kLanguageTagSize]) {
  wchar_t path[kSetupPathSize];
  if (!ComposeSetupPath(path)) return 0;
  wchar_t* names = (wchar_t*)HeapAlloc(GetProcessHeap(), 0,
                                       kSettingTextSize * sizeof(wchar_t));
  if (names == NULL) return 0;
  int count = 0;
  DWORD length =
      GetPrivateProfileSectionNamesW(names, kSettingTextSize, path);
  for (wchar_t* name = names; length > 0 && *name != 0;
       name += lstrlenW(name) + 1) {
    wchar_t tag[kLanguageTagSize];
    if (VariantOf(name, tag) < 0) continue;
    int k = 0;
    while (k < count && lstrcmpiW(tags[k], tag) != 0) ++k;
    if (k == count && count < kLanguageMax) lstrcpyW(tags[count++], tag);
  }
  HeapFree(GetProcessHeap(), 0, names);
  return count;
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
  // The chosen language's variant, when there is one, is read over the
  // base section's values.
  char variant[kNameSize];
  int variants = VariantName(variant, section) ? TimesListed(list, variant) : 0;
  if (variants > 1) return 0;
  wchar_t wideSection[kNameSize];
  WidenName(wideSection, section);
  length = GetPrivateProfileSectionW(wideSection, list, kSectionListSize,
                                     path);
  if (length >= kSectionListSize - 2 ||
      !PlainSectionInts(list, keys, count, values)) {
    return 0;
  }
  if (variants == 0) return 1;
  WidenName(wideSection, variant);
  length = GetPrivateProfileSectionW(wideSection, list, kSectionListSize,
                                     path);
  return length < kSectionListSize - 2 &&
         PlainSectionOverrides(list, keys, count, values);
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

// What the profile functions give for a key that is not written, when a
// written one that is empty must read as empty: a control character no
// value holds.
static const wchar_t kUnwritten[] = L"\x01";

static int Unread(const wchar_t* text, int keepEmpty) {
  return keepEmpty ? lstrcmpW(text, kUnwritten) == 0 : text[0] == 0;
}

// The key's value, the variant's first. With `written` null an empty value
// counts as missing; else an empty one counts as written and *written says
// whether either section writes the key.
static wchar_t* ReadRawText(const char* section, const char* key,
                            int* written) {
  wchar_t* text = (wchar_t*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                      kSettingTextSize * sizeof(wchar_t));
  if (written != NULL) *written = 0;
  if (text == NULL) {
    emptyText[0] = 0;
    return emptyText;
  }
  int keepEmpty = written != NULL;
  const wchar_t* unwritten = keepEmpty ? kUnwritten : NULL;
  if (keepEmpty) lstrcpyW(text, kUnwritten);
  wchar_t path[kSetupPathSize];
  if (ComposeSetupPath(path)) {
    wchar_t wideSection[kNameSize];
    wchar_t wideKey[kNameSize];
    WidenName(wideKey, key);
    char variant[kNameSize];
    if (VariantName(variant, section)) {
      WidenName(wideSection, variant);
      GetPrivateProfileStringW(wideSection, wideKey, unwritten, text,
                               kSettingTextSize, path);
    }
    if (Unread(text, keepEmpty)) {
      WidenName(wideSection, section);
      GetPrivateProfileStringW(wideSection, wideKey, unwritten, text,
                               kSettingTextSize, path);
    }
  }
  if (keepEmpty) {
    *written = !Unread(text, 1);
    if (!*written) text[0] = 0;
  }
  return text;
}

wchar_t* ReadSettingText(const char* section, const char* key) {
  wchar_t* text = ReadRawText(section, key, NULL);
  ApplyLineBreakEscape(text);
  return text;
}

wchar_t* ReadSettingTextOr(const char* section, const char* key,
                           const char* fallback) {
  wchar_t* text = ReadSettingText(section, key);
  if (text[0] == 0 && fallback != NULL && text != emptyText) {
    for (int i = 0; i < kSettingTextSize - 1 && fallback[i] != 0; ++i) {
      text[i] = (unsigned char)fallback[i];
    }
  }
  return text;
}

wchar_t* ReadSettingWordOr(const char* section, const char* key,
                           const wchar_t* fallback) {
  int written;
  wchar_t* text = ReadRawText(section, key, &written);
  if (!written && fallback != NULL && text != emptyText) {
    CopyToField(text, kSettingTextSize, fallback);
  }
  ApplyLineBreakEscape(text);
  return text;
}

wchar_t* ReadSettingName(const char* section, const char* key) {
  return ReadRawText(section, key, NULL);
}

void ReleaseSettingText(wchar_t* text) {
  if (text != emptyText) HeapFree(GetProcessHeap(), 0, text);
}

void CopyToField(wchar_t* field, int fieldSize, const wchar_t* src) {
  lstrcpynW(field, src, fieldSize);
}
