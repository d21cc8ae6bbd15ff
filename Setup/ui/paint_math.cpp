#include "ui/paint_math.h"

#include <math.h>

static long long StopToward(long long from, long long to, long long offset,
                            long long span) {
  // C++ division truncates toward zero, as the gradient wants (-832 / 512
  // gives -1).
  return from + ((to - from) * offset) / span;
}

// The colour noise's sine and cosine. Both Windows builds take them from
// the x87 instructions, exactly as MinGW-w64's sin and cos do on either
// processor for an argument below 2^63 (the operand as a double, fsin or
// fcos, the result rounded to a double), but without the runtime's, whose
// unwind tables (and, on x86_64, its math error hook) would cost the exe a
// file section or two of their own.
#if (defined(__i386__) || defined(__x86_64__)) && defined(_WIN32)
static double Sine(double x) {
  double result;
  __asm__("fldl %1\n\tfsin\n\tfstpl %0" : "=m"(result) : "m"(x));
  return result;
}
static double Cosine(double x) {
  double result;
  __asm__("fldl %1\n\tfcos\n\tfstpl %0" : "=m"(result) : "m"(x));
  return result;
}
#else
static double Sine(double x) { return sin(x); }
static double Cosine(double x) { return cos(x); }
#endif

static int ClampChannel(double value) {
  if (value <= 0.0) return 0;
  if (value >= 255.0) return 255;
  return (int)value;  // truncation toward zero
}

ColourRef BackdropCellColour(const BackdropPalette* palette, int width,
                             int height, int x, int y) {
  int halfWidth = width / 2;
  int halfHeight = height / 2;
  const int(*stops)[3] = palette->stops[y < halfHeight ? 0 : 1];
  // A client area narrower than 2 pixels has no halves: show the left stop.
  long long base[3];
  for (int c = 0; c < 3; ++c) {
    if (halfWidth <= 0) {
      base[c] = stops[0][c];
    } else if (x < halfWidth) {
      base[c] = StopToward(stops[0][c], stops[1][c], x, halfWidth);
    } else {
      base[c] = StopToward(stops[1][c], stops[2][c], (long long)x - halfWidth,
                           halfWidth);
    }
  }
  double m = (double)x * (double)y;
  int red = ClampChannel((double)base[0] + 3.0 * Sine(800.0 * m));
  int green = ClampChannel((double)base[1] + 3.0 * Sine(3520.0 * m));
  int blue = ClampChannel((double)base[2] + 3.0 * Cosine(4240.0 * m));
  return (ColourRef)red | ((ColourRef)green << 8) | ((ColourRef)blue << 16);
}

ColourRef ColourTriple(const int rgb[3]) {
  return ((ColourRef)rgb[0] & 0xFF) | (((ColourRef)rgb[1] & 0xFF) << 8) |
         (((ColourRef)rgb[2] & 0xFF) << 16);
}

ColourRef HeaderStripColour(const int c1[3], const int c2[3], int x,
                            int width) {
  ColourRef colour = 0;
  for (int c = 0; c < 3; ++c) {
    // The low 8 bits of a 64-bit two's complement value are those of the
    // 32-bit one whenever the 32-bit arithmetic does not overflow.
    unsigned long long value =
        (unsigned long long)StopToward(c1[c], c2[c], x, width);
    colour |= (ColourRef)(value & 0xFF) << (8 * c);
  }
  return colour;
}

int PageMustMove(int dlgCorner, int xLocation, int yLocation, int pageX,
                 int pageY) {
  if (dlgCorner == 1) return 1;
  return (long long)pageX < (long long)xLocation + kBannerAreaWidth &&
         (long long)pageY < (long long)yLocation + kBannerAreaHeight;
}

void PageCornerPosition(int backdropRight, int backdropBottom, int pageWidth,
                        int pageHeight, int* x, int* y) {
  *x = backdropRight - pageWidth - kPageCornerMargin;
  *y = backdropBottom - pageHeight - kPageCornerMargin;
}

int OffsetPosition(int setting, long long offset) {
  long long position = (long long)setting + offset;
  if (position > kGdiCoordinateLimit) return kGdiCoordinateLimit;
  if (position < -kGdiCoordinateLimit) return -kGdiCoordinateLimit;
  return (int)position;
}

static int BrandBarWidth(int bar) {
  return kBrandBarWidth + bar / kBrandBarsPerWidth;
}

BarEdges BrandBar(int x0, int y0, int row, int bar) {
  // The left edge of bar j is the sum of the widths and spaces before it.
  long long left = 0;
  for (int j = 0; j < bar; ++j) left += BrandBarWidth(j) + kBrandBarSpace;
  BarEdges edges;
  edges.left = OffsetPosition(x0, left);
  edges.right = OffsetPosition(x0, left + BrandBarWidth(bar));
  edges.top = OffsetPosition(y0, kBrandBarRowTop[row]);
  edges.bottom = OffsetPosition(
      y0, (long long)kBrandBarRowTop[row] + kBrandBarRowHeight[row]);
  return edges;
}

void BannerLinePosition(int x0, int y0, int line, int* x, int* y) {
  *x = OffsetPosition(x0, kBannerLines[line].x);
  *y = OffsetPosition(y0, kBannerLines[line].y);
}

void BannerParts(long long x0, long long y0,
                 const long long lineWidths[kBannerLineCount],
                 PixelArea parts[kBannerParts]) {
  PixelArea bars = {x0, y0, x0 + kBannerBarsWidth, y0 + kBannerBarsHeight};
  parts[0] = bars;
  for (int i = 0; i < kBannerLineCount; ++i) {
    const BannerLine& line = kBannerLines[i];
    long long left = x0 + line.x;
    long long top = y0 + line.y;
    PixelArea cells = {left, top, left + lineWidths[i],
                       top + (line.large ? kBannerFontLarge : kBannerFontSmall)};
    parts[1 + i] = cells;
  }
}

long long BannerWordLeft(long long left, long long englishWidth,
                         long long wordWidth) {
  return left + englishWidth - wordWidth;
}

void PlaceBannerWord(PixelArea* cells, long long englishWidth) {
  long long width = cells->right - cells->left;
  cells->left = BannerWordLeft(cells->left, englishWidth, width);
  cells->right = cells->left + width;
}

int AreasOverlap(const PixelArea* a, const PixelArea* b) {
  return a->left < b->right && b->left < a->right && a->top < b->bottom &&
         b->top < a->bottom;
}

int AreaLeavesScreen(const PixelArea* area, long long width, long long height) {
  return area->left < 0 || area->top < 0 || area->right > width ||
         area->bottom > height;
}

int MirroredLeft(int left, int width, int span) { return span - left - width; }
