#include "ui/paint_math.h"

#include <gtest/gtest.h>
#include <limits.h>

namespace {

ColourRef Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// The vendor palette used throughout: blue bands with a brighter middle.
BackdropPalette SamplePalette() {
  BackdropPalette p = {{{{0, 0, 96}, {40, 90, 200}, {0, 0, 96}},
                        {{0, 0, 40}, {20, 40, 120}, {0, 0, 40}}}};
  return p;
}

struct CellCase {
  int width, height, x, y;
  ColourRef expected;
};

TEST(BackdropCellColour, WorkedCells) {
  const CellCase cases[] = {
      {1024, 768, 0, 0, Rgb(0, 0, 99)},          // no noise but blue +3
      {1024, 768, 500, 20, Rgb(38, 86, 194)},    // left half, noise down
      {1024, 768, 520, 20, Rgb(42, 91, 196)},    // right half
      {1024, 768, 1020, 760, Rgb(0, 0, 38)},     // bottom band, clamped at 0
      {1000, 768, 500, 0, Rgb(40, 90, 203)},     // x == halfWidth: middle stop
      {1000, 768, 480, 0, Rgb(38, 86, 198)},     // still the left half
      {1024, 767, 0, 380, Rgb(0, 0, 99)},        // odd height: row 380 is top
      {1024, 768, 0, 380, Rgb(0, 0, 99)},
      {1024, 768, 0, 400, Rgb(0, 0, 43)},        // bottom band
  };
  BackdropPalette palette = SamplePalette();
  for (const CellCase& c : cases) {
    EXPECT_EQ(c.expected,
              BackdropCellColour(&palette, c.width, c.height, c.x, c.y))
        << c.width << "x" << c.height << " cell " << c.x << "," << c.y;
  }
}

TEST(BackdropCellColour, NoiseDependsOnTheProductOnly) {
  BackdropPalette flat = {};
  for (auto& band : flat.stops)
    for (auto& stop : band)
      for (int& channel : stop) channel = 128;
  EXPECT_EQ(BackdropCellColour(&flat, 1024, 768, 20, 40),
            BackdropCellColour(&flat, 1024, 768, 40, 20));
  EXPECT_NE(BackdropCellColour(&flat, 1024, 768, 20, 40),
            BackdropCellColour(&flat, 1024, 768, 20, 60));
}

TEST(BackdropCellColour, StopsOutsideTheByteAreClampedAfterTheGradient) {
  BackdropPalette palette = SamplePalette();
  palette.stops[0][0][0] = 300;
  EXPECT_EQ(255u, BackdropCellColour(&palette, 1024, 768, 0, 0) & 0xFF);
  palette.stops[0][0][0] = -40;
  EXPECT_EQ(0u, BackdropCellColour(&palette, 1024, 768, 0, 0) & 0xFF);
  // 300 at the left and 0 in the middle: a quarter of the way the base is
  // still 225, not 300 & 255.
  palette.stops[0][0][0] = 300;
  palette.stops[0][1][0] = 0;
  EXPECT_EQ(225u, BackdropCellColour(&palette, 1024, 768, 128, 0) & 0xFF);
}

TEST(BackdropCellColour, ExtremeSettingsNeitherOverflowNorWrap) {
  BackdropPalette palette = {};
  palette.stops[0][0][0] = INT_MIN;
  palette.stops[0][1][0] = INT_MAX;
  palette.stops[0][2][0] = INT_MIN;
  // Runs under UBSan: a 32-bit product here would be undefined behaviour.
  EXPECT_EQ(255u, BackdropCellColour(&palette, 3840, 2160, 1900, 0) & 0xFF);
  EXPECT_EQ(0u, BackdropCellColour(&palette, 3840, 2160, 3820, 0) & 0xFF);
  EXPECT_EQ(0u, BackdropCellColour(&palette, 3840, 2160, 0, 0) & 0xFF);
}

TEST(BackdropCellColour, TinyClientAreaDoesNotDivideByZero) {
  BackdropPalette palette = SamplePalette();
  // Height 1 has no top half either: the row belongs to the bottom band.
  EXPECT_EQ(Rgb(0, 0, 43), BackdropCellColour(&palette, 1, 1, 0, 0));
  EXPECT_EQ(Rgb(0, 0, 43), BackdropCellColour(&palette, 0, 0, 0, 0));
}

TEST(ColourTriple, KeepsTheLowEightBits) {
  const int plain[3] = {1, 2, 3};
  const int wide[3] = {300, -1, 256};
  EXPECT_EQ(Rgb(1, 2, 3), ColourTriple(plain));
  EXPECT_EQ(Rgb(44, 255, 0), ColourTriple(wide));
}

struct StripCase {
  int c1[3], c2[3], x, width;
  ColourRef expected;
};

TEST(HeaderStripColour, WorkedStrips) {
  const StripCase cases[] = {
      {{0, 64, 128}, {255, 255, 255}, 0, 520, Rgb(0, 64, 128)},
      {{0, 64, 128}, {255, 255, 255}, 15, 520, Rgb(7, 69, 131)},
      {{0, 64, 128}, {255, 255, 255}, 255, 520, Rgb(125, 157, 190)},
      {{0, 64, 128}, {255, 255, 255}, 510, 520, Rgb(250, 251, 252)},
      // Falling channel: -7.36 truncates toward zero to -7, giving 248.
      {{255, 0, 0}, {0, 0, 0}, 15, 520, Rgb(248, 0, 0)},
      // Equal ends: one colour; out-of-byte values keep their low 8 bits.
      {{300, 300, 300}, {300, 300, 300}, 450, 520, Rgb(44, 44, 44)},
      {{-1, 0, 0}, {-1, 0, 0}, 0, 520, Rgb(255, 0, 0)},
  };
  for (const StripCase& c : cases) {
    EXPECT_EQ(c.expected, HeaderStripColour(c.c1, c.c2, c.x, c.width))
        << "x " << c.x;
  }
}

TEST(HeaderStripColour, ExtremeSettingsDoNotOverflow) {
  const int low[3] = {INT_MIN, INT_MIN, 0};
  const int high[3] = {INT_MAX, 0, INT_MIN};
  // Only has to run cleanly under UBSan; the value is the wide result's low
  // 8 bits.
  ColourRef colour = HeaderStripColour(low, high, 600, 614);
  long long red = (long long)INT_MIN + ((long long)INT_MAX - INT_MIN) * 600 / 614;
  EXPECT_EQ((ColourRef)(red & 0xFF), colour & 0xFF);
}

struct PlacementCase {
  int dlgCorner, xLocation, yLocation;
  bool moves;
};

// A 543 x 318 page centred at 240, 210 on a 1024 x 768 backdrop.
TEST(PagePlacement, WorkedExample) {
  const PlacementCase cases[] = {
      {0, 20, 20, false},   // 210 < 196 fails: stays centred
      {0, 20, 50, true},    // 240 < 550 and 210 < 226
      {1, 20, 20, true},    // dlgcorner 1 always moves
      {1, -5000, -5000, true},
      {2, 20, 20, false},   // only 1 counts as set
      {0, -290, 50, false}, // 240 < 240 fails
      {0, INT_MAX, INT_MAX, true},  // no wrap-around to negative
  };
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(c.moves, PageMustMove(c.dlgCorner, c.xLocation, c.yLocation,
                                     240, 210) != 0)
        << c.dlgCorner << " " << c.xLocation << " " << c.yLocation;
  }
  int x = 0, y = 0;
  PageCornerPosition(1024, 768, 543, 318, &x, &y);
  EXPECT_EQ(465, x);
  EXPECT_EQ(434, y);
}

// ---------------------------------------------------------------------------
// Positions from [background] xlocation/ylocation and [dialog] xdlocation plus
// fixed offsets. These run under UBSan: an int sum at INT_MAX or INT_MIN
// would stop the test.

TEST(OffsetPosition, OrdinarySumsAreExact) {
  EXPECT_EQ(538, OffsetPosition(40, 498));
  EXPECT_EQ(-2, OffsetPosition(0, -2));
  EXPECT_EQ(-2998, OffsetPosition(-3000, 2));
}

TEST(OffsetPosition, ExtremeSettingsStayFarOffScreenWithoutWrapping) {
  struct Case {
    int setting;
    long long offset;
    int expected;
  };
  const Case cases[] = {
      {INT_MAX, 498, kGdiCoordinateLimit},
      {INT_MAX, -2, kGdiCoordinateLimit},
      {INT_MIN, -2, -kGdiCoordinateLimit},
      {INT_MIN, 570, -kGdiCoordinateLimit},
      {kGdiCoordinateLimit, 0, kGdiCoordinateLimit},
      {kGdiCoordinateLimit - 10, 10, kGdiCoordinateLimit},
      {kGdiCoordinateLimit - 10, 11, kGdiCoordinateLimit},
      {-kGdiCoordinateLimit, -1, -kGdiCoordinateLimit},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, OffsetPosition(c.setting, c.offset))
        << c.setting << " + " << c.offset;
  }
}

// Each row has the same horizontal layout; the last bar of a row starts at
// 559 and ends at 570.
TEST(BrandBar, WorkedBars) {
  struct Case {
    int row, bar;
    BarEdges expected;
  };
  const Case cases[] = {
      {0, 0, {40, 40, 42, 42}},
      {0, 4, {68, 40, 70, 42}},
      {0, 5, {75, 40, 78, 42}},  // the first 3-pixel bar
      {0, 6, {83, 40, 86, 42}},
      {1, 0, {40, 47, 42, 52}},  // rows 5 pixels below the one above
      {2, 0, {40, 57, 42, 65}},
      {2, 49, {599, 57, 610, 65}},
  };
  for (const Case& c : cases) {
    BarEdges got = BrandBar(40, 40, c.row, c.bar);
    EXPECT_EQ(c.expected.left, got.left) << c.row << "/" << c.bar;
    EXPECT_EQ(c.expected.top, got.top) << c.row << "/" << c.bar;
    EXPECT_EQ(c.expected.right, got.right) << c.row << "/" << c.bar;
    EXPECT_EQ(c.expected.bottom, got.bottom) << c.row << "/" << c.bar;
  }
}

TEST(BrandBar, ExtremeAnchorsGiveEmptyBarsOffScreen) {
  const int anchors[] = {INT_MAX, INT_MIN};
  for (int x0 : anchors) {
    for (int y0 : anchors) {
      for (int row = 0; row < kBrandBarRows; ++row) {
        for (int bar = 0; bar < kBrandBarsPerRow; bar += 49) {
          BarEdges edges = BrandBar(x0, y0, row, bar);
          // Held at the edge of GDI's range: nothing of it on any screen.
          EXPECT_EQ(edges.left, edges.right) << x0 << " " << row << "/" << bar;
          EXPECT_EQ(edges.top, edges.bottom) << y0 << " " << row << "/" << bar;
          EXPECT_EQ(x0 > 0 ? kGdiCoordinateLimit : -kGdiCoordinateLimit,
                    edges.left);
        }
      }
    }
  }
}

TEST(BannerLinePosition, OrdinaryAnchor) {
  const int expected[kBannerLineCount][2] = {
      {50, 72}, {210, 88}, {110, 138}, {210, 154}, {538, 146}};
  for (int line = 0; line < kBannerLineCount; ++line) {
    int x = 0, y = 0;
    BannerLinePosition(40, 40, line, &x, &y);
    EXPECT_EQ(expected[line][0], x) << "line " << line;
    EXPECT_EQ(expected[line][1], y) << "line " << line;
  }
}

TEST(BannerLinePosition, ExtremeAnchors) {
  for (int line = 0; line < kBannerLineCount; ++line) {
    int x = 0, y = 0;
    BannerLinePosition(INT_MAX, INT_MIN, line, &x, &y);
    EXPECT_EQ(kGdiCoordinateLimit, x) << "line " << line;
    EXPECT_EQ(-kGdiCoordinateLimit, y) << "line " << line;
  }
}

}  // namespace

namespace {

// The banner of examples/demo (anchor 40, 30), its product line 426 pixels
// wide, against pages that stand beside, touch or overlap its parts.
const long long kDemoLineWidths[kBannerLineCount] = {146, 426, 74, 206, 30};

TEST(BannerParts, BarsAndEachLineFromTheAnchor) {
  PixelArea parts[kBannerParts];
  BannerParts(40, 30, kDemoLineWidths, parts);
  const PixelArea expected[kBannerParts] = {
      {40, 30, 610, 55},                 // bars 570 x 25
      {50, 62, 50 + 146, 62 + 40},       // "Installing", small font
      {210, 78, 210 + 426, 78 + 54},     // product line, large font
      {110, 128, 110 + 74, 128 + 40},    // "from"
      {210, 144, 210 + 206, 144 + 54},   // maker's name, ends at y0 + 168
      {538, 136, 538 + 30, 136 + 40},    // registered sign
  };
  for (int i = 0; i < kBannerParts; ++i) {
    EXPECT_EQ(expected[i].left, parts[i].left) << i;
    EXPECT_EQ(expected[i].top, parts[i].top) << i;
    EXPECT_EQ(expected[i].right, parts[i].right) << i;
    EXPECT_EQ(expected[i].bottom, parts[i].bottom) << i;
  }
  EXPECT_EQ(30 + kBannerLinesBottom, parts[4].bottom);
}

TEST(BannerParts, PagesMeetThemAtTheirEdges) {
  PixelArea parts[kBannerParts];
  BannerParts(40, 30, kDemoLineWidths, parts);
  struct {
    PixelArea page;
    int part;  // the part it overlaps, -1 none
  } pages[] = {
      {{164, 259, 784, 584}, -1},  // 800 x 600 corner: below the banner
      {{164, 198, 784, 523}, -1},  // top row just below the maker's name
      {{164, 197, 784, 522}, 4},   // one row up: on the maker's name
      {{636, 0, 900, 100}, -1},    // right of the product line and bars
      {{635, 60, 900, 100}, 2},    // on the product line's last column
      {{600, 150, 900, 400}, -1},  // below the product line, right of the rest
      {{0, 0, 40, 300}, -1},       // left of the bars
  };
  for (const auto& p : pages) {
    int hit = -1;
    for (int i = 0; i < kBannerParts; ++i) {
      EXPECT_EQ(AreasOverlap(&p.page, &parts[i]), AreasOverlap(&parts[i], &p.page));
      if (AreasOverlap(&p.page, &parts[i])) hit = i;
    }
    EXPECT_EQ(p.part, hit) << p.page.left << "," << p.page.top;
  }
}

TEST(BannerParts, LeaveTheScreenPastAnyEdge) {
  struct {
    long long x0, y0, textWidth, width, height;
    bool leaves;
  } cases[] = {
      {40, 30, 425, 800, 600, false},
      {40, 30, 425, 634, 600, true},   // product line past the right edge
      {40, 30, 425, 635, 198, false},  // exactly fits
      {-1, 30, 425, 1024, 768, true},
      {40, -1, 425, 1024, 768, true},
      {40, 600, 425, 1024, 767, true},  // last line below the bottom
      {-5000, -5000, 0, 1024, 768, true},
      {2147483647LL, 2147483647LL, 2147483647LL, 1024, 768, true},  // no wrap
  };
  for (const auto& c : cases) {
    const long long widths[kBannerLineCount] = {146, c.textWidth, 74, 206, 30};
    PixelArea parts[kBannerParts];
    BannerParts(c.x0, c.y0, widths, parts);
    bool leaves = false;
    for (const PixelArea& part : parts) {
      leaves = leaves || AreaLeavesScreen(&part, c.width, c.height);
    }
    EXPECT_EQ(c.leaves, leaves)
        << c.x0 << "," << c.y0 << " on " << c.width << "x" << c.height;
  }
}

// A banner word of the user's language ends where the English word ends:
// a wider one starts further left, a narrower or empty one further right,
// and the same width keeps the English place.
TEST(BannerWord, EndsWhereTheEnglishWordEnds) {
  struct {
    long long left, english, word, start;
  } cases[] = {
      {50, 146, 172, 24},      // "Installation" for "Installing"
      {50, 146, 146, 50},      // as wide: the English place
      {110, 74, 30, 154},      // "de" for "from"
      {110, 74, 0, 184},       // no word: nothing left of the end
      {50, 146, 250, -54},     // runs off a screen's left edge
      {2147483647LL, 146, 0, 2147483647LL + 146},  // formed in 64 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.start, BannerWordLeft(c.left, c.english, c.word))
        << c.left << " " << c.english << " " << c.word;
    PixelArea cells = {c.left, 62, c.left + c.word, 102};
    PlaceBannerWord(&cells, c.english);
    EXPECT_EQ(c.start, cells.left);
    EXPECT_EQ(c.left + c.english, cells.right) << "the English word's end";
    EXPECT_EQ(62, cells.top);
    EXPECT_EQ(102, cells.bottom);
  }
}

// The demo's banner with "Installation" (172 pixels) for "Installing" (146)
// and "de" (30) for "from" (74): both end where the English words end, and
// neither reaches the bars above or the screen's left edge.
TEST(BannerWord, DemoWordsStayOnTheScreen) {
  long long widths[kBannerLineCount] = {172, 426, 30, 206, 30};
  PixelArea parts[kBannerParts];
  BannerParts(40, 30, widths, parts);
  PlaceBannerWord(&parts[1], kDemoLineWidths[0]);
  PlaceBannerWord(&parts[3], kDemoLineWidths[2]);
  EXPECT_EQ(24, parts[1].left);
  EXPECT_EQ(50 + 146, parts[1].right);
  EXPECT_EQ(154, parts[3].left);
  EXPECT_EQ(110 + 74, parts[3].right);
  for (int i : {1, 3}) {
    EXPECT_FALSE(AreasOverlap(&parts[0], &parts[i])) << i;
    EXPECT_FALSE(AreaLeavesScreen(&parts[i], 800, 600)) << i;
  }
}

}  // namespace
