#include "ui/backdrop_cells.h"

#include <string.h>

#include "ui/dpi_scale.h"

unsigned int DibPixel(ColourRef colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

int BackdropCellEdge(int edge, int dpi) {
  return ScaledPixels((long long)edge * kBackdropCell, dpi);
}

void FillBackdropCells(unsigned int* pixels, int width, int height, int dpi,
                       const BackdropPalette* palette) {
  int baseWidth = (int)ScaleFromDpi(width, dpi);
  int baseHeight = (int)ScaleFromDpi(height, dpi);
  // A band of cells is one row of pixels repeated: fill its first row cell
  // by cell, then copy that row down the band.
  for (int j = 0; BackdropCellEdge(j, dpi) < height; ++j) {
    int top = BackdropCellEdge(j, dpi);
    int bottom = BackdropCellEdge(j + 1, dpi);
    if (bottom > height) bottom = height;
    unsigned int* first = pixels + (long long)top * width;
    for (int i = 0; BackdropCellEdge(i, dpi) < width; ++i) {
      int right = BackdropCellEdge(i + 1, dpi);
      if (right > width) right = width;
      unsigned int pixel = DibPixel(
          BackdropCellColour(palette, baseWidth, baseHeight,
                             i * kBackdropCell, j * kBackdropCell));
      for (int x = BackdropCellEdge(i, dpi); x < right; ++x) first[x] = pixel;
    }
    for (int y = top + 1; y < bottom; ++y) {
      memcpy(pixels + (long long)y * width, first,
             (size_t)width * sizeof(unsigned int));
    }
  }
}
