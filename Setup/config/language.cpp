#include "config/language.h"

const char* const kVariantSections[kVariantSectionCount] = {
    "general", "background", "dialog",  "infodlg", "euladlg",
    "selectiondlg", "confirmdlg", "donedlg", "texts"};

static wchar_t Lower(wchar_t c) {
  return c >= 'A' && c <= 'Z' ? (wchar_t)(c - 'A' + 'a') : c;
}

static int IsLetter(wchar_t c) { return Lower(c) >= 'a' && Lower(c) <= 'z'; }
static int IsDigit(wchar_t c) { return c >= '0' && c <= '9'; }

// Length of the subtag that starts at s (up to '-' or the end).
static int SubtagLength(const wchar_t* s) {
  int n = 0;
  while (s[n] != 0 && s[n] != '-') ++n;
  return n;
}

int WellFormedTag(const wchar_t* tag) {
  int total = 0;
  int subtags = 0;
  const wchar_t* s = tag;
  for (;;) {
    int n = SubtagLength(s);
    int letters = 0;
    for (int i = 0; i < n; ++i) {
      if (IsLetter(s[i])) ++letters;
      else if (!IsDigit(s[i])) return 0;
    }
    if (subtags == 0 ? (n < 2 || n > 3 || letters != n) : (n < 2 || n > 8)) {
      return 0;
    }
    ++subtags;
    total += n;
    if (s[n] == 0) break;
    ++total;
    s += n + 1;
  }
  return subtags <= 4 && total < kLanguageTagSize;
}

int VariantOf(const wchar_t* name, wchar_t tag[kLanguageTagSize]) {
  for (int k = 0; k < kVariantSectionCount; ++k) {
    const char* base = kVariantSections[k];
    int i = 0;
    while (base[i] != 0 && Lower(name[i]) == (wchar_t)base[i]) ++i;
    if (base[i] != 0 || name[i] != '.') continue;
    const wchar_t* rest = name + i + 1;
    if (!WellFormedTag(rest)) return -1;
    int j = 0;
    for (; rest[j] != 0; ++j) tag[j] = rest[j];
    tag[j] = 0;
    return k;
  }
  return -1;
}

// The language subtag of tag, lower case, into primary; Norwegian Bokmal's
// "nb" for "no", which Windows XP gives for it.
static void PrimaryOf(const wchar_t* tag, wchar_t primary[4]) {
  int n = SubtagLength(tag);
  if (n > 3) n = 3;
  for (int i = 0; i < n; ++i) primary[i] = Lower(tag[i]);
  primary[n] = 0;
  if (primary[0] == 'n' && primary[1] == 'o' && primary[2] == 0) {
    primary[1] = 'b';
  }
}

static int SameText(const wchar_t* a, const wchar_t* b) {
  while (*a != 0 && Lower(*a) == Lower(*b)) {
    ++a;
    ++b;
  }
  return *a == 0 && *b == 0;
}

// Whether one of tag's subtags after the language equals want (lower case).
static int HasSubtag(const wchar_t* tag, const char* want) {
  const wchar_t* s = tag + SubtagLength(tag);
  while (*s == '-') {
    ++s;
    int n = SubtagLength(s);
    int i = 0;
    while (i < n && want[i] != 0 && Lower(s[i]) == (wchar_t)want[i]) ++i;
    if (i == n && want[i] == 0) return 1;
    s += n;
  }
  return 0;
}

// Whether tag names a region: a subtag of two letters or three digits.
static int HasRegion(const wchar_t* tag) {
  const wchar_t* s = tag + SubtagLength(tag);
  while (*s == '-') {
    ++s;
    int n = SubtagLength(s);
    if (n == 2 && IsLetter(s[0]) && IsLetter(s[1])) return 1;
    if (n == 3 && IsDigit(s[0]) && IsDigit(s[1]) && IsDigit(s[2])) return 1;
    s += n;
  }
  return 0;
}

// The script of a Chinese tag: 1 Traditional, 0 Simplified. Windows names
// Traditional Chinese by the regions that write it, or by Hant.
static int TraditionalChinese(const wchar_t* tag) {
  return HasSubtag(tag, "hant") || HasSubtag(tag, "tw") ||
         HasSubtag(tag, "hk") || HasSubtag(tag, "mo");
}

// Whether the two tags name the same language, Chinese in the same script.
static int SameLanguage(const wchar_t* a, const wchar_t* b) {
  wchar_t pa[4];
  wchar_t pb[4];
  PrimaryOf(a, pa);
  PrimaryOf(b, pb);
  if (!SameText(pa, pb)) return 0;
  if (pa[0] == 'z' && pa[1] == 'h' && pa[2] == 0) {
    return TraditionalChinese(a) == TraditionalChinese(b);
  }
  return 1;
}

int MatchLanguage(const wchar_t* user, const wchar_t* const* carried,
                  int count) {
  for (int i = 0; i < count; ++i) {
    if (SameText(user, carried[i])) return i;
  }
  int found = -1;
  for (int i = 0; i < count; ++i) {
    if (!SameLanguage(user, carried[i])) continue;
    if (!HasRegion(carried[i])) return i;
    if (found < 0) found = i;
  }
  return found;
}

int RightToLeftTag(const wchar_t* tag) {
  static const char* const kRightToLeft[] = {
      "ar", "he", "iw", "fa", "ur", "ps", "sd", "yi", "dv", "ug", "ckb",
      "syr", "ks"};
  wchar_t primary[4];
  PrimaryOf(tag, primary);
  for (const char* name : kRightToLeft) {
    int i = 0;
    while (name[i] != 0 && primary[i] == (wchar_t)name[i]) ++i;
    if (name[i] == 0 && primary[i] == 0) return 1;
  }
  return HasSubtag(tag, "arab") || HasSubtag(tag, "hebr") ||
         HasSubtag(tag, "thaa") || HasSubtag(tag, "syrc");
}

int ReadsRightToLeft(const wchar_t* direction, const wchar_t* language) {
  if (SameText(direction, L"rtl")) return 1;
  if (SameText(direction, L"ltr")) return 0;
  return language[0] != 0 && RightToLeftTag(language);
}
