// How setupcheck reads setup.ini's languages: a section name as a language's
// variant of a section setup.exe reads ([texts.de]), and what the users of a
// language see where its variant lacks a text that another language gives.
// The rules themselves are setup.exe's (config/language.h); no Windows here,
// so the host tests run it.
#pragma once

#include "config/language.h"

enum VariantName {
  kNotVariant,       // no '.': a base section, or a section of no language
  kVariant,          // a section setup.exe reads, '.', a language tag
  kVariantBadTag,    // a section setup.exe reads, '.', no language tag
  kVariantOfUnread,  // a section setup.exe does not read, '.', a tag
};
// How setup.exe takes the section name: base gets the part before its first
// '.' (cut to baseSize - 1 characters), tag the part after it (cut to
// kLanguageTagSize - 1) for every kind but kNotVariant.
VariantName ReadVariantName(const char* name, char* base, int baseSize,
                            char tag[kLanguageTagSize]);

// What the users of a language see where its variant has no value for a
// text that another carried language gives.
enum LackedText {
  kSeeBaseText,      // the base section's value
  kSeeProgramWords,  // the program's own English words ([texts] keys)
  kSeeNoText,        // nothing: the base has no value either
  kSeeNoComponent,   // a component's label: the component is not offered
};
// isLabel: a component's label; ownWords: a [texts] key, which keeps the
// program's own words when empty; baseGives: the base section has a value.
LackedText WhatLackingUsersSee(int isLabel, int ownWords, int baseGives);
