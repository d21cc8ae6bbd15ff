// setupcheck's judgements of single values: numbers, description file
// names, the banner's place on the screen. No Windows here, so the host
// tests run it.
#pragma once

// An optional sign and decimal digits whose value fits 32 bits: a value
// that reads as what it looks like.
int IsPlainDecimal(const char* text);

// Whether text is a dotted version number, one to four parts of 0 to 65535
// in decimal digits ("2", "2.4", "1.0.3.12"), as the version information's
// number takes it; parts gets its parts, the missing ones 0, else zeros.
int DottedVersion(const char* text, unsigned parts[4]);

enum DescriptionCheck {
  kDescriptionOk,
  kDescriptionUnsafe,        // setup.exe refuses the name
  kDescriptionPathTooLong,   // the quoted full path does not fit
};
// How setup.exe's worker takes a description file name when the current
// directory is directory. pathLength gets the length of the quoted full
// path.
DescriptionCheck CheckDescriptionFile(const char* directory, const char* name,
                                      unsigned* pathLength);

// The screen the banner is checked against: the smallest that setup.exe's
// pages are laid out for.
enum { kCheckScreenWidth = 1024, kCheckScreenHeight = 768 };
enum BannerEdge { kEdgeLeft, kEdgeRight, kEdgeTop, kEdgeBottom };
// When the banner drawn at (x0, y0) runs off the screen past edge, writes
// what runs off into message and returns 1; else returns 0. textWidth is the
// width in pixels of the widest banner line in the large banner font.
int DescribeBannerEdge(BannerEdge edge, long long x0, long long y0,
                       long long textWidth, char* message, int size);
