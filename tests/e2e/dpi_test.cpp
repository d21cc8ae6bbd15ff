// The setup at the scales Windows offers most: 100 %, 125 %, 150 % and
// 200 % (96, 120, 144 and 192 DPI). Each case reads back where the page, its
// header band and banner icon, the brand bars and each banner line stand and
// compares them with the 96-DPI layout scaled by the setup's own rule
// (scaled_layout.h, which the host tests hold to worked numbers).
//
// Wine takes the DPI from HKCU\Control Panel\Desktop LogPixels when a
// process starts, so each case writes it before it starts setup.exe and puts
// the old value back after; this program, per-monitor DPI aware, reads the
// screen in plain pixels whatever DPI it started with. Windows applies the value only at the
// next sign-in: there the cases skip. So does Wine 10 for the monitor's DPI,
// which it takes when the session starts (a program started after the write
// gets the new system DPI, but its windows keep the session's): there the
// cases but the 96-DPI one skip. No reading tells it from outside: Wine 8
// answers GetDpiForWindow for another process's window with the caller's
// DPI. Wine 8 runs them all, and the scaled session runs (tests/bundle/run
// --dpi) show the scaled pixels under either release.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "paint_check.h"
#include "setup_driver.h"
#include "ui/backdrop_cells.h"
#include "ui/banner_layout.h"
#include "ui/dpi_scale.h"
#include "ui/scaled_layout.h"
#include "wizard.h"

namespace {

using namespace paint_check;
using namespace wizard;

const BackdropPalette kPalette = {{
    {{11, 201, 61}, {121, 31, 221}, {251, 101, 6}},
    {{91, 92, 12}, {32, 162, 242}, {202, 22, 132}},
}};
const COLORREF kText = RGB(255, 255, 0);
const COLORREF kContour = RGB(255, 0, 255);
const int kX0 = 20;
const int kY0 = 20;

// The banner icon: nine images of one opaque colour each, the 32-pixel one
// first, so that an image drawn at the wrong size shows by its colour.
const int kIconSizes[9] = {32, 16, 20, 24, 40, 48, 64, 96, 128};
COLORREF IconColour(int size) {
  return RGB(size * 2 - 1, 255 - size, (size * 37) & 0xFF);
}

std::string NineImageIcon() {
  COLORREF colours[9];
  for (int k = 0; k < 9; ++k) colours[k] = IconColour(kIconSizes[k]);
  return SolidColourIcon(kIconSizes, colours, 9);
}

const char kDesktopKey[] = "Control Panel\\Desktop";

RECT ScreenRect() {
  RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN),
                 GetSystemMetrics(SM_CYSCREEN)};
  return screen;
}

// area cut to the screen, which ScreenPixels can read.
RECT OnScreen(RECT area) {
  RECT screen = ScreenRect();
  RECT cut;
  if (!IntersectRect(&cut, &area, &screen)) SetRectEmpty(&cut);
  return cut;
}

class DpiLayout : public WizardTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    if (!UnderWine()) {
      GTEST_SKIP() << "Windows applies a new LogPixels at the next sign-in";
    }
    if (WineRelease() >= 10 && GetParam() != 96) {
      GTEST_SKIP() << "Wine 10 keeps the monitor's DPI for the session, as "
                      "Windows does until the next sign-in";
    }
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, NULL, 0,
                              KEY_QUERY_VALUE | KEY_SET_VALUE, NULL, &key,
                              NULL));
    DWORD size = sizeof(kept_);
    hadValue_ = RegQueryValueExA(key, "LogPixels", NULL, NULL,
                                 (BYTE*)&kept_, &size) == ERROR_SUCCESS;
    DWORD dpi = (DWORD)GetParam();
    changed_ = RegSetValueExA(key, "LogPixels", 0, REG_DWORD, (const BYTE*)&dpi,
                              sizeof(dpi)) == ERROR_SUCCESS;
    RegCloseKey(key);
    ASSERT_TRUE(changed_);
  }

  void TearDown() override {
    WizardTest::TearDown();  // the setup ends before the DPI is put back
    if (!changed_) return;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_SET_VALUE,
                      &key) != ERROR_SUCCESS) {
      return;
    }
    if (hadValue_) {
      RegSetValueExA(key, "LogPixels", 0, REG_DWORD, (const BYTE*)&kept_,
                     sizeof(kept_));
    } else {
      RegDeleteValueA(key, "LogPixels");
    }
    RegCloseKey(key);
  }

  int Scaled(long long value) { return ScaledPixels(value, GetParam()); }

  DWORD kept_ = 0;
  bool hadValue_ = false;
  bool changed_ = false;
};

// The table: at each DPI the page stands where the scaled placement rule
// puts it; its header band is Scaled(88) rows of strips Scaled(15) wide
// with the icon's image for Scaled(32) pixels at (Scaled(450), Scaled(10));
// the brand bars, and each banner line's letters and contour, stand on the
// 96-DPI picture's points scaled, over the gradient's scaled cells.
TEST_P(DpiLayout, EveryPartStandsOnTheScaledGeometry) {
  const int dpi = GetParam();
  for (int band = 0; band < 2; ++band) {
    for (int stop = 0; stop < 3; ++stop) {
      static const char* const kChannels[3] = {"red", "green", "blue"};
      for (int c = 0; c < 3; ++c) {
        std::string key = std::string("bg") + kChannels[c] +
                          (band == 0 ? 't' : 'b') + std::to_string(stop + 1);
        ini_.Set("background", key.c_str(), kPalette.stops[band][stop][c]);
      }
    }
  }
  ini_.Set("background", "xlocation", kX0);
  ini_.Set("background", "ylocation", kY0);
  ini_.SetColour("background", "text", GetRValue(kText), GetGValue(kText),
                 GetBValue(kText));
  ini_.SetColour("background", "textct", GetRValue(kContour),
                 GetGValue(kContour), GetBValue(kContour));
  SetBand(&ini_, kBand);
  ini_.Set("dialog", "xdlocation", -3000);  // the band's strips alone
  ini_.Set("dialog", "bannericon", "banner.ico");
  std::string icon = NineImageIcon();
  ASSERT_TRUE(WriteTestBytes(folder_.c_str(), "banner.ico", icon.data(),
                             (DWORD)icon.size()));
  HWND page = Start();
  ASSERT_NE(nullptr, page);
  // This program's screen reads are plain pixels, which the checks below
  // compare.
  ASSERT_EQ(nullptr, PixelsNotExact());
  RECT client;
  GetClientRect(backdrop_, &client);

  // The page: the dialog manager centres it in the work area; the rule
  // moves it into the corner when that would start inside the scaled area.
  RECT frame = WindowRect(page);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  int centredX = work.left + (work.right - work.left - width) / 2;
  int centredY = work.top + (work.bottom - work.top - height) / 2;
  if (ScaledPageMustMove(0, kX0, kY0, centredX, centredY, dpi)) {
    int x, y;
    ScaledPageCornerPosition(client.right, client.bottom, width, height, dpi,
                             &x, &y);
    EXPECT_EQ(x, frame.left) << "moved into the corner";
    EXPECT_EQ(y, frame.top);
  } else {
    EXPECT_NEAR(centredX, frame.left, 1) << "left where it was centred";
    EXPECT_NEAR(centredY, frame.top, 1);
  }

  // The header band with the icon.
  RECT pageClient;
  GetClientRect(page, &pageClient);
  POINT origin = ClientToScreenPoint(page, 0, 0);
  const int iconLeft = Scaled(450);
  const int iconTop = Scaled(10);
  const int iconSize = Scaled(32);
  const int bandHeight = Scaled(kHeaderBandHeight);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  RECT bandArea = {origin.x, origin.y, origin.x + pageClient.right,
                   origin.y + bandHeight + 1};
  EXPECT_TRUE(PaintedShows(page, OnScreen(bandArea), [&](int x, int y) -> COLORREF {
    int cx = x - origin.x;
    int cy = y - origin.y;
    if (cy >= bandHeight) return face;
    if (cx >= iconLeft && cx < iconLeft + iconSize && cy >= iconTop &&
        cy < iconTop + iconSize) {
      return IconColour(iconSize);
    }
    HeaderStrip strip;
    for (int k = 0; ScaledHeaderStrip(kBand.left, kBand.right,
                                      pageClient.right, k, dpi, &strip);
         ++k) {
      if (cx >= strip.left && cx < strip.right) return strip.colour;
    }
    return CLR_INVALID;
  })) << "band " << bandHeight << " rows, icon " << iconSize << " px at "
      << iconLeft << "," << iconTop;

  // The page out of the way, the whole banner shows.
  SetWindowPos(page, NULL, -5000, -5000, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(RepaintNow(backdrop_));
  POINT top = ClientToScreenPoint(backdrop_, 0, 0);
  std::vector<unsigned int> cells((size_t)client.right * client.bottom);
  FillBackdropCells(cells.data(), client.right, client.bottom, dpi, &kPalette);
  auto gradient = [&](int x, int y) -> COLORREF {
    unsigned int p = cells[(size_t)(y - top.y) * client.right + (x - top.x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };

  // The brand bars: every bar in the text colour, the gaps the gradient.
  RECT barsArea = {top.x + Scaled(kX0), top.y + Scaled(kY0),
                   top.x + Scaled(kX0 + kBannerBarsWidth),
                   top.y + Scaled(kY0 + kBannerBarsHeight)};
  EXPECT_TRUE(ScreenShows(OnScreen(barsArea), [&](int x, int y) -> COLORREF {
    for (int row = 0; row < kBrandBarRows; ++row) {
      for (int j = 0; j < kBrandBarsPerRow; ++j) {
        BarEdges bar = ScaledBrandBar(kX0, kY0, row, j, dpi);
        if (x - top.x >= bar.left && x - top.x < bar.right &&
            y - top.y >= bar.top && y - top.y < bar.bottom) {
          return kText;
        }
      }
    }
    return gradient(x, y);
  })) << "brand bars";

  // Each banner line: its letters where the machine's face inks them at the
  // scaled height and place, the contour Scaled(2) around them, away from
  // the other lines' cells.
  const int rim = Scaled(kOutlineRim);
  const std::wstring product = L"Quorvane Widgets 2.1";
  RECT cellRects[kBannerLineCount];
  std::vector<int> inks[kBannerLineCount];
  RECT canvases[kBannerLineCount];
  for (int i = 0; i < kBannerLineCount; ++i) {
    const BannerLine& line = kBannerLines[i];
    int fontHeight = Scaled(line.large ? kBannerFontLarge : kBannerFontSmall);
    int x, y;
    ScaledBannerLinePosition(kX0, kY0, i, dpi, &x, &y);
    const wchar_t* text = line.text != NULL ? line.text : product.c_str();
    const int margin = rim + 2;
    int textWidth = 0;
    // Italic letters lean past their cell: a canvas a cell wider.
    int canvasWidth = fontHeight * 2 + margin * 2 +
                      (int)lstrlenW(text) * fontHeight;
    int canvasHeight = fontHeight + margin * 2;
    inks[i] = TextInk(canvasWidth, canvasHeight, margin, margin, fontHeight, text,
                  &textWidth);
    SetRect(&canvases[i], top.x + x - margin, top.y + y - margin,
            top.x + x - margin + canvasWidth, top.y + y - margin + canvasHeight);
    SetRect(&cellRects[i], top.x + x, top.y + y, top.x + x + textWidth,
            top.y + y + fontHeight);
  }
  for (int i = 0; i < kBannerLineCount; ++i) {
    const RECT& canvas = canvases[i];
    const int w = canvas.right - canvas.left;
    const int h = canvas.bottom - canvas.top;
    const std::vector<int>& ink = inks[i];
    int letters = 0;
    int contours = 0;
    auto expected = [&](int x, int y) -> COLORREF {
      for (int other = 0; other < kBannerLineCount; ++other) {
        if (other == i) continue;
        RECT close = cellRects[other];
        InflateRect(&close, rim + 12, rim + 2);
        if (Inside(close, x, y)) return CLR_INVALID;
      }
      // The gradient there is the bars' check's matter.
      return OutlinedTextPixel(ink, w, h, x - canvas.left, y - canvas.top, rim,
                               kText, kContour, CLR_INVALID);
    };
    RECT area = OnScreen(canvas);
    if (IsRectEmpty(&area)) continue;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        COLORREF want = expected(x, y);
        letters += want == kText;
        contours += want == kContour;
      }
    }
    EXPECT_GT(letters, 20) << "line " << i << ": no letters to look at";
    EXPECT_GT(contours, 20) << "line " << i;
    EXPECT_TRUE(ScreenShows(area, expected))
        << "banner line " << i << " at " << canvas.left << "," << canvas.top
        << " in a " << Scaled(kBannerLines[i].large ? kBannerFontLarge
                                                    : kBannerFontSmall)
        << "-pixel font, rim " << rim;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, DpiLayout, ::testing::Values(96, 120, 144, 192),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Dpi" + std::to_string(info.param);
                         });

// A change of scale while a page is open (the user sets another scale, or
// drags the page onto a monitor of another): the dialog manager resizes the
// page where it stands, so the setup runs its placement rule again after,
// unless the user is dragging the page, which then stays where it is taken.
// Wine sends WM_DPICHANGED on no change of its own, so the driver sends it
// with the scale the setup already has; its suggested rectangle is the
// dialog manager's matter, which Wine does not act on.
class DpiChange : public DpiLayout {};

TEST_P(DpiChange, PlacesThePageAgainUnlessTheUserDragsIt) {
  const int dpi = GetParam();
  ini_.Set("background", "xlocation", kX0);
  ini_.Set("background", "ylocation", kY0);
  HWND page = Start();
  ASSERT_NE(nullptr, page);
  RECT client;
  GetClientRect(backdrop_, &client);
  RECT frame = WindowRect(page);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  int cornerX, cornerY;
  ScaledPageCornerPosition(client.right, client.bottom, width, height, dpi,
                           &cornerX, &cornerY);
  // Over the banner, where the rule never leaves a page.
  POINT onBanner = ClientToScreenPoint(backdrop_, Scaled(kX0), Scaled(kY0));
  ASSERT_TRUE(SetWindowPos(page, NULL, onBanner.x, onBanner.y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
  const WPARAM scale = MAKEWPARAM(dpi, dpi);

  SendMessageA(page, WM_ENTERSIZEMOVE, 0, 0);
  SendMessageA(page, WM_DPICHANGED, scale, 0);
  SendMessageA(page, WM_EXITSIZEMOVE, 0, 0);
  ASSERT_TRUE(WaitIdle(page));
  EXPECT_EQ(onBanner.x, WindowRect(page).left) << "moved during a drag";
  EXPECT_EQ(onBanner.y, WindowRect(page).top);

  SendMessageA(page, WM_DPICHANGED, scale, 0);
  ASSERT_TRUE(WaitIdle(page));
  EXPECT_EQ(cornerX, WindowRect(page).left) << "not placed again";
  EXPECT_EQ(cornerY, WindowRect(page).top);
  EXPECT_EQ(width, WindowRect(page).right - WindowRect(page).left);
}

INSTANTIATE_TEST_SUITE_P(Scales, DpiChange, ::testing::Values(144),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Dpi" + std::to_string(info.param);
                         });

}  // namespace
