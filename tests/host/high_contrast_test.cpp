#include "ui/high_contrast.h"

#include <gtest/gtest.h>

namespace {

ColourRef Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct LookCase {
  const char* name;
  int highContrast;
  SystemColours system;
  PaintColours expected;
};

// The vendor's white letters with a dark blue outline throughout.
const ColourRef kVendorText = Rgb(255, 255, 255);
const ColourRef kVendorOutline = Rgb(0, 0, 128);

TEST(ChoosePaintColours, VendorColoursOrTheSystemsInHighContrast) {
  const SystemColours kBlack = {Rgb(0, 0, 0), Rgb(255, 255, 255),
                                Rgb(26, 235, 255)};
  const SystemColours kWhite = {Rgb(255, 255, 255), Rgb(0, 0, 0),
                                Rgb(55, 0, 110)};
  const LookCase cases[] = {
      // Off: the gradient stays (not plain), the bars take the text colour,
      // whatever the system's colours are.
      {"off", 0, kBlack, {0, 0, kVendorText, kVendorOutline, kVendorText}},
      // On: a plain window ground, window text letters, an outline in the
      // ground's colour (invisible, so it cannot hide the letters), the bars
      // in the highlight colour.
      {"high contrast black", 1, kBlack,
       {1, Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(26, 235, 255)}},
      {"high contrast white", 1, kWhite,
       {1, Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(255, 255, 255),
        Rgb(55, 0, 110)}},
  };
  for (const LookCase& c : cases) {
    PaintColours got = ChoosePaintColours(c.highContrast, &c.system,
                                          kVendorText, kVendorOutline);
    EXPECT_EQ(c.expected.plain, got.plain) << c.name;
    if (c.expected.plain) {
      EXPECT_EQ(c.expected.ground, got.ground) << c.name;
    }
    EXPECT_EQ(c.expected.text, got.text) << c.name;
    EXPECT_EQ(c.expected.contour, got.contour) << c.name;
    EXPECT_EQ(c.expected.bars, got.bars) << c.name;
  }
}

}  // namespace
