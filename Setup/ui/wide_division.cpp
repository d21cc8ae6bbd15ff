#include "ui/wide_division.h"

unsigned long long DivideUnsigned(unsigned long long numerator,
                                  unsigned long long denominator) {
  // Both within 32 bits, as nearly all the setup's are: the processor's
  // own division.
  if (((numerator | denominator) >> 32) == 0) {
    return (unsigned)numerator / (unsigned)denominator;
  }
  // Long division a bit at a time. The remainder stays below the
  // denominator, so a remainder whose top bit is shifted out exceeds it.
  unsigned long long quotient = 0;
  unsigned long long remainder = 0;
  for (int bit = 63; bit >= 0; --bit) {
    unsigned long long carry = remainder >> 63;
    remainder = (remainder << 1) | ((numerator >> bit) & 1);
    if (carry != 0 || remainder >= denominator) {
      remainder -= denominator;
      quotient |= 1ULL << bit;
    }
  }
  return quotient;
}

long long DivideSigned(long long numerator, long long denominator) {
  unsigned long long n = (unsigned long long)numerator;
  unsigned long long d = (unsigned long long)denominator;
  unsigned long long quotient =
      DivideUnsigned(numerator < 0 ? 0 - n : n, denominator < 0 ? 0 - d : d);
  return (long long)((numerator < 0) != (denominator < 0) ? 0 - quotient
                                                          : quotient);
}

#if defined(__i386__) && defined(_WIN32)
extern "C" long long __divdi3(long long numerator, long long denominator) {
  return DivideSigned(numerator, denominator);
}

extern "C" unsigned long long __udivdi3(unsigned long long numerator,
                                        unsigned long long denominator) {
  return DivideUnsigned(numerator, denominator);
}
#endif
