// Colour and placement arithmetic of the backdrop and the pages. No Windows
// here, so the host tests run it under the sanitizers.
//
// All sums and products are formed in 64 bits: settings come straight from
// setup.ini and may be any 32-bit integer. Wherever the 32-bit products fit,
// the results equal those of plain 32-bit int arithmetic.
#pragma once

#include "ui/banner_layout.h"

typedef unsigned int ColourRef;  // 0x00BBGGRR, as COLORREF

// Colour stops of the backdrop's two bands as read from [background]:
// [band][stop][channel], band 0 top and 1 bottom, stop 0 left, 1 middle,
// 2 right, channel 0 red, 1 green, 2 blue. Not clamped.
struct BackdropPalette {
  int stops[2][3][3];
};

enum { kBackdropCell = 20 };

// Colour of the 20-pixel cell whose top-left corner is (x, y) on a client
// area of width x height: a three-stop gradient per band, then a small noise
// that depends on x * y only, clamped to 0..255 per channel.
ColourRef BackdropCellColour(const BackdropPalette* palette, int width,
                             int height, int x, int y);

// Low 8 bits of each of the settings red, green, blue (rgb[0..2]), red in
// the low byte (300 shows as 44).
ColourRef ColourTriple(const int rgb[3]);

enum { kHeaderStripWidth = 15, kHeaderBandHeight = 88 };

// Colour of the header band strip starting at x on a page width pixels wide:
// each channel runs from c1 toward c2, truncated toward zero, low 8 bits
// kept. width must be > 0.
ColourRef HeaderStripColour(const int c1[3], const int c2[3], int x,
                            int width);

// Whether a page whose top-left corner stands at (pageX, pageY) in the
// backdrop's client area must move off the banner: always when dlgCorner is
// 1, else when the corner lies left of and above (xLocation +
// kBannerAreaWidth, yLocation + kBannerAreaHeight).
int PageMustMove(int dlgCorner, int xLocation, int yLocation, int pageX,
                 int pageY);

// Positions from setup.ini plus the fixed offsets of what is drawn there.
// The sum is formed in 64 bits and then held within GDI's device coordinate
// range of 27 bits (Microsoft's DPtoLP documentation): any position that far
// out is off every screen, and one that GDI can take stays off it, whereas
// the int sum would wrap onto the screen or be undefined behaviour. Sums
// inside that range are returned unchanged.
enum { kGdiCoordinateLimit = (1 << 27) - 1 };
int OffsetPosition(int setting, long long offset);

// The left edge of a thing `width` wide whose left edge is `left` within a
// span `span` wide, in the span's mirror image: a window laid out from the
// right puts there what a left-to-right one puts at left.
int MirroredLeft(int left, int width, int span);

// Bar `bar` of row `row` of the brand bars (banner_layout.h) for the anchor
// (x0, y0). Edges as for FillRect, right and bottom excluded.
struct BarEdges {
  int left, top, right, bottom;
};
BarEdges BrandBar(int x0, int y0, int row, int bar);

// The top-left corner of banner line `line` (an index into kBannerLines)
// for the anchor (x0, y0).
void BannerLinePosition(int x0, int y0, int line, int* x, int* y);

// The screen position that puts a page of the given outer size
// kPageCornerMargin pixels in from the backdrop's right and bottom edges.
enum { kPageCornerMargin = 16 };
void PageCornerPosition(int backdropRight, int backdropBottom, int pageWidth,
                        int pageHeight, int* x, int* y);

// A rectangle in screen pixels, right and bottom edges excluded.
struct PixelArea {
  long long left, top, right, bottom;
};

enum { kBannerParts = 1 + kBannerLineCount };
// The areas the banner anchored at (x0, y0) paints: parts[0] the brand
// bars, parts[1 + i] line i's cells, lineWidths[i] wide (measured in the
// line's font by the caller, who has the fonts).
void BannerParts(long long x0, long long y0,
                 const long long lineWidths[kBannerLineCount],
                 PixelArea parts[kBannerParts]);

// Where a banner word wordWidth wide starts that stands in place of the
// English one, englishWidth wide from left: it ends where the English word
// ends, and a longer word grows to the left, away from the product line and
// the maker's name (a mirrored backdrop shows it growing to the right).
long long BannerWordLeft(long long left, long long englishWidth,
                         long long wordWidth);
// The cells of a banner word, as BannerParts made them for its own width,
// moved to end where the English word's, englishWidth wide, would end.
void PlaceBannerWord(PixelArea* cells, long long englishWidth);

// Whether two areas share a pixel.
int AreasOverlap(const PixelArea* a, const PixelArea* b);

// Whether any pixel of area lies outside a screen of width x height.
int AreaLeavesScreen(const PixelArea* area, long long width, long long height);
