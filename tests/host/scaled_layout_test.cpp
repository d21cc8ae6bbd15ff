#include "ui/scaled_layout.h"

#include <gtest/gtest.h>
#include <limits.h>

#include "ui/dpi_scale.h"

namespace {

const int kDpis[] = {96, 120, 144, 168, 192};

// At 96 DPI the scaled layout is the 96-DPI layout, for every bar and line
// and for anchors from setup.ini up to the ends of the int range.
TEST(ScaledLayout, At96EqualsThe96DpiLayout) {
  const int anchors[][2] = {{0, 0}, {40, 30}, {-600, 5000},
                            {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}};
  for (const auto& a : anchors) {
    for (int row = 0; row < kBrandBarRows; ++row) {
      for (int bar = 0; bar < kBrandBarsPerRow; ++bar) {
        BarEdges want = BrandBar(a[0], a[1], row, bar);
        BarEdges got = ScaledBrandBar(a[0], a[1], row, bar, 96);
        ASSERT_EQ(want.left, got.left);
        ASSERT_EQ(want.top, got.top);
        ASSERT_EQ(want.right, got.right);
        ASSERT_EQ(want.bottom, got.bottom);
      }
    }
    for (int line = 0; line < kBannerLineCount; ++line) {
      int wx, wy, gx, gy;
      BannerLinePosition(a[0], a[1], line, &wx, &wy);
      ScaledBannerLinePosition(a[0], a[1], line, 96, &gx, &gy);
      EXPECT_EQ(wx, gx);
      EXPECT_EQ(wy, gy);
    }
  }
  const int corners[][2] = {{0, 0}, {569, 215}, {570, 215}, {569, 216},
                            {INT_MIN, INT_MIN}, {INT_MAX, 0}};
  for (const auto& c : corners) {
    for (int dlgCorner : {0, 1, 2}) {
      EXPECT_EQ(PageMustMove(dlgCorner, 40, 40, c[0], c[1]),
                ScaledPageMustMove(dlgCorner, 40, 40, c[0], c[1], 96));
    }
    EXPECT_EQ(PageMustMove(0, INT_MAX, INT_MAX, c[0], c[1]),
              ScaledPageMustMove(0, INT_MAX, INT_MAX, c[0], c[1], 96));
  }
  int wx, wy, gx, gy;
  PageCornerPosition(1024, 768, 620, 330, &wx, &wy);
  ScaledPageCornerPosition(1024, 768, 620, 330, 96, &gx, &gy);
  EXPECT_EQ(wx, gx);
  EXPECT_EQ(wy, gy);
  const int c1[3] = {10, 200, 30}, c2[3] = {250, 0, 300};
  for (int width : {1, 14, 15, 614, 615}) {
    HeaderStrip strip;
    int k = 0;
    for (; ScaledHeaderStrip(c1, c2, width, k, 96, &strip); ++k) {
      EXPECT_EQ(15 * k, strip.left);
      EXPECT_EQ(15 * k + 15 < width ? 15 * k + 15 : width, strip.right);
      EXPECT_EQ(HeaderStripColour(c1, c2, 15 * k, width), strip.colour);
    }
    EXPECT_EQ((width + 14) / 15, k) << width;
  }
}

// Scaled, each edge is the rule applied to the 96-DPI edge (anchor
// included): bars and lines keep their places in the picture.
TEST(ScaledLayout, EdgesAreThe96DpiEdgesScaled) {
  for (int dpi : kDpis) {
    for (int row = 0; row < kBrandBarRows; ++row) {
      for (int bar = 0; bar < kBrandBarsPerRow; ++bar) {
        BarEdges base = BrandBar(40, 30, row, bar);
        BarEdges got = ScaledBrandBar(40, 30, row, bar, dpi);
        ASSERT_EQ(ScaleToDpi(base.left, dpi), got.left);
        ASSERT_EQ(ScaleToDpi(base.right, dpi), got.right);
        ASSERT_EQ(ScaleToDpi(base.top, dpi), got.top);
        ASSERT_EQ(ScaleToDpi(base.bottom, dpi), got.bottom);
        ASSERT_LT(got.left, got.right);  // no bar vanishes
      }
    }
  }
}

struct PlacementCase {
  int dpi, pageX, pageY, mustMove;
};

// The area a centred page may not start in is 530 x 176 scaled: at 150 %
// with the banner at (40, 30) its corner is (855, 309).
TEST(ScaledLayout, BannerAreaGrowsWithTheDpi) {
  const PlacementCase cases[] = {
      {96, 569, 205, 1},  {96, 570, 205, 0},  {96, 569, 206, 0},
      {144, 854, 308, 1}, {144, 855, 308, 0}, {144, 854, 309, 0},
      {192, 1139, 411, 1}, {192, 1140, 411, 0},
      // 712.5 and 257.5: halves round up, to (713, 258).
      {120, 712, 257, 1}, {120, 713, 257, 0}, {120, 712, 258, 0},
  };
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(c.mustMove, ScaledPageMustMove(0, 40, 30, c.pageX, c.pageY,
                                             c.dpi))
        << c.pageX << "," << c.pageY << " at " << c.dpi;
  }
  int x, y;
  ScaledPageCornerPosition(1920, 1080, 900, 500, 144, &x, &y);
  EXPECT_EQ(1920 - 900 - 24, x);
  EXPECT_EQ(1080 - 500 - 24, y);
}

// A scaled band's strips tile the page without gaps, and each has the
// colour of the 96-DPI strip it stands for.
TEST(ScaledLayout, HeaderStripsTileThePage) {
  const int c1[3] = {0, 60, 120}, c2[3] = {255, 255, 255};
  for (int dpi : kDpis) {
    int width = (int)ScaleToDpi(614, dpi);
    HeaderStrip strip;
    int next = 0;
    int k = 0;
    for (; ScaledHeaderStrip(c1, c2, width, k, dpi, &strip); ++k) {
      ASSERT_EQ(next, strip.left);
      ASSERT_LT(strip.left, strip.right);
      EXPECT_EQ(HeaderStripColour(c1, c2, 15 * k, 614), strip.colour);
      next = strip.right;
    }
    EXPECT_EQ(width, next) << dpi;
    EXPECT_EQ(41, k) << dpi;
  }
  HeaderStrip strip;
  ASSERT_TRUE(ScaledHeaderStrip(c1, c2, 1, 0, 480, &strip));  // no 0 width
}

// The preview's banner parts: at 96 DPI the 96-DPI parts, scaled the bars'
// corners and each cell's corner are the rule applied to the 96-DPI ones.
TEST(ScaledLayout, BannerPartsFollowTheRule) {
  const long long widths[kBannerLineCount] = {150, 400, 60, 230, 30};
  const long long anchors[][2] = {{40, 30}, {-600, 5000},
                                  {2147483647LL, -2147483648LL}};
  for (const auto& a : anchors) {
    PixelArea base[kBannerParts];
    PixelArea got[kBannerParts];
    BannerParts(a[0], a[1], widths, base);
    ScaledBannerParts(a[0], a[1], widths, 96, got);
    for (int i = 0; i < kBannerParts; ++i) {
      EXPECT_EQ(base[i].left, got[i].left);
      EXPECT_EQ(base[i].top, got[i].top);
      EXPECT_EQ(base[i].right, got[i].right);
      EXPECT_EQ(base[i].bottom, got[i].bottom);
    }
    for (int dpi : kDpis) {
      ScaledBannerParts(a[0], a[1], widths, dpi, got);
      EXPECT_EQ(ScaleToDpi(base[0].left, dpi), got[0].left);
      EXPECT_EQ(ScaleToDpi(base[0].bottom, dpi), got[0].bottom);
      for (int i = 1; i < kBannerParts; ++i) {
        EXPECT_EQ(ScaleToDpi(base[i].left, dpi), got[i].left);
        EXPECT_EQ(ScaleToDpi(base[i].top, dpi), got[i].top);
        EXPECT_EQ(got[i].left + widths[i - 1], got[i].right);
        EXPECT_EQ(ScaleToDpi(base[i].bottom - base[i].top, dpi),
                  got[i].bottom - got[i].top);
      }
    }
  }
}

}  // namespace
