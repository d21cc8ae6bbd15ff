#include "config/language.h"

const char* const kVariantSections[kVariantSectionCount] = {
    "general", "background", "dialog",  "infodlg", "euladlg",
    "selectiondlg", "confirmdlg", "donedlg", "texts"};

static wchar_t Lower(wchar_t c) {
  return c >= 'A' && c <= 'Z' ? (wchar_t)(c + ('a' - 'A')) : c;
}

// Length of the subtag that starts at s (up to '-' or the end).
static int SubtagLength(const wchar_t* s) {
  int n = 0;
  while (s[n] != 0 && s[n] != '-') ++n;
  return n;
}

// Whether the n characters at s, ignoring case, are one of the words of
// list (lower case, each ended by a blank).
static int OneOf(const wchar_t* s, int n, const char* list) {
  for (const char* word = list; *word != 0;) {
    int i = 0;
    while (i < n && Lower(s[i]) == (wchar_t)word[i]) ++i;
    if (i == n && word[i] == ' ') return 1;
    while (*word++ != ' ') {
    }
  }
  return 0;
}

// Whether a subtag of tag after the language is one of the words of list.
static int SubtagOneOf(const wchar_t* tag, const char* list) {
  for (const wchar_t* s = tag + SubtagLength(tag); *s == '-';) {
    int n = SubtagLength(++s);
    if (OneOf(s, n, list)) return 1;
    s += n;
  }
  return 0;
}

int WellFormedTag(const wchar_t* tag) {
  const wchar_t* s = tag;
  for (int subtag = 0;; ++subtag) {
    int n = SubtagLength(s);
    for (int i = 0; i < n; ++i) {
      wchar_t c = Lower(s[i]);
      int letter = c >= 'a' && c <= 'z';
      if (!letter && (subtag == 0 || c < '0' || c > '9')) return 0;
    }
    if (n < 2 || n > (subtag == 0 ? 3 : 8) || subtag > 3) return 0;
    s += n;
    if (*s++ == 0) return s - tag <= kLanguageTagSize;
  }
}

int VariantOf(const wchar_t* name, wchar_t tag[kLanguageTagSize]) {
  for (int k = 0; k < kVariantSectionCount; ++k) {
    const char* base = kVariantSections[k];
    int i = 0;
    while (base[i] != 0 && Lower(name[i]) == (wchar_t)base[i]) ++i;
    if (base[i] != 0 || name[i] != '.') continue;
    const wchar_t* rest = name + i + 1;
    if (!WellFormedTag(rest)) return -1;
    for (i = 0; (tag[i] = rest[i]) != 0; ++i) {
    }
    return k;
  }
  return -1;
}

// Whether a and b are the same text, ignoring ASCII case.
static int SameTag(const wchar_t* a, const wchar_t* b) {
  while (*a != 0 && Lower(*a) == Lower(*b)) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// Whether the two tags name the same language: the same language subtag
// (Norwegian Bokmal is "nb", and "no" on Windows XP), Chinese in the same
// script. Windows names Traditional Chinese by the regions that write it,
// or by Hant.
static int SameLanguage(const wchar_t* a, const wchar_t* b) {
  int n = SubtagLength(a);
  if (n != SubtagLength(b)) return 0;
  int i = 0;
  while (i < n && Lower(a[i]) == Lower(b[i])) ++i;
  if (i < n) return OneOf(a, n, "nb no ") && OneOf(b, n, "nb no ");
  static const char kTraditional[] = "hant tw hk mo ";
  return !OneOf(a, n, "zh ") ||
         SubtagOneOf(a, kTraditional) == SubtagOneOf(b, kTraditional);
}

// Whether tag names a region: a subtag of two letters or three digits.
static int HasRegion(const wchar_t* tag) {
  for (const wchar_t* s = tag + SubtagLength(tag); *s == '-';) {
    int n = SubtagLength(++s);
    if (n == 2 || (n == 3 && s[0] <= '9')) return 1;
    s += n;
  }
  return 0;
}

int MatchLanguage(const wchar_t* user, const wchar_t* const* carried,
                  int count) {
  // 3 the tag itself, 2 the language without a region, 1 the language with
  // one; the first of the best.
  int found = -1;
  int best = 0;
  for (int i = 0; i < count; ++i) {
    int score = SameTag(user, carried[i])         ? 3
                : SameLanguage(user, carried[i]) ? 2 - HasRegion(carried[i])
                                                 : 0;
    if (score > best) {
      best = score;
      found = i;
    }
  }
  return found;
}

int RightToLeftTag(const wchar_t* tag) {
  return OneOf(tag, SubtagLength(tag),
               "ar he iw fa ur ps sd yi dv ug ckb syr ks ") ||
         SubtagOneOf(tag, "arab hebr thaa syrc ");
}

int ReadsRightToLeft(const wchar_t* direction, const wchar_t* language) {
  if (SameTag(direction, L"rtl")) return 1;
  if (SameTag(direction, L"ltr")) return 0;
  return language[0] != 0 && RightToLeftTag(language);
}
