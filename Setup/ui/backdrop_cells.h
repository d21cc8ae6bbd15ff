// The backdrop's gradient as pixels: its cells written straight into a
// 32-bit image, which the backdrop then copies to the screen in one go. No
// Windows here, so the host tests compare it with the cell colours.
#pragma once

#include "ui/paint_math.h"

// A pixel as a 32-bit DIB section holds it: 0x00RRGGBB (blue in the low
// byte), where a COLORREF has red there.
unsigned int DibPixel(ColourRef colour);

// Where the cells' edge `edge` (counted in cells from the left or the top)
// falls at dpi: ScaleToDpi(20 edge).
int BackdropCellEdge(int edge, int dpi);

// Fills pixels, a top-down image width x height (row after row, no padding:
// 32-bit rows need none), with the gradient laid out for dpi. Cell (i, j)
// covers the pixels from ScaleToDpi(20 i) up to ScaleToDpi(20 (i + 1)),
// across and likewise down, and has the colour of the 96-DPI picture's cell
// at (20 i, 20 j), that picture being ScaleFromDpi of width and height large:
// at 150 % the 100 % picture, drawn 1.5 times larger. At 96 DPI each pixel is
// BackdropCellColour of its 20-pixel cell on a width x height client area.
void FillBackdropCells(unsigned int* pixels, int width, int height, int dpi,
                       const BackdropPalette* palette);

// The most rows a band of cells (one row of cells) has at dpi.
int BackdropBandRows(int dpi);

// Fills band j of the picture FillBackdropCells makes, its rows from
// BackdropCellEdge(j, dpi) to BackdropCellEdge(j + 1, dpi) cut at height,
// into rows (width pixels each, at most BackdropBandRows(dpi) of them), so
// that a paint can put the picture on the screen a band at a time. Returns
// the number of rows filled: 0 for a band below the picture.
int FillBackdropBand(unsigned int* rows, int width, int height, int dpi,
                     const BackdropPalette* palette, int j);
