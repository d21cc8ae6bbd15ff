// How setupcheck reads a section name as a language's variant, and what the
// users of a language see where it lacks a text.
#include <gtest/gtest.h>

#include "config/language.h"
#include "known_keys.h"
#include "variants.h"

namespace {

TEST(ReadVariantName, TellsVariantsFromSlipsAndOtherSections) {
  struct Case {
    const char* name;
    VariantName kind;
    const char* base;  // for every kind but kNotVariant
    const char* tag;
  } cases[] = {
      {"texts.de", kVariant, "texts", "de"},
      {"InfoDlg.pt-BR", kVariant, "InfoDlg", "pt-BR"},
      {"general.zh-Hant-TW", kVariant, "general", "zh-Hant-TW"},
      {"donedlg.es-419", kVariant, "donedlg", "es-419"},
      // A language tag, but of a section setup.exe does not read.
      {"licensedlg.fr", kVariantOfUnread, "licensedlg", "fr"},
      {"text.de", kVariantOfUnread, "text", "de"},
      // A section setup.exe reads, but no language tag after it.
      {"texts.deutsch", kVariantBadTag, "texts", "deutsch"},
      {"texts.", kVariantBadTag, "texts", ""},
      {"texts.de_AT", kVariantBadTag, "texts", "de_AT"},
      {"texts.d", kVariantBadTag, "texts", "d"},
      {"texts.de.at", kVariantBadTag, "texts", "de.at"},
      // The longest tag, and one longer than any: cut, and no tag.
      {"euladlg.de-abcdefgh-abc", kVariant, "euladlg", "de-abcdefgh-abc"},
      {"euladlg.de-abcdefgh-abcd", kVariantBadTag, "euladlg",
       "de-abcdefgh-abcd"},
      {"dialog.d\xC3\xA9", kVariantBadTag, "dialog", "d\xC3\xA9"},
      // Neither: not dotted, or nothing of a variant in it.
      {"texts", kNotVariant, "", ""},
      {"colours", kNotVariant, "", ""},
      {"my.section", kNotVariant, "", ""},
      {"texts2.de", kVariantOfUnread, "texts2", "de"},
  };
  for (const Case& c : cases) {
    char base[8] = "";
    char tag[kLanguageTagSize] = "";
    EXPECT_EQ(c.kind, ReadVariantName(c.name, base, sizeof base, tag))
        << c.name;
    if (c.kind == kNotVariant) continue;
    // The base is cut to its room, the tag to kLanguageTagSize - 1.
    EXPECT_EQ(std::string(c.base).substr(0, sizeof base - 1), base) << c.name;
    EXPECT_EQ(std::string(c.tag).substr(0, kLanguageTagSize - 1), tag)
        << c.name;
  }
}

// Every section whose keys setupcheck knows may have variants, and no other:
// setup.exe's readers and setupcheck's table name the same sections.
TEST(ReadVariantName, KnowsTheSectionsOfTheKeyTable) {
  ASSERT_EQ(kVariantSectionCount, knownSectionCount);
  for (int i = 0; i < knownSectionCount; ++i) {
    std::string name = std::string(knownSections[i]) + ".ja";
    char base[32];
    char tag[kLanguageTagSize];
    EXPECT_EQ(kVariant, ReadVariantName(name.c_str(), base, sizeof base, tag))
        << name;
  }
}

TEST(WhatLackingUsersSee, TheBaseThenTheProgramsWordsThenNothing) {
  struct Case {
    int isLabel, ownWords, baseGives;
    LackedText seen;
  } cases[] = {
      {0, 0, 1, kSeeBaseText},     {1, 0, 1, kSeeBaseText},
      {0, 1, 1, kSeeBaseText},     {0, 1, 0, kSeeProgramWords},
      {0, 0, 0, kSeeNoText},       {1, 0, 0, kSeeNoComponent},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.seen, WhatLackingUsersSee(c.isLabel, c.ownWords, c.baseGives))
        << c.isLabel << c.ownWords << c.baseGives;
  }
}

}  // namespace
