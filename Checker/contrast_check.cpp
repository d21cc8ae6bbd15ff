// The texts' colours and grounds are read through setup.exe's own readers
// and measured in its own fonts; the arithmetic is contrast.cpp's.
#include "contrast_check.h"

#include <windows.h>

#include "checker.h"
#include "config/product.h"
#include "config/settings.h"
#include "contrast.h"
#include "texts_check.h"
#include "ui/outlined_text.h"

// Whether setup.ini gives any of the keys: a text none of whose colours are
// set is left to setup.exe's defaults, and not judged.
static int AnySet(const char* section, const char* const* keys, int count) {
  int set = 0;
  for (int i = 0; i < count; ++i) {
    wchar_t* value = ReadSettingText(section, keys[i]);
    set |= value[0] != 0;
    ReleaseSettingText(value);
  }
  return set;
}

static void Judge(const char* section, const char* what, ColourRef text,
                  ColourRef outline, const WorstGround* worst, double needed) {
  if (OutlinedTextReads(text, outline, worst, needed)) return;
  char message[512];
  DescribeLowContrast(message, sizeof message, what, text, outline, worst,
                      needed);
  Report(0, section, "textred", message);
}

// [dialog]'s keys of the header: its text and outline colours and the
// strips' two colours (each as red, green, blue), then its place.
enum { kHeaderText = 0, kHeaderOutline = 3, kStripLeft = 6, kStripRight = 9,
       kHeaderLeft = 12, kHeaderTop, kHeaderKeyCount };
static const char* const kHeaderKeys[kHeaderKeyCount] = {
    "textred",   "textgreen", "textblue", "textctred", "textctgreen",
    "textctblue", "bgred1",   "bggreen1", "bgblue1",   "bgred2",
    "bggreen2",  "bgblue2",   "xdlocation", "ydlocation"};

// The header text over the strips under it, on the page as it is at 96 DPI.
static void CheckHeaderContrast() {
  if (!AnySet("dialog", kHeaderKeys, kHeaderLeft)) return;
  int v[kHeaderKeyCount];
  ReadSettingInts("dialog", kHeaderKeys, kHeaderKeyCount, v);
  // The header as the page chooses it: [dialog] text, else the product line.
  wchar_t header[kTextLarge];
  ReadProductLine(header);
  wchar_t* chosen = ReadSettingText("dialog", "text");
  if (chosen[0] != 0) CopyToField(header, kTextLarge, chosen);
  ReleaseSettingText(chosen);
  // The text's cells: as wide as it is and the font's cell height high.
  long long width = BannerFaceWidth(header, kHeaderFontHeight);
  PixelArea cells = {v[kHeaderLeft], v[kHeaderTop], v[kHeaderLeft] + width,
                     (long long)v[kHeaderTop] + kHeaderFontHeight};
  ColourRef text = ColourTriple(v + kHeaderText);
  WorstGround worst = {};
  WorstHeaderStrip(&worst, text, v + kStripLeft, v + kStripRight,
                   PageClientWidth(), &cells);
  Judge("dialog", "the header text", text, ColourTriple(v + kHeaderOutline),
        &worst, kTextContrast);
}

// [background]'s keys of the banner: its text and outline colours, the
// gradient's 18 stops (upper band, then lower, each stop red, green, blue),
// then its anchor.
enum { kBannerText = 0, kBannerOutline = 3, kFirstStop = 6,
       kAnchorX = kFirstStop + 18, kAnchorY, kBannerKeyCount };
static const char* const kBannerKeys[kBannerKeyCount] = {
    "textred",   "textgreen", "textblue",  "textctred", "textctgreen",
    "textctblue", "bgredt1",  "bggreent1", "bgbluet1",  "bgredt2",
    "bggreent2", "bgbluet2",  "bgredt3",   "bggreent3", "bgbluet3",
    "bgredb1",   "bggreenb1", "bgblueb1",  "bgredb2",   "bggreenb2",
    "bgblueb2",  "bgredb3",   "bggreenb3", "bgblueb3",  "xlocation",
    "ylocation"};

// The banner lines over the gradient's cells under them, on each screen.
static void CheckBannerContrast() {
  if (!AnySet("background", kBannerKeys, kAnchorX)) return;
  int v[kBannerKeyCount];
  ReadSettingInts("background", kBannerKeys, kBannerKeyCount, v);
  BackdropPalette palette;
  int* stop = &palette.stops[0][0][0];
  for (int i = 0; i < 18; ++i) stop[i] = v[kFirstStop + i];
  PixelArea parts[kBannerParts];
  BannerInLanguage(v[kAnchorX], v[kAnchorY], parts, NULL, NULL);
  ColourRef text = ColourTriple(v + kBannerText);
  WorstGround worst = {};
  for (const CheckScreen& screen : kCheckScreens) {
    // parts[0] is the brand bars, in the text's own colour.
    for (int i = 1; i < kBannerParts; ++i) {
      WorstBackdropCell(&worst, text, &palette, screen.width, screen.height,
                        &parts[i]);
    }
  }
  Judge("background", "the banner's text", text,
        ColourTriple(v + kBannerOutline), &worst, kLargeTextContrast);
}

void CheckContrast() {
  CheckHeaderContrast();
  CheckBannerContrast();
}
