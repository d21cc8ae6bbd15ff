// WCAG 2.2's contrast arithmetic (success criterion 1.4.3 with its
// definitions of relative luminance and contrast ratio) and setupcheck's
// judgement of the texts a vendor colours: the pages' header text over the
// header band's strips, the banner lines over the backdrop's gradient cells.
// No Windows here, so the host tests run it under the sanitizers.
#pragma once

#include "ui/paint_math.h"

// WCAG's relative luminance of an sRGB colour (0x00BBGGRR): 0 for black, 1
// for white.
double RelativeLuminance(ColourRef colour);
// WCAG's contrast ratio of two colours, (lighter + 0.05) / (darker + 0.05):
// from 1 (the same luminance) to 21 (black and white).
double ContrastRatio(ColourRef a, ColourRef b);

// The least ratios 1.4.3 asks: for text, and for large text (at least 18
// points, or 14 points bold), which the banner's letters are.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kLargeTextContrast = 3.0;

// Of the grounds under a text, the one it contrasts least with: a header
// strip or a backdrop cell, by its top-left corner, and for a cell the
// screen it was found on.
struct WorstGround {
  int found;  // 0 until a ground was taken
  double ratio;
  ColourRef colour;
  long long x, y;
  int screenWidth, screenHeight;
};

// Takes the header band's strips (96 DPI, kHeaderBandHeight high on a page
// pageWidth pixels wide, colours c1 to c2 as the page paints them) that lie
// under the text's cells, area. A text below the band lies over none.
void WorstHeaderStrip(WorstGround* worst, ColourRef text, const int c1[3],
                      const int c2[3], int pageWidth, const PixelArea* area);

// Takes the backdrop's cells (96-DPI units, on a screen width x height) that
// lie under area and on the screen.
void WorstBackdropCell(WorstGround* worst, ColourRef text,
                       const BackdropPalette* palette, int width, int height,
                       const PixelArea* area);

// Whether an outlined text reads: it contrasts at least `needed` with its
// outline, or else with every ground under it. A text over no ground (off
// the screen) reads.
int OutlinedTextReads(ColourRef text, ColourRef outline,
                      const WorstGround* worst, double needed);

// The warning about a text that does not read: what it is, its colours, the
// two ratios, the worst place and what WCAG asks, e.g.
// "the header text #FFFFFF on its outline #EEEEEE is 1.16:1 and at worst
// 1.05:1 on the header band's strip at x = 240 (#F4F4FF); ...".
void DescribeLowContrast(char* out, int size, const char* what,
                         ColourRef text, ColourRef outline,
                         const WorstGround* worst, double needed);

// How the header band shows one channel that runs from c1 toward c2 on a
// page width pixels wide: each strip keeps the low 8 bits of its value, so
// where the ramp passes 255 (or 0) it jumps back. first and last are the
// first and last strips' values as shown; a seam is the first strip, at
// seamX, whose shown value moves against the ramp (from before to after).
struct RampShown {
  int first, last;
  int seam;  // 0: none, the ramp runs evenly from first to last
  int seamX, before, after;
};
void HeaderRampShown(int c1, int c2, int width, RampShown* shown);
