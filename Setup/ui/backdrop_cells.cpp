#include "ui/backdrop_cells.h"

#include <string.h>

#include "ui/dpi_scale.h"

unsigned int DibPixel(ColourRef colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

int BackdropCellEdge(int edge, int dpi) {
  return ScaledPixels((long long)edge * kBackdropCell, dpi);
}

int BackdropBandRows(int dpi) {
  // Edges are rounded one by one, so a band may be a row taller than a
  // cell scaled.
  return ScaledPixels(kBackdropCell, dpi) + 1;
}

int FillBackdropBand(unsigned int* rows, int width, int height, int dpi,
                     const BackdropPalette* palette, int j) {
  int top = BackdropCellEdge(j, dpi);
  if (top >= height) return 0;
  int bottom = BackdropCellEdge(j + 1, dpi);
  if (bottom > height) bottom = height;
  int baseWidth = (int)ScaleFromDpi(width, dpi);
  int baseHeight = (int)ScaleFromDpi(height, dpi);
  // A band of cells is one row of pixels repeated: fill its first row cell
  // by cell, then copy that row down the band.
  for (int i = 0; BackdropCellEdge(i, dpi) < width; ++i) {
    int right = BackdropCellEdge(i + 1, dpi);
    if (right > width) right = width;
    unsigned int pixel = DibPixel(
        BackdropCellColour(palette, baseWidth, baseHeight, i * kBackdropCell,
                           j * kBackdropCell));
    for (int x = BackdropCellEdge(i, dpi); x < right; ++x) rows[x] = pixel;
  }
  for (int y = 1; y < bottom - top; ++y) {
    memcpy(rows + (long long)y * width, rows,
           (size_t)width * sizeof(unsigned int));
  }
  return bottom - top;
}

void FillBackdropCells(unsigned int* pixels, int width, int height, int dpi,
                       const BackdropPalette* palette) {
  for (int j = 0; BackdropCellEdge(j, dpi) < height; ++j) {
    FillBackdropBand(pixels + (long long)BackdropCellEdge(j, dpi) * width,
                     width, height, dpi, palette, j);
  }
}
