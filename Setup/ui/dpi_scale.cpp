#include "ui/dpi_scale.h"

#include "ui/paint_math.h"

// Rounds numerator / denominator (denominator > 0) to the nearest integer,
// halves away from zero. Numerators stay far inside 64 bits: values come
// from 32-bit settings, and display DPIs are below 10,000.
static long long RoundedQuotient(long long numerator, long long denominator) {
  long long half = denominator / 2;
  if (numerator >= 0) return (numerator + half) / denominator;
  return -((-numerator + half) / denominator);
}

long long ScaleToDpi(long long value, int dpi) {
  if (dpi <= 0 || dpi == kBaseDpi) return value;
  return RoundedQuotient(value * dpi, kBaseDpi);
}

long long ScaleFromDpi(long long value, int dpi) {
  if (dpi <= 0 || dpi == kBaseDpi) return value;
  return RoundedQuotient(value * kBaseDpi, dpi);
}

int ScaledPixels(long long value, int dpi) {
  return OffsetPosition(0, ScaleToDpi(value, dpi));
}
