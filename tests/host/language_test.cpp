// Which language of those a setup.ini carries a user gets, and what counts
// as a variant section: the rules as tables.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "config/language.h"

namespace {

// The expected index counts from zero in the order of carried: in "fr de-DE de" the tag de-DE is
// 1.
struct MatchCase {
  const wchar_t* user;
  const wchar_t* carried;  // blank-separated
  int expected;            // index in carried, -1 none
};

class Match : public testing::TestWithParam<MatchCase> {};

TEST_P(Match, PicksTheTagTheLanguageThenNothing) {
  // Splitting at blanks turns an empty string into no tags at all, so that row calls MatchLanguage
  // with a count of 0 and expects -1.
  std::wistringstream words(GetParam().carried);
  std::vector<std::wstring> tags;
  std::wstring tag;
  while (words >> tag) tags.push_back(tag);
  // Pointers are taken only once tags is complete: a later push_back could move the strings and
  // leave earlier c_str() results dangling.
  std::vector<const wchar_t*> carried;
  for (const std::wstring& t : tags) carried.push_back(t.c_str());
  EXPECT_EQ(GetParam().expected,
            MatchLanguage(GetParam().user, carried.data(), (int)carried.size()));
}

// The Chinese rows also settle where a bare zh belongs: zh-TW refuses it, while zh-CN takes it
// ahead of zh-Hant. zh-SG passes over the earlier zh-TW for zh-CN at index 1.
INSTANTIATE_TEST_SUITE_P(
    Table, Match,
    testing::Values(
        MatchCase{L"de-DE", L"fr de-DE de", 1},   // the tag itself first
        MatchCase{L"de-de", L"DE-DE", 0},         // tags ignore case
        MatchCase{L"de-AT", L"de-DE de fr", 1},   // a region-less one serves
        MatchCase{L"de-AT", L"de-DE de-CH", 0},   // else the first of it
        MatchCase{L"fr-CA", L"fr fr-CA", 1},
        MatchCase{L"fr-BE", L"fr-CA fr", 1},
        MatchCase{L"ja-JP", L"de fr", -1},
        MatchCase{L"ja", L"de ja-JP", 1},
        MatchCase{L"", L"de", -1},
        MatchCase{L"de", L"", -1},
        // Chinese only within its script.
        MatchCase{L"zh-TW", L"zh-CN zh", -1},
        MatchCase{L"zh-HK", L"zh-CN zh-TW", 1},
        MatchCase{L"zh-MO", L"zh-Hant", 0},
        MatchCase{L"zh-SG", L"zh-TW zh-CN", 1},
        MatchCase{L"zh-CN", L"zh-Hant zh", 1},
        MatchCase{L"zh-Hant-TW", L"zh-TW", 0},
        // Norwegian Bokmal is "no" on Windows XP.
        MatchCase{L"no-NO", L"nb", 0},
        MatchCase{L"nb-NO", L"no", 0},
        MatchCase{L"nn-NO", L"nb", -1},
        // One language's letters are not another's start.
        MatchCase{L"d", L"de", -1},
        MatchCase{L"dea", L"de", -1}));

TEST(LanguageTag, WellFormedAsWindowsNamesLanguages) {
  for (const wchar_t* tag : {L"de", L"pt-BR", L"zh-Hant-TW", L"es-419",
                             L"haw", L"sr-Latn-RS", L"ca-ES-valencia"}) {
    EXPECT_TRUE(WellFormedTag(tag)) << tag;
  }
  // Length counts as well as form: nine letters after the hyphen in de-ABCDEFGHI are too many,
  // while the eight of valencia above pass.
  for (const wchar_t* tag :
       {L"", L"d", L"deut", L"de-", L"-de", L"de--AT", L"d3", L"de_AT",
        L"de-A", L"de-ABCDEFGHI", L"de AT", L"a-b-c-d-e", L"zh-Hant-TW-xyzwv",
        L"de-AT-1996-abc-def"}) {
    EXPECT_FALSE(WellFormedTag(tag)) << tag;
  }
}

TEST(LanguageTag, VariantSectionsOfTheSectionsTheProgramReads) {
  struct Case {
    const wchar_t* name;
    // Tied to the order of kVariantSections: moving an entry there changes the numbers expected
    // here.
    int section;  // index in kVariantSections, -1 none
    const wchar_t* tag;
  };
  const Case cases[] = {
      {L"texts.de", 8, L"de"},
      {L"InfoDlg.pt-BR", 3, L"pt-BR"},
      {L"general.zh-TW", 0, L"zh-TW"},
      {L"texts", -1, L""},
      {L"texts.", -1, L""},
      {L"texts.de_AT", -1, L""},
      {L"textsx.de", -1, L""},
      {L"licensedlg.fr", -1, L""},
      {L"texts.de.fr", -1, L""},
  };
  for (const Case& c : cases) {
    wchar_t tag[kLanguageTagSize] = L"";
    EXPECT_EQ(c.section, VariantOf(c.name, tag)) << c.name;
    // The tag is compared only after a match, so these rows do not settle what VariantOf leaves in
    // the buffer when it returns -1.
    if (c.section >= 0) {
      EXPECT_STREQ(c.tag, tag) << c.name;
    }
  }
}

TEST(LanguageTag, RightToLeftByLanguageOrScript) {
  for (const wchar_t* tag : {L"ar", L"ar-SA", L"HE-il", L"fa-IR", L"ur",
                             L"ps", L"yi", L"ckb", L"pa-Arab-PK",
                             L"az-Arab"}) {
    EXPECT_TRUE(RightToLeftTag(tag)) << tag;
  }
  // arn and hew start with the letters of ar and he but must not match, so the language part has
  // to be compared whole. zh-Hant and sr-Latn show that having a script part is not enough; it
  // must be a right-to-left one.
  for (const wchar_t* tag : {L"", L"en", L"de-AT", L"arn", L"a", L"hew",
                             L"fr-CA", L"zh-Hant", L"sr-Latn"}) {
    EXPECT_FALSE(RightToLeftTag(tag)) << tag;
  }
}

}  // namespace
