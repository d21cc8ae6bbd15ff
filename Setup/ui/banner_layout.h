// The geometry of the backdrop's banner, in pixels relative to its anchor
// (xlocation, ylocation from setup.ini): the brand bars, the five outlined
// lines and their fonts, and the area that a centred page may not start in.
// The backdrop paints from it, the placement arithmetic (paint_math) reckons
// with it, setupcheck measures against it. No Windows here, so that the host
// tests and setupcheck's pure findings can include it.
#pragma once

#include "config/texts.h"

// The banner lines' face, drawn bold and italic; the pages' header text uses
// it too, at its own height.
inline constexpr wchar_t kBannerFontFace[] = L"Times New Roman";

enum {
  // Character cell heights (LOGFONT lfHeight) of the two banner fonts.
  kBannerFontLarge = 54,  // the product line and the maker's name
  kBannerFontSmall = 40,  // "Installing", "from" and the registered sign
  kHeaderFontHeight = 42,  // the pages' header text, in the banner's face

  // Brand bars: kBrandBarRows rows of kBrandBarsPerRow bars at the anchor.
  // Bars 5k to 5k + 4 are kBrandBarWidth + k wide with kBrandBarSpace
  // between one and the next, so the 50th bar ends 570 pixels right of the
  // anchor; the rows are kBrandBarRowHeight high at kBrandBarRowTop.
  kBrandBarRows = 3,
  kBrandBarsPerRow = 50,
  kBrandBarWidth = 2,
  kBrandBarSpace = 5,
  kBrandBarsPerWidth = 5,
  kBannerBarsWidth = 570,
  kBannerBarsHeight = 25,  // the last row's top 17 plus its height 8

  // Where the lines' first character cells start (kBannerLines below).
  kBannerLinesLeft = 10,   // "Installing", the leftmost
  kBannerLinesTop = 32,    // "Installing", the topmost
  kBannerTextLeft = 170,   // the product line and the maker's name
  kBannerMakerTop = 114,   // the maker's name, the lowest cell
  kBannerLinesBottom = kBannerMakerTop + kBannerFontLarge,
  kBannerLineCount = 5,

  // A page that the dialog manager centred with its top-left corner left of
  // x0 + kBannerAreaWidth and above y0 + kBannerAreaHeight would lie over
  // the banner lines, and is moved into the backdrop's lower right corner.
  // 530 is about where the registered sign ends (498 plus its cell of about
  // 30 pixels in the small font), 176 the maker's name's cell bottom (168)
  // with 8 pixels to spare. The area is fixed, not measured from what is
  // drawn: a long product line reaches beyond it.
  kBannerAreaWidth = 530,
  kBannerAreaHeight = 176,

  // Width of the contour around the banner lines and the pages' header text.
  kOutlineRim = 2,
};

inline constexpr int kBrandBarRowTop[kBrandBarRows] = {0, 7, 17};
inline constexpr int kBrandBarRowHeight[kBrandBarRows] = {2, 5, 8};

// Each banner line in drawing order (later lines lie over earlier ones):
// "Installing", the product line, "from", the maker's name, the registered
// sign (U+00AE, drawn as Unicode so that every code page shows it), with
// where its first character cell starts relative to the anchor. The two
// words are the user's language's where [texts] gives them (word): such a
// word ends where the English one ends (BannerWordLeft), so that a longer
// one grows away from the product line and the maker's name.
struct BannerLine {
  const wchar_t* text;  // null: the product line; else the English text
  int x, y;
  int large;  // 1: the large font, else the small one
  int word;   // the FixedText that replaces text, or kFixedLine
};
enum { kFixedLine = -1 };
inline constexpr BannerLine kBannerLines[kBannerLineCount] = {
    {L"Installing", kBannerLinesLeft, kBannerLinesTop, 0, kFixedInstalling},
    {nullptr, kBannerTextLeft, 48, 1, kFixedLine},
    {L"from", 70, 98, 0, kFixedFrom},
    {L"Quorvane", kBannerTextLeft, kBannerMakerTop, 1, kFixedLine},
    // Raised 8 pixels over the maker's name, which it follows.
    {L"\u00AE", 498, kBannerMakerTop - 8, 0, kFixedLine},
};
// The maker's name and its sign in kBannerLines. A vendor's [general] maker
// stands where "Quorvane" starts, and their makermark (none when unset) as
// far from the name's end as the registered sign is from "Quorvane"'s.
enum { kBannerMakerLine = 3, kBannerMarkLine = 4 };
