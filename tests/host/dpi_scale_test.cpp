#include "ui/dpi_scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ui/backdrop_cells.h"

namespace {

struct ScaleCase {
  long long value;
  int dpi;
  long long expected;
};

TEST(ScaleToDpi, RoundsToTheNearestPixelHalvesAwayFromZero) {
  const ScaleCase cases[] = {
      {20, 96, 20},     {20, 120, 25},    {20, 144, 30},   {20, 192, 40},
      {530, 144, 795},  {176, 120, 220},  {2, 144, 3},     {54, 144, 81},
      {7, 120, 9},      // 8.75
      {6, 120, 8},      // 7.5: the half goes up
      {-6, 120, -8},    // and away from zero below it, as MulDiv
      {-7, 120, -9},    {1, 110, 1},      {15, 168, 26},   // 26.25
      {0, 192, 0},      {-2147483648LL, 192, -4294967296LL},
      {2147483647LL, 144, 3221225471LL},  // 3221225470.5 rounds up
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(c.expected, ScaleToDpi(c.value, c.dpi))
        << c.value << " at " << c.dpi;
  }
}

TEST(ScaleToDpi, NinetySixAndNoDpiLeaveEveryValueAlone) {
  for (long long v : {-2147483648LL, -1LL, 0LL, 1LL, 530LL, 2147483647LL}) {
    EXPECT_EQ(v, ScaleToDpi(v, 96));
    EXPECT_EQ(v, ScaleToDpi(v, 0));
    EXPECT_EQ(v, ScaleFromDpi(v, 96));
  }
}

TEST(ScaleFromDpi, UndoesScaleToDpiAtEveryDpiFrom96Up) {
  for (int dpi = 96; dpi <= 480; ++dpi) {
    for (long long v = -300; v <= 3000; v += 7) {
      ASSERT_EQ(v, ScaleFromDpi(ScaleToDpi(v, dpi), dpi)) << v << " at " << dpi;
    }
  }
}

TEST(ScaledPixels, HoldsSettingsWithinGdisRange) {
  EXPECT_EQ(kGdiCoordinateLimit, ScaledPixels(2147483647LL, 192));
  EXPECT_EQ(-kGdiCoordinateLimit, ScaledPixels(-2147483648LL, 192));
  EXPECT_EQ(795, ScaledPixels(530, 144));
}

BackdropPalette SamplePalette() {
  BackdropPalette p = {{{{0, 0, 96}, {40, 90, 200}, {0, 0, 96}},
                        {{250, 10, 40}, {20, 240, 120}, {90, 0, 255}}}};
  return p;
}

std::vector<unsigned int> Filled(int width, int height, int dpi) {
  std::vector<unsigned int> pixels((size_t)width * height, 0xDEADBEEF);
  BackdropPalette palette = SamplePalette();
  FillBackdropCells(pixels.data(), width, height, dpi, &palette);
  return pixels;
}

TEST(DibPixel, SwapsRedAndBlue) {
  EXPECT_EQ(0x00332211u, DibPixel(0x00112233u));
}

// At 96 DPI every pixel is the colour of its 20-pixel cell, as the brushes
// painted it, also in the cut cells at the right and bottom edges.
TEST(FillBackdropCells, At96EachPixelHasItsCellsColour) {
  BackdropPalette palette = SamplePalette();
  const int sizes[][2] = {{1024, 768}, {1366, 768}, {801, 599}, {7, 5}, {1, 1}};
  for (const auto& size : sizes) {
    int w = size[0], h = size[1];
    std::vector<unsigned int> pixels = Filled(w, h, 96);
    int across = (w + 19) / 20;
    std::vector<unsigned int> cells;
    for (int y = 0; y < h; y += 20) {
      for (int x = 0; x < w; x += 20) {
        cells.push_back(DibPixel(BackdropCellColour(&palette, w, h, x, y)));
      }
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(cells[(size_t)(y / 20) * across + x / 20],
                  pixels[(size_t)y * w + x])
            << w << "x" << h << " at " << x << "," << y;
      }
    }
  }
}

// At 120, 144 and 192 DPI the cells are 25, 30 and 40 pixels and the
// picture is the 96-DPI one of the unscaled size, each pixel standing for
// the 96-DPI point it scales from.
TEST(FillBackdropCells, ScaledPictureIsThe96PictureDrawnLarger) {
  const int dpis[] = {120, 144, 192};
  for (int dpi : dpis) {
    int w = (int)ScaleToDpi(1280, dpi), h = (int)ScaleToDpi(720, dpi);
    std::vector<unsigned int> base = Filled(1280, 720, 96);
    std::vector<unsigned int> scaled = Filled(w, h, dpi);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int bx = x * 96 / dpi, by = y * 96 / dpi;
        ASSERT_EQ(base[(size_t)by * 1280 + bx], scaled[(size_t)y * w + x])
            << dpi << " at " << x << "," << y;
      }
    }
  }
}

// At a DPI whose cells are no whole number of pixels, the edges fall where
// the rule puts them and every pixel is written.
TEST(FillBackdropCells, UnevenCellsEdgesFollowTheRule) {
  const int dpi = 110, w = 333, h = 101;  // cells of 22.9 pixels
  BackdropPalette palette = SamplePalette();
  std::vector<unsigned int> pixels = Filled(w, h, dpi);
  int baseW = (int)ScaleFromDpi(w, dpi), baseH = (int)ScaleFromDpi(h, dpi);
  for (int y = 0; y < h; ++y) {
    int j = 0;
    while (ScaleToDpi(20 * (j + 1), dpi) <= y) ++j;
    for (int x = 0; x < w; ++x) {
      int i = 0;
      while (ScaleToDpi(20 * (i + 1), dpi) <= x) ++i;
      ASSERT_EQ(DibPixel(BackdropCellColour(&palette, baseW, baseH, 20 * i,
                                            20 * j)),
                pixels[(size_t)y * w + x])
          << x << "," << y;
    }
  }
}

// A paint may put the picture on the screen a band at a time: each band,
// filled on its own into a buffer of BackdropBandRows rows, is exactly its
// rows of the whole picture, at even and uneven cell sizes, the last band
// cut at the picture's foot; below the picture there is none.
TEST(FillBackdropBand, EachBandIsItsRowsOfTheWholePicture) {
  const struct {
    int dpi, width, height;
  } cases[] = {{96, 1024, 768}, {96, 333, 101}, {110, 333, 101},
               {144, 1920, 1080}, {192, 640, 479}};
  BackdropPalette palette = SamplePalette();
  for (const auto& c : cases) {
    std::vector<unsigned int> whole = Filled(c.width, c.height, c.dpi);
    int rowsMax = BackdropBandRows(c.dpi);
    std::vector<unsigned int> band((size_t)c.width * rowsMax + 1, 0xDEADBEEF);
    int y = 0;
    int j = 0;
    for (;; ++j) {
      int rows = FillBackdropBand(band.data(), c.width, c.height, c.dpi,
                                  &palette, j);
      if (rows == 0) break;
      ASSERT_LE(rows, rowsMax) << c.dpi << " band " << j;
      ASSERT_EQ(0xDEADBEEF, band[(size_t)c.width * rowsMax]) << "overrun";
      for (int r = 0; r < rows; ++r, ++y) {
        ASSERT_TRUE(std::equal(band.begin() + (size_t)r * c.width,
                               band.begin() + (size_t)(r + 1) * c.width,
                               whole.begin() + (size_t)y * c.width))
            << c.dpi << " " << c.width << "x" << c.height << " row " << y;
      }
    }
    EXPECT_EQ(c.height, y) << c.dpi << ": every row in some band";
    EXPECT_EQ(0, FillBackdropBand(band.data(), c.width, c.height, c.dpi,
                                  &palette, j + 1));
  }
}

}  // namespace
