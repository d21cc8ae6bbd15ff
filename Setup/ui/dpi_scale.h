// The one rounding rule by which every pixel quantity of the backdrop and
// the pages, laid out for 96 DPI, is scaled to the DPI of the window's
// monitor. No Windows here, so the host tests run it under the sanitizers.
#pragma once

enum { kBaseDpi = 96 };

// value (pixels at 96 DPI) times dpi / 96, rounded to the nearest pixel,
// halves away from zero, as Windows' MulDiv rounds. Formed in 64 bits; at 96
// (and at any dpi of 0 or less, which no display reports) value itself.
long long ScaleToDpi(long long value, int dpi);

// The inverse: pixels at dpi back to 96-DPI units, by the same rounding.
// ScaleFromDpi(ScaleToDpi(v, dpi), dpi) == v for every dpi of at least 96.
long long ScaleFromDpi(long long value, int dpi);

// ScaleToDpi held to an int: for positions from setup.ini the result is
// kept within GDI's coordinate range as OffsetPosition keeps it
// (paint_math.h); quantities of the layout itself always fit.
int ScaledPixels(long long value, int dpi);
