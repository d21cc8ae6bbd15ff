// Which way a setup reads, and where a mirrored window puts what a
// left-to-right one puts at a place.
#include <gtest/gtest.h>

#include <string>

#include "config/language.h"
#include "ui/paint_math.h"

namespace {

std::string Narrow(const wchar_t* wide) {
  std::string text;
  for (; *wide != 0; ++wide) text += (char)*wide;
  return text;
}

struct DirectionCase {
  const wchar_t* direction;  // [texts] direction
  const wchar_t* language;   // the chosen tag, else the base sections'
  int rightToLeft;
};

// The language's script decides unless [texts] direction says rtl or ltr;
// a base language without a name reads left to right, as every setup did.
TEST(ReadingDirection, TheSettingDecidesElseTheLanguage) {
  const DirectionCase kCases[] = {
      {L"", L"", 0},
      {L"", L"en", 0},
      {L"", L"de-CH", 0},
      {L"", L"ar", 1},
      {L"", L"ar-EG", 1},
      {L"", L"HE", 1},
      {L"", L"iw", 1},
      {L"", L"fa-IR", 1},
      {L"", L"ur", 1},
      {L"", L"ckb", 1},
      {L"", L"pa-Arab", 1},  // Punjabi in Arabic script (Pakistan)
      {L"", L"az-Latn", 0},
      {L"", L"arn", 0},  // Mapudungun: not "ar" though it starts so
      {L"", L"hr", 0},
      {L"rtl", L"", 1},  // a vendor whose base texts are Arabic, unnamed
      {L"RTL", L"en", 1},
      {L"rtl", L"de", 1},
      {L"ltr", L"ar", 0},
      {L"Ltr", L"he-IL", 0},
      {L"right", L"ar", 1},  // no such value: the language decides
      {L"right", L"en", 0},
      {L"rtlx", L"", 0},
      {L"lt", L"he", 1},
  };
  for (const DirectionCase& c : kCases) {
    EXPECT_EQ(c.rightToLeft, ReadsRightToLeft(c.direction, c.language))
        << "direction " << Narrow(c.direction) << ", language "
        << Narrow(c.language);
  }
}

// A thing's left edge in the mirror image of its span: the right edge then
// stands where the left one stood, measured from the other side.
TEST(ReadingDirection, MirroredLeftIsTheSpanFromTheOtherSide) {
  struct Case {
    int left, width, span, mirrored;
  };
  const Case kCases[] = {
      {0, 10, 100, 90},      // flush left goes flush right
      {90, 10, 100, 0},      // and back
      {450, 32, 543, 61},    // the header icon on a 543-pixel page
      {465, 543, 1024, 16},  // the page in the corner, 16 in from the edge
      {-5, 10, 100, 95},     // partly off the left edge: off the right one
      {20, 0, 100, 80},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.mirrored, MirroredLeft(c.left, c.width, c.span))
        << c.left << " + " << c.width << " in " << c.span;
    EXPECT_EQ(c.left, MirroredLeft(MirroredLeft(c.left, c.width, c.span),
                                   c.width, c.span));
  }
}

}  // namespace
