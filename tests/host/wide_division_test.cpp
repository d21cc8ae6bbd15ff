// The 32-bit build's own 64-bit division against the language's.
#include "ui/wide_division.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(WideDivision, GivesWhatTheLanguageGives) {
  const long long kMax = std::numeric_limits<long long>::max();
  const long long values[] = {0,           1,          -1,         2,
                              -2,          7,          -7,         96,
                              -832,        512,        144,        4294967295LL,
                              4294967296LL, -4294967296LL, 123456789012345LL,
                              -98765432109876LL,       kMax,       -kMax,
                              kMax / 3,    1LL << 62,  -(1LL << 62)};
  for (long long n : values) {
    for (long long d : values) {
      if (d == 0) continue;
      EXPECT_EQ(n / d, DivideSigned(n, d)) << n << " / " << d;
      unsigned long long un = (unsigned long long)n;
      unsigned long long ud = (unsigned long long)d;
      EXPECT_EQ(un / ud, DivideUnsigned(un, ud)) << un << " / " << ud;
    }
  }
  // A denominator above 2^63, where the remainder's top bit is shifted out.
  EXPECT_EQ(1u, DivideUnsigned(~0ULL, (1ULL << 63) + 5));
  EXPECT_EQ(0u, DivideUnsigned((1ULL << 63) + 4, (1ULL << 63) + 5));
}

}  // namespace
