#include "ui/scaled_layout.h"

#include "ui/dpi_scale.h"

BarEdges ScaledBrandBar(int x0, int y0, int row, int bar, int dpi) {
  // BrandBar at the origin gives the offsets, which stay small.
  BarEdges offsets = BrandBar(0, 0, row, bar);
  BarEdges edges;
  edges.left = ScaledPixels((long long)x0 + offsets.left, dpi);
  edges.right = ScaledPixels((long long)x0 + offsets.right, dpi);
  edges.top = ScaledPixels((long long)y0 + offsets.top, dpi);
  edges.bottom = ScaledPixels((long long)y0 + offsets.bottom, dpi);
  return edges;
}

void ScaledBannerLinePosition(int x0, int y0, int line, int dpi, int* x,
                              int* y) {
  *x = ScaledPixels((long long)x0 + kBannerLines[line].x, dpi);
  *y = ScaledPixels((long long)y0 + kBannerLines[line].y, dpi);
}

int ScaledPageMustMove(int dlgCorner, int xLocation, int yLocation, int pageX,
                       int pageY, int dpi) {
  if (dlgCorner == 1) return 1;
  return pageX < ScaleToDpi((long long)xLocation + kBannerAreaWidth, dpi) &&
         pageY < ScaleToDpi((long long)yLocation + kBannerAreaHeight, dpi);
}

void ScaledPageCornerPosition(int backdropRight, int backdropBottom,
                              int pageWidth, int pageHeight, int dpi, int* x,
                              int* y) {
  int margin = ScaledPixels(kPageCornerMargin, dpi);
  *x = backdropRight - pageWidth - margin;
  *y = backdropBottom - pageHeight - margin;
}

int ScaledHeaderStrip(const int c1[3], const int c2[3], int width, int k,
                      int dpi, HeaderStrip* strip) {
  strip->left = ScaledPixels((long long)k * kHeaderStripWidth, dpi);
  if (strip->left >= width) return 0;
  strip->right = ScaledPixels((long long)(k + 1) * kHeaderStripWidth, dpi);
  if (strip->right > width) strip->right = width;
  // A page of a pixel or two at a high DPI is no pixel wide at 96.
  long long baseWidth = ScaleFromDpi(width, dpi);
  strip->colour = HeaderStripColour(c1, c2, k * kHeaderStripWidth,
                                    baseWidth > 0 ? (int)baseWidth : 1);
  return 1;
}

void ScaledBannerParts(long long x0, long long y0,
                       const long long lineWidths[kBannerLineCount], int dpi,
                       PixelArea parts[kBannerParts]) {
  PixelArea bars = {ScaleToDpi(x0, dpi), ScaleToDpi(y0, dpi),
                    ScaleToDpi(x0 + kBannerBarsWidth, dpi),
                    ScaleToDpi(y0 + kBannerBarsHeight, dpi)};
  parts[0] = bars;
  for (int i = 0; i < kBannerLineCount; ++i) {
    const BannerLine& line = kBannerLines[i];
    long long left = ScaleToDpi(x0 + line.x, dpi);
    long long top = ScaleToDpi(y0 + line.y, dpi);
    long long height =
        ScaleToDpi(line.large ? kBannerFontLarge : kBannerFontSmall, dpi);
    PixelArea cells = {left, top, left + lineWidths[i], top + height};
    parts[1 + i] = cells;
  }
}
