#include "contrast.h"

#include <math.h>
#include <stdio.h>

// One channel of 0 to 255 made linear, as WCAG 2.2 writes it (the sRGB
// curve, with its 0.04045 knee).
static double LinearChannel(unsigned value) {
  double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(ColourRef colour) {
  return 0.2126 * LinearChannel(colour & 0xFF) +
         0.7152 * LinearChannel((colour >> 8) & 0xFF) +
         0.0722 * LinearChannel((colour >> 16) & 0xFF);
}

double ContrastRatio(ColourRef a, ColourRef b) {
  double la = RelativeLuminance(a);
  double lb = RelativeLuminance(b);
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

static void TakeGround(WorstGround* worst, ColourRef text, ColourRef ground,
                       long long x, long long y, int width, int height) {
  double ratio = ContrastRatio(text, ground);
  if (worst->found && ratio >= worst->ratio) return;
  worst->found = 1;
  worst->ratio = ratio;
  worst->colour = ground;
  worst->x = x;
  worst->y = y;
  worst->screenWidth = width;
  worst->screenHeight = height;
}

// Whether [a, a + size) and [left, right) share a pixel.
static int Overlaps(long long a, long long size, long long left,
                    long long right) {
  return left < right && a < right && left < a + size;
}

void WorstHeaderStrip(WorstGround* worst, ColourRef text, const int c1[3],
                      const int c2[3], int pageWidth, const PixelArea* area) {
  if (!Overlaps(0, kHeaderBandHeight, area->top, area->bottom)) return;
  // The page clips what lies beyond its right edge.
  long long right = area->right < pageWidth ? area->right : pageWidth;
  for (int x = 0; x < pageWidth; x += kHeaderStripWidth) {
    if (!Overlaps(x, kHeaderStripWidth, area->left, right)) continue;
    TakeGround(worst, text, HeaderStripColour(c1, c2, x, pageWidth), x, 0, 0,
               0);
  }
}

void WorstBackdropCell(WorstGround* worst, ColourRef text,
                       const BackdropPalette* palette, int width, int height,
                       const PixelArea* area) {
  // The screen clips what lies beyond it; the last cells reach past it.
  long long right = area->right < width ? area->right : width;
  long long bottom = area->bottom < height ? area->bottom : height;
  for (int y = 0; y < height; y += kBackdropCell) {
    if (!Overlaps(y, kBackdropCell, area->top, bottom)) continue;
    for (int x = 0; x < width; x += kBackdropCell) {
      if (!Overlaps(x, kBackdropCell, area->left, right)) continue;
      TakeGround(worst, text, BackdropCellColour(palette, width, height, x, y),
                 x, y, width, height);
    }
  }
}

int OutlinedTextReads(ColourRef text, ColourRef outline,
                      const WorstGround* worst, double needed) {
  return !worst->found || ContrastRatio(text, outline) >= needed ||
         worst->ratio >= needed;
}

// #RRGGBB, as vendors write colours elsewhere.
static void HexColour(char out[8], ColourRef colour) {
  snprintf(out, 8, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
           (colour >> 16) & 0xFF);
}

void DescribeLowContrast(char* out, int size, const char* what,
                         ColourRef text, ColourRef outline,
                         const WorstGround* worst, double needed) {
  char textHex[8];
  char outlineHex[8];
  char groundHex[8];
  HexColour(textHex, text);
  HexColour(outlineHex, outline);
  HexColour(groundHex, worst->colour);
  char place[96];
  if (worst->screenWidth == 0) {
    snprintf(place, sizeof place, "the header band's strip at x = %lld",
             worst->x);
  } else {
    snprintf(place, sizeof place,
             "the gradient's cell at (%lld, %lld) on a %d x %d screen",
             worst->x, worst->y, worst->screenWidth, worst->screenHeight);
  }
  snprintf(out, size,
           "%s %s on its outline %s has a contrast ratio of %.2f:1, and at "
           "worst %.2f:1 on %s (%s); WCAG 2.2 asks at least %.1f:1 of one "
           "or the other, so it may not be read: choose a text colour that "
           "stands out from its outline or from everything under it",
           what, textHex, outlineHex, ContrastRatio(text, outline),
           worst->ratio, place, groundHex, needed);
}

void HeaderRampShown(int c1, int c2, int width, RampShown* shown) {
  const int from[3] = {c1, 0, 0};
  const int to[3] = {c2, 0, 0};
  shown->seam = 0;
  shown->first = (int)(HeaderStripColour(from, to, 0, width) & 0xFF);
  shown->last = shown->first;
  for (int x = kHeaderStripWidth; x < width; x += kHeaderStripWidth) {
    int value = (int)(HeaderStripColour(from, to, x, width) & 0xFF);
    if (!shown->seam && (c2 > c1 ? value < shown->last : value > shown->last)) {
      shown->seam = 1;
      shown->seamX = x;
      shown->before = shown->last;
      shown->after = value;
    }
    shown->last = value;
  }
}
