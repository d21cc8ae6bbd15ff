// Section and key names as the profile functions match them: without regard
// to the case of ASCII letters. And how close an unknown name is to the
// known ones, for "did you mean". No Windows here, so the host tests run it.
#pragma once

inline char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

// Section and key names are matched as the profile functions match them,
// without regard to case (ASCII letters).
int SameName(const char* a, const char* b);

// Edit distance between two names without regard to case: insertions,
// deletions, substitutions and swaps of two neighbours each count 1. Names
// longer than kLongestName count as far from everything.
enum { kLongestName = 64, kFarName = 1000 };
int NameDistance(const char* a, const char* b);

// The known names closest to an unknown one, when they are close enough to
// be a slip of the keyboard: at most 1 edit for names up to 4 characters, 2
// up to 9, 3 beyond. Several names equally close are all given, up to
// three; more than that are no useful hint and none is given. Returns how
// many were written to picks.
int NearestNames(const char* name, const char* const* names, int count,
                 const char* picks[3]);

// The number after stem in key ("ini6" with stem "ini" gives 6, "ini0" 0),
// or -1 when key is not stem followed by a number written without a
// leading zero.
int NumberedKey(const char* key, const char* stem);
