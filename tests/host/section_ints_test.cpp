#include "config/section_ints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kKeys[] = {"xlocation", "ylocation", "textred"};

// "a|b|" in a row of the table is the list "a\0b\0\0".
std::wstring List(const wchar_t* entries) {
  std::wstring list = entries;
  for (wchar_t& c : list) {
    if (c == L'|') c = 0;
  }
  return list + L'\0';
}

struct SectionCase {
  const char* name;
  const wchar_t* entries;
  int plain;          // 1: the values below are what the reads give
  int values[3];
};

// Each row is a section as GetPrivateProfileSectionW gives it. Where the
// one read cannot say what a read per key gives (blanks the profile
// functions trim, quotes, signs, a repeated key, a key without a value),
// the answer is 0 and the setup reads key by key.
TEST(PlainSectionInts, TakesOnlyWhatMeansTheSameAsAReadPerKey) {
  const SectionCase cases[] = {
      {"empty section", L"", 1, {0, 0, 0}},
      {"all three", L"xlocation=40|ylocation=30|textred=250|", 1,
       {40, 30, 250}},
      {"one absent", L"ylocation=7|", 1, {0, 7, 0}},
      {"any case", L"XLocation=1|YLOCATION=2|TextRed=3|", 1, {1, 2, 3}},
      {"other keys with any value", L"text=Fieldnote Mobile|xlocation=5|"
       L"bannericon=banner.ico|", 1, {5, 0, 0}},
      {"comments", L"; Banner anchor|xlocation=5|;xlocation=9|", 1,
       {5, 0, 0}},
      {"longer name", L"xlocation2=8|xlocation=5|", 1, {5, 0, 0}},
      {"leading zeros", L"xlocation=007|", 1, {7, 0, 0}},
      {"nine digits", L"xlocation=123456789|", 1, {123456789, 0, 0}},
      {"ten digits", L"xlocation=1234567890|", 0, {}},
      {"negative", L"xlocation=-5|", 0, {}},
      {"plus sign", L"xlocation=+5|", 0, {}},
      {"empty value", L"xlocation=|", 0, {}},
      {"quoted", L"xlocation=\"5\"|", 0, {}},
      {"trailing text", L"xlocation=5px|", 0, {}},
      {"blank after the value", L"xlocation=5 |", 0, {}},
      {"blank before the sign", L"xlocation =5|", 0, {}},
      {"indented", L" xlocation=5|", 0, {}},
      {"tab in another name", L"te\txt=1|xlocation=5|", 0, {}},
      {"repeated", L"xlocation=5|XLOCATION=6|", 0, {}},
      {"without a value", L"xlocation|", 0, {}},
      {"other key without a value", L"dlgcorner|xlocation=5|", 1, {5, 0, 0}},
      {"letters beyond ASCII", L"\u00FClocation=1|xlocation=5|", 0, {}},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring list = List(c.entries);
    int values[3] = {-7, -7, -7};
    ASSERT_EQ(c.plain, PlainSectionInts(list.c_str(), kKeys, 3, values));
    if (!c.plain) continue;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.values[k], values[k]) << k;
  }
}

// A language's variant of a section, read over the base section's values:
// the keys it gives plainly replace theirs, the others keep them; anything
// not plain sends the setup to its reads per key, as for the base.
TEST(PlainSectionOverrides, ChangeOnlyTheKeysTheVariantGives) {
  const SectionCase cases[] = {
      {"nothing", L"", 1, {1, 2, 3}},
      {"one key", L"ylocation=70|", 1, {1, 70, 3}},
      {"zero given", L"textred=0|", 1, {1, 2, 0}},
      {"other keys", L"text=Willkommen|xlocation=9|", 1, {9, 2, 3}},
      {"empty value", L"xlocation=|", 0, {}},
      {"not a number", L"xlocation=abc|", 0, {}},
      {"repeated", L"xlocation=5|xlocation=6|", 0, {}},
  };
  for (const SectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring list = List(c.entries);
    int values[3] = {1, 2, 3};
    ASSERT_EQ(c.plain, PlainSectionOverrides(list.c_str(), kKeys, 3, values));
    if (!c.plain) continue;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(c.values[k], values[k]) << k;
  }
}

TEST(ListedOnce, FindsTheSectionExactlyOnceIgnoringCase) {
  EXPECT_TRUE(ListedOnce(List(L"general|Background|dialog|").c_str(),
                         "background"));
  EXPECT_FALSE(ListedOnce(List(L"general|dialog|").c_str(), "background"));
  EXPECT_FALSE(ListedOnce(List(L"background|dialog|BACKGROUND|").c_str(),
                          "background"));
  EXPECT_FALSE(ListedOnce(List(L"backgrounds|background2|").c_str(),
                          "background"));
  EXPECT_FALSE(ListedOnce(List(L"").c_str(), "background"));
  EXPECT_EQ(2, TimesListed(List(L"texts.de|texts|TEXTS.DE|").c_str(),
                           "texts.de"));
}

}  // namespace
