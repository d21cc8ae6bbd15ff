#include "contrast.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ColourRef Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

const ColourRef kBlack = Rgb(0, 0, 0);
const ColourRef kWhite = Rgb(255, 255, 255);

TEST(ContrastRatio, WcagExamples) {
  EXPECT_DOUBLE_EQ(0.0, RelativeLuminance(kBlack));
  EXPECT_DOUBLE_EQ(1.0, RelativeLuminance(kWhite));
  // The channels' weights: pure red, green, blue.
  EXPECT_NEAR(0.2126, RelativeLuminance(Rgb(255, 0, 0)), 1e-12);
  EXPECT_NEAR(0.7152, RelativeLuminance(Rgb(0, 255, 0)), 1e-12);
  EXPECT_NEAR(0.0722, RelativeLuminance(Rgb(0, 0, 255)), 1e-12);

  EXPECT_DOUBLE_EQ(21.0, ContrastRatio(kBlack, kWhite));
  EXPECT_DOUBLE_EQ(21.0, ContrastRatio(kWhite, kBlack));  // either order
  EXPECT_DOUBLE_EQ(1.0, ContrastRatio(Rgb(12, 34, 56), Rgb(12, 34, 56)));
  // #777 on white is the grey WCAG's understanding document calls just too
  // light for text (4.48:1); #767676 is the lightest grey that passes.
  EXPECT_NEAR(4.48, ContrastRatio(Rgb(0x77, 0x77, 0x77), kWhite), 0.005);
  EXPECT_LT(ContrastRatio(Rgb(0x77, 0x77, 0x77), kWhite), kTextContrast);
  EXPECT_GE(ContrastRatio(Rgb(0x76, 0x76, 0x76), kWhite), kTextContrast);
  // Below the sRGB curve's knee a channel is linear: 10 / 255 / 12.92.
  EXPECT_NEAR(0.7152 * 10 / 255.0 / 12.92,
              RelativeLuminance(Rgb(0, 10, 0)), 1e-12);
}

TEST(WorstHeaderStrip, TheStripsUnderTheTextOnly) {
  // The page's worked ramp: strips at 0, 15, ..., 510 on a 520-pixel page,
  // from (0, 64, 128) toward white; x = 240 gives (117, 153, 187), x = 255
  // (125, 157, 190).
  const int c1[3] = {0, 64, 128};
  const int c2[3] = {255, 255, 255};
  WorstGround worst = {};
  PixelArea under = {250, 20, 270, 62};
  WorstHeaderStrip(&worst, kWhite, c1, c2, 520, &under);
  ASSERT_TRUE(worst.found);
  EXPECT_EQ(255, worst.x);  // the lighter of the two under white text
  EXPECT_EQ(Rgb(125, 157, 190), worst.colour);
  EXPECT_DOUBLE_EQ(ContrastRatio(kWhite, Rgb(125, 157, 190)), worst.ratio);
  EXPECT_EQ(0, worst.screenWidth);

  // Black text: the darkest strip under it is the worst.
  WorstGround dark = {};
  PixelArea across = {0, 0, 520, 42};
  WorstHeaderStrip(&dark, kBlack, c1, c2, 520, &across);
  EXPECT_EQ(0, dark.x);

  // A text right of the page, below the band, above the page or of no width
  // lies over no strip; one reaching into the band's last row does.
  const PixelArea kOff[] = {{520, 0, 900, 42},
                            {0, 88, 520, 130},
                            {0, -42, 520, 0},
                            {100, 0, 100, 42}};
  WorstGround none = {};
  for (const PixelArea& area : kOff) {
    WorstHeaderStrip(&none, kWhite, c1, c2, 520, &area);
  }
  EXPECT_FALSE(none.found);
  PixelArea lowest = {0, 87, 10, 129};
  WorstHeaderStrip(&none, kWhite, c1, c2, 520, &lowest);
  EXPECT_TRUE(none.found);
}

BackdropPalette SamplePalette() {
  BackdropPalette p = {{{{0, 0, 96}, {40, 90, 200}, {0, 0, 96}},
                        {{0, 0, 40}, {20, 40, 120}, {0, 0, 40}}}};
  return p;
}

TEST(WorstBackdropCell, TheCellsUnderTheAreaOnTheScreen) {
  BackdropPalette palette = SamplePalette();
  // Over the cells (500, 20), colour (38, 86, 194), and (520, 20),
  // (42, 91, 196): white text contrasts less with the lighter one.
  PixelArea area = {505, 25, 525, 30};
  WorstGround worst = {};
  WorstBackdropCell(&worst, kWhite, &palette, 1024, 768, &area);
  ASSERT_TRUE(worst.found);
  EXPECT_EQ(520, worst.x);
  EXPECT_EQ(20, worst.y);
  EXPECT_EQ(Rgb(42, 91, 196), worst.colour);
  EXPECT_EQ(1024, worst.screenWidth);
  EXPECT_EQ(768, worst.screenHeight);

  // A worse cell on another screen takes its place; a better one does not.
  WorstGround kept = worst;
  PixelArea corner = {0, 0, 1, 1};  // (0, 0, 99) on every screen
  WorstBackdropCell(&worst, kWhite, &palette, 800, 600, &corner);
  EXPECT_EQ(kept.colour, worst.colour);
  EXPECT_EQ(1024, worst.screenWidth);

  // Off the screen: no cell.
  PixelArea off = {-5000, -5000, -4000, -4900};
  WorstGround none = {};
  WorstBackdropCell(&none, kWhite, &palette, 1024, 768, &off);
  PixelArea beyond = {1024, 0, 2000, 768};
  WorstBackdropCell(&none, kWhite, &palette, 1024, 768, &beyond);
  EXPECT_FALSE(none.found);
}

struct ReadsCase {
  const char* name;
  ColourRef text, outline, ground;
  double needed;
  int reads;
};

TEST(OutlinedTextReads, OutlineOrElseEverythingUnder) {
  const ColourRef kPale = Rgb(0xEE, 0xEE, 0xEE);
  const ColourRef kGrey = Rgb(0x77, 0x77, 0x77);
  const ReadsCase cases[] = {
      {"white on a black outline over pale", kWhite, kBlack, kPale, 4.5, 1},
      {"white on white over black", kWhite, kWhite, kBlack, 4.5, 1},
      {"white on pale over pale", kWhite, kPale, kPale, 4.5, 0},
      // #777 on white is 4.48:1: too little for text, enough for large text.
      {"grey on white over white, text", kGrey, kWhite, kWhite, 4.5, 0},
      {"grey on white over white, large", kGrey, kWhite, kWhite, 3.0, 1},
  };
  for (const ReadsCase& c : cases) {
    WorstGround worst = {};
    PixelArea area = {0, 0, 1, 1};
    BackdropPalette plain = {};
    for (int i = 0; i < 18; ++i) {
      (&plain.stops[0][0][0])[i] = (c.ground >> (8 * (i % 3))) & 0xFF;
    }
    // Cell (0, 0) has no noise but +3 blue; the grounds here are grey or
    // white, where blue 3 more (255 at most) changes little.
    WorstBackdropCell(&worst, c.text, &plain, 1024, 768, &area);
    EXPECT_EQ(c.reads, OutlinedTextReads(c.text, c.outline, &worst, c.needed))
        << c.name;
  }
  WorstGround none = {};
  EXPECT_TRUE(OutlinedTextReads(kWhite, kWhite, &none, kTextContrast))
      << "a text over nothing (off the screen) is not judged";
}

TEST(DescribeLowContrast, NamesTheColoursTheRatiosAndThePlace) {
  const int c1[3] = {240, 240, 255};
  const int c2[3] = {255, 255, 255};
  WorstGround worst = {};
  PixelArea cells = {0, 22, 30, 64};
  WorstHeaderStrip(&worst, kWhite, c1, c2, 614, &cells);
  char message[512];
  DescribeLowContrast(message, sizeof message, "the header text", kWhite,
                      Rgb(0xEE, 0xEE, 0xEE), &worst, kTextContrast);
  EXPECT_EQ(
      "the header text #FFFFFF on its outline #EEEEEE has a contrast ratio of "
      "1.16:1, and at worst 1.13:1 on the header band's strip at x = 0 "
      "(#F0F0FF); WCAG 2.2 asks at least 4.5:1 of one or the other, so it "
      "may not be read: choose a text colour that stands out from its outline "
      "or from everything under it",
      std::string(message));

  WorstGround cell = {1, 1.5, Rgb(0xE8, 0xE8, 0xF0), 180, 100, 1024, 768};
  DescribeLowContrast(message, sizeof message, "the banner's text", kWhite,
                      kWhite, &cell, kLargeTextContrast);
  EXPECT_NE(std::string::npos,
            std::string(message).find(
                "on the gradient's cell at (180, 100) on a 1024 x 768 screen "
                "(#E8E8F0); WCAG 2.2 asks at least 3.0:1"))
      << message;
}

}  // namespace

// The band keeps each strip's low 8 bits: a ramp that passes 255 or 0
// jumps back at one strip, one that stays within a run of 256 does not.
TEST(HeaderRampShown, FindsTheStripWhereTheRampJumpsBack) {
  struct Case {
    int c1, c2, width;
    int seam, seamX, before, after, first, last;
  } cases[] = {
      // 330 * x / 600 is 255 at x = 465 and 264 at the next strip.
      {0, 330, 600, 1, 480, 255, 8, 0, 65},
      // 256 is reached only at the right edge, which no strip starts at.
      {0, 256, 600, 0, 0, 0, 0, 0, 249},
      // Falling below 0 wraps to 255 and down again.
      {60, -60, 600, 1, 315, 0, 253, 60, 199},
      {300, 310, 600, 0, 0, 0, 0, 44, 53},
  };
  for (const Case& c : cases) {
    RampShown shown;
    HeaderRampShown(c.c1, c.c2, c.width, &shown);
    EXPECT_EQ(c.seam, shown.seam) << c.c1 << " to " << c.c2;
    EXPECT_EQ(c.first, shown.first) << c.c1 << " to " << c.c2;
    EXPECT_EQ(c.last, shown.last) << c.c1 << " to " << c.c2;
    if (c.seam && shown.seam) {
      EXPECT_EQ(c.seamX, shown.seamX) << c.c1 << " to " << c.c2;
      EXPECT_EQ(c.before, shown.before) << c.c1 << " to " << c.c2;
      EXPECT_EQ(c.after, shown.after) << c.c1 << " to " << c.c2;
    }
  }
}
