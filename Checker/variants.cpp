#include "variants.h"

#include "names.h"

// A tag is ASCII: wider characters are no part of one, and stop the copy as
// a character that is no tag's.
static void WidenTag(const char* tag, wchar_t wide[kLanguageTagSize + 1]) {
  int i = 0;
  for (; i < kLanguageTagSize && tag[i] != '\0'; ++i) {
    unsigned char c = (unsigned char)tag[i];
    wide[i] = c < 0x80 ? (wchar_t)c : L'?';
  }
  wide[i] = 0;
}

VariantName ReadVariantName(const char* name, char* base, int baseSize,
                            char tag[kLanguageTagSize]) {
  int dot = 0;
  while (name[dot] != '\0' && name[dot] != '.') ++dot;
  if (name[dot] == '\0') return kNotVariant;
  int i = 0;
  for (; i < dot && i < baseSize - 1; ++i) base[i] = name[i];
  base[i] = '\0';
  const char* rest = name + dot + 1;
  for (i = 0; i < kLanguageTagSize - 1 && rest[i] != '\0'; ++i) {
    tag[i] = rest[i];
  }
  tag[i] = '\0';
  // One character past the room: a tag as long as that is too long.
  wchar_t wide[kLanguageTagSize + 1];
  WidenTag(rest, wide);
  int known = 0;
  for (int k = 0; k < kVariantSectionCount; ++k) {
    const char* section = kVariantSections[k];
    int j = 0;
    while (j < dot && section[j] != '\0' &&
           LowerAscii(name[j]) == section[j]) {
      ++j;
    }
    if (j == dot && section[j] == '\0') known = 1;
  }
  if (!WellFormedTag(wide)) return known ? kVariantBadTag : kNotVariant;
  return known ? kVariant : kVariantOfUnread;
}

LackedText WhatLackingUsersSee(int isLabel, int ownWords, int baseGives) {
  if (baseGives) return kSeeBaseText;
  if (ownWords) return kSeeProgramWords;
  return isLabel ? kSeeNoComponent : kSeeNoText;
}
