// Division of 64-bit integers for the 32-bit build, which has no
// instruction for it: there the compiler calls __divdi3 and __udivdi3, and
// setup.exe defines them with these rather than take the compiler's
// runtime library's, whose unwind tables (which setup.exe, without
// exceptions, never reads) would cost the exe a file section of their own.
// No Windows here; host-tested against the language's own division.
#pragma once

// numerator / denominator, for a denominator that is not 0.
unsigned long long DivideUnsigned(unsigned long long numerator,
                                  unsigned long long denominator);

// numerator / denominator truncated toward zero, as C++ divides, for a
// denominator that is not 0 and a quotient that fits.
long long DivideSigned(long long numerator, long long denominator);
