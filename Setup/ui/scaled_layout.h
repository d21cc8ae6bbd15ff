// The banner's and the pages' 96-DPI geometry (banner_layout.h, paint_math.h)
// at the DPI of the window's monitor, each edge and position scaled from its
// place in the 96-DPI picture by the one rule of dpi_scale.h, so that the
// picture at 150 % is the 100 % one drawn 1.5 times larger. At 96 DPI each
// routine gives what its 96-DPI counterpart gives. No Windows here.
#pragma once

#include "ui/paint_math.h"

// BrandBar at dpi: the 96-DPI bar's edges (anchor included) scaled.
BarEdges ScaledBrandBar(int x0, int y0, int row, int bar, int dpi);

// BannerLinePosition at dpi.
void ScaledBannerLinePosition(int x0, int y0, int line, int dpi, int* x,
                              int* y);

// PageMustMove at dpi: the corner is compared with the scaled corner of the
// banner area, (xLocation + kBannerAreaWidth, yLocation + kBannerAreaHeight).
int ScaledPageMustMove(int dlgCorner, int xLocation, int yLocation, int pageX,
                       int pageY, int dpi);

// PageCornerPosition at dpi: the page kPageCornerMargin scaled in from the
// backdrop's right and bottom edges.
void ScaledPageCornerPosition(int backdropRight, int backdropBottom,
                              int pageWidth, int pageHeight, int dpi, int* x,
                              int* y);

// BannerParts at dpi: the bars' area and each line's cells from their
// scaled places, the cells lineWidths[i] wide (measured by the caller in the
// line's font at its scaled height) and as high as that font.
void ScaledBannerParts(long long x0, long long y0,
                       const long long lineWidths[kBannerLineCount], int dpi,
                       PixelArea parts[kBannerParts]);

// The header band's strips at dpi: strip k of a page `width` pixels wide
// covers [left, right) (right capped at the width) and has the colour of the
// 96-DPI band's strip at 15 k on a page ScaleFromDpi(width) wide.
struct HeaderStrip {
  int left, right;
  ColourRef colour;
};
// False once strip k lies wholly right of the page.
int ScaledHeaderStrip(const int c1[3], const int c2[3], int width, int k,
                      int dpi, HeaderStrip* strip);
