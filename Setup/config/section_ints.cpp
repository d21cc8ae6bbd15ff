#include "config/section_ints.h"

static int Lower(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

static int IsNameCharacter(int c) {
  c = Lower(c);
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

// The length of text's name when it is name (ignoring case) followed by
// `end`, else 0.
static int NameLength(const wchar_t* text, const char* name, wchar_t end) {
  int i = 0;
  for (; name[i] != '\0'; ++i) {
    if (Lower(text[i]) != Lower((unsigned char)name[i])) return 0;
  }
  return text[i] == end ? i : 0;
}

static const wchar_t* NextEntry(const wchar_t* entry) {
  while (*entry != 0) ++entry;
  return entry + 1;
}

// The number of 1 to 9 digits that make up all of text, or -1.
static int PlainNumber(const wchar_t* text) {
  int value = 0;
  int i = 0;
  for (; text[i] >= '0' && text[i] <= '9'; ++i) {
    if (i == 9) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return i > 0 && text[i] == 0 ? value : -1;
}

// The plain values of keys the list holds into found (-1 for the others);
// 0 when the list does not say them plainly.
static int PlainEntries(const wchar_t* list, const char* const* keys,
                        int count, int* found) {
  for (int k = 0; k < count; ++k) found[k] = -1;
  for (const wchar_t* entry = list; *entry != 0; entry = NextEntry(entry)) {
    if (*entry == ';') continue;
    int k = 0;
    int length = 0;
    for (; k < count; ++k) {
      // One of keys without "=": what its read gives is not plain.
      if (NameLength(entry, keys[k], 0) > 0) return 0;
      length = NameLength(entry, keys[k], '=');
      if (length > 0) break;
    }
    if (k == count) {
      // Another key: harmless only when no trimming could make it one of
      // keys.
      for (; *entry != 0 && *entry != '='; ++entry) {
        if (!IsNameCharacter(*entry)) return 0;
      }
      continue;
    }
    int value = PlainNumber(entry + length + 1);
    if (value < 0 || found[k] >= 0) return 0;
    found[k] = value;
  }
  return 1;
}

int PlainSectionInts(const wchar_t* list, const char* const* keys, int count,
                     int* values) {
  if (!PlainEntries(list, keys, count, values)) return 0;
  for (int k = 0; k < count; ++k) {
    if (values[k] < 0) values[k] = 0;
  }
  return 1;
}

// Sections hold a few dozen keys at most; a longer key list is not plain.
enum { kOverrideKeysMax = 64 };

int PlainSectionOverrides(const wchar_t* list, const char* const* keys,
                          int count, int* values) {
  int found[kOverrideKeysMax];
  if (count > kOverrideKeysMax || !PlainEntries(list, keys, count, found)) {
    return 0;
  }
  for (int k = 0; k < count; ++k) {
    if (found[k] >= 0) values[k] = found[k];
  }
  return 1;
}

int TimesListed(const wchar_t* names, const char* name) {
  int found = 0;
  for (const wchar_t* entry = names; *entry != 0; entry = NextEntry(entry)) {
    found += NameLength(entry, name, 0) > 0;
  }
  return found;
}

int ListedOnce(const wchar_t* names, const char* name) {
  return TimesListed(names, name) == 1;
}
