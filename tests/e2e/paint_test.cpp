// What the backdrop and the pages paint, read back from the screen. The
// expected colours come from the setup's own arithmetic (BackdropCellColour,
// HeaderStripColour), which the host tests hold to worked numbers; what is
// checked here is that the paint puts those colours where they belong, for
// the real screen and page sizes, from the file as it is at each paint.
#include <gtest/gtest.h>
#include <windows.h>

#include <math.h>

#include <string>
#include <vector>

#include "setup_driver.h"
#include "paint_check.h"
#include "ui/paint_math.h"
#include "ui/scaled_layout.h"
#include "wizard.h"

namespace {

// The cells' colour noise is the runtime's sine and cosine, also where the
// 32-bit build computes them with the x87 instructions itself: every cell of
// screens up to 4K and beyond, against sin and cos of this program's
// runtime, on a flat palette whose base is 100 everywhere.
TEST(BackdropCellColour, NoiseIsTheRuntimesSineAndCosine) {
  BackdropPalette flat;
  for (auto& band : flat.stops) {
    for (auto& stop : band) {
      for (int& c : stop) c = 100;
    }
  }
  auto channel = [](double noise) { return (int)(100.0 + 3.0 * noise); };
  int checked = 0;
  for (int y = 0; y < 4400; y += 7) {
    for (int x = 0; x < 7700; x += 13) {
      double m = (double)x * (double)y;
      ColourRef expected = (ColourRef)channel(sin(800.0 * m)) |
                           (ColourRef)channel(sin(3520.0 * m)) << 8 |
                           (ColourRef)channel(cos(4240.0 * m)) << 16;
      ColourRef got = BackdropCellColour(&flat, 7680, 4320, x, y);
      if (got != expected) {
        ADD_FAILURE() << "cell at " << x << ", " << y << ": " << std::hex
                      << got << " for " << expected;
        if (++checked > 10) return;
      }
    }
  }
}

using namespace paint_check;
using namespace wizard;

// This program runs per-monitor DPI aware, version 2 where Windows has it,
// as its manifest declares: only then are its screen reads on a scaled
// display the pixels the setup drew, which every check here compares.
TEST(ScreenReads, ComeFromAPerMonitorDpiAwareProgram) {
  typedef HANDLE(WINAPI * GetContext)();
  typedef int(WINAPI * GetAwareness)(HANDLE);
  typedef BOOL(WINAPI * ContextsEqual)(HANDLE, HANDLE);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  GetContext getContext = (GetContext)(void*)GetProcAddress(
      user32, "GetThreadDpiAwarenessContext");
  GetAwareness getAwareness = (GetAwareness)(void*)GetProcAddress(
      user32, "GetAwarenessFromDpiAwarenessContext");
  ContextsEqual contextsEqual = (ContextsEqual)(void*)GetProcAddress(
      user32, "AreDpiAwarenessContextsEqual");
  if (getContext == NULL || getAwareness == NULL || contextsEqual == NULL) {
    GTEST_SKIP() << "this Windows has no per-monitor awareness to ask about "
                    "(before Windows 10 1607)";
  }
  HANDLE context = getContext();
  const int kPerMonitorAware = 2;  // DPI_AWARENESS_PER_MONITOR_AWARE
  EXPECT_EQ(kPerMonitorAware, getAwareness(context));
  const HANDLE kPerMonitorV2 = (HANDLE)(LONG_PTR)-4;  // ..._AWARE_V2
  if (GetProcAddress(user32, "SetThreadDpiHostingBehavior") != NULL) {
    // Windows 10 1803 and later; V2 itself came with 1703.
    EXPECT_TRUE(contextsEqual(context, kPerMonitorV2));
  }
  EXPECT_EQ(nullptr, PixelsNotExact());
}

// Eighteen different stops, so that a key read into the wrong place shows.
const BackdropPalette kPalette = {{
    {{11, 201, 61}, {121, 31, 221}, {251, 101, 6}},
    {{91, 92, 12}, {32, 162, 242}, {202, 22, 132}},
}};
const BackdropPalette kOtherPalette = {{
    {{240, 20, 20}, {20, 240, 20}, {20, 20, 240}},
    {{250, 250, 0}, {0, 250, 250}, {250, 0, 250}},
}};

void SetPalette(SetupIni* ini, const BackdropPalette& palette) {
  static const char* const kChannels[3] = {"red", "green", "blue"};
  static const char kBands[2] = {'t', 'b'};
  for (int band = 0; band < 2; ++band) {
    for (int stop = 0; stop < 3; ++stop) {
      for (int c = 0; c < 3; ++c) {
        std::string key = std::string("bg") + kChannels[c] + kBands[band] +
                          std::to_string(stop + 1);
        ini->Set("background", key.c_str(), palette.stops[band][stop][c]);
      }
    }
  }
}

const BandColours kOtherBand = {{0, 120, 250}, {250, 120, 0}};

// The banner anchored at (x0, y0) in text and contour colours that no
// cell of kPalette has, over that palette.
void SetBanner(SetupIni* ini, int x0, int y0, COLORREF text,
               COLORREF contour) {
  SetPalette(ini, kPalette);
  ini->Set("background", "xlocation", x0);
  ini->Set("background", "ylocation", y0);
  ini->SetColour("background", "text", GetRValue(text), GetGValue(text),
                 GetBValue(text));
  ini->SetColour("background", "textct", GetRValue(contour),
                 GetGValue(contour), GetBValue(contour));
}

struct BackdropPaint : WizardTest {
  // [texts] installing is a word wider than "Installing": it must end where
  // "Installing" ends (mirrored: start where it starts), so that it grows
  // away from the product line, and nothing else may be drawn in its rows.
  // The product line is empty, so that those rows hold the word alone.
  void ExpectLongerWordInPlace(const wchar_t* word, bool mirrored);

  // Starts the setup and moves its first page off the screen, so that the
  // banner's rows hold the backdrop's own painting alone.
  void StartWithThePageAway() {
    HWND page = StartUtf16();
    ASSERT_NE(nullptr, page);
    SetWindowPos(page, NULL, -5000, -5000, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(RepaintSettled(backdrop_));
  }
};

void BackdropPaint::ExpectLongerWordInPlace(const wchar_t* kWord,
                                            bool mirrored) {
  const int x0 = 150;
  const int y0 = 20;
  const COLORREF text = RGB(255, 255, 0);
  const COLORREF contour = RGB(255, 0, 255);
  SetBanner(&ini_, x0, y0, text, contour);
  ini_.Set("general", "title", "");
  ini_.Set("general", "version", "");
  ini_.Set("texts", "installing", Narrow(kWord));
  if (mirrored) ini_.Set("texts", "direction", "rtl");
  ASSERT_NO_FATAL_FAILURE(StartWithThePageAway());

  const int dpi = WindowDpi(backdrop_);
  const int rim = ScaledPixels(kOutlineRim, dpi);
  const int font = ScaledPixels(kBannerFontSmall, dpi);
  int x, y;
  ScaledBannerLinePosition(x0, y0, 0, dpi, &x, &y);
  int english = 0;
  TextInk(1, 1, 0, 0, font, L"Installing", &english);
  const int end = x + english;

  // The whole width of the backdrop, in the word's rows and the contour's
  // around them; each pixel the text, the contour or the gradient where the
  // face's ink says so (mirrored, the gradient too is the mirror image).
  RECT screen = WindowRect(backdrop_);
  const int width = screen.right - screen.left;
  RECT band = {screen.left, screen.top + y - rim - 2, screen.right,
               screen.top + y + font + rim + 2};
  const int height = band.bottom - band.top;
  // Drawn from its end, as wide as the face lays its letters out (joined,
  // for Arabic).
  std::vector<int> ink =
      TextInk(width, height, end, y - (band.top - screen.top), font, kWord,
              NULL, mirrored, TA_RIGHT);
  // Wider than the English word: ink left of its start (mirrored: right).
  const int englishStart =
      mirrored ? MirroredLeft(x, english, width) : x;
  const int englishEnd = englishStart + english;
  bool beyond = false;
  for (int cy = 0; cy < height && !beyond; ++cy) {
    for (int cx = 0; cx < width && !beyond; ++cx) {
      int outside = mirrored ? cx >= englishEnd : cx < englishStart;
      beyond = outside && ink[(size_t)cy * width + cx] == 2;
    }
  }
  ASSERT_TRUE(beyond) << "the word is no wider than the English one";
  Expectation gradient = Gradient(backdrop_, kPalette, RECT{0, 0, 0, 0});
  int letters = 0;
  Expectation expected = [&](int sx, int sy) -> COLORREF {
    int cx = sx - band.left;
    return OutlinedTextPixel(
        ink, width, height, cx, sy - band.top, rim, text, contour,
        gradient(mirrored ? screen.left + width - 1 - cx : sx, sy));
  };
  for (int sy = band.top; sy < band.bottom; ++sy) {
    for (int sx = band.left; sx < band.right; ++sx) {
      letters += expected(sx, sy) == text;
    }
  }
  ASSERT_GT(letters, 100) << "the reference word drew no letters";
  EXPECT_TRUE(ScreenShows(band, expected))
      << "\"Installing\" " << english << " pixels wide, the word ending at "
      << end << (mirrored ? " mirrored" : "");
}

// The whole screen but the page: every 20-pixel cell in its colour, with
// the cells of the last row and column cut at the screen's edge.
TEST_F(BackdropPaint, EveryCellHasItsGradientColour) {
  SetPalette(&ini_, kPalette);
  HWND page = Start();
  ASSERT_NE(nullptr, page);
  EXPECT_TRUE(PaintedShows(backdrop_, ClientOnScreen(backdrop_),
                           Gradient(backdrop_, kPalette, WindowRect(page))));
}

// Settings are read at every paint: a vendor who edits setup.ini while the
// setup runs sees the change at the next paint, of the backdrop and of the
// page alike.
TEST_F(BackdropPaint, ColoursChangedInTheFileShowAtTheNextPaint) {
  SetPalette(&ini_, kPalette);
  SetBand(&ini_, kBand);
  ini_.Set("dialog", "xdlocation", -3000);  // the header text off the page
  HWND page = Start();
  ASSERT_NE(nullptr, page);
  RECT screen = ClientOnScreen(backdrop_);
  RECT pageRect = WindowRect(page);
  ASSERT_TRUE(
      PaintedShows(backdrop_, screen, Gradient(backdrop_, kPalette, pageRect)));
  ASSERT_TRUE(PaintedShows(page, BandArea(page), Band(page, kBand)));

  SetPalette(&ini_, kOtherPalette);
  SetBand(&ini_, kOtherBand);
  ASSERT_TRUE(SaveIni());
  ASSERT_TRUE(RepaintNow(backdrop_));
  EXPECT_TRUE(ScreenShows(screen, Gradient(backdrop_, kOtherPalette, pageRect)));
  ASSERT_TRUE(RepaintNow(page));
  EXPECT_TRUE(ScreenShows(BandArea(page), Band(page, kOtherBand)));
}

// The banner's letters in one colour inside a contour of another, 2 pixels
// wide at 96 DPI and scaled with the letters at others, checked at points
// found from the machine's own face, so that the check holds for the real
// Times New Roman as for Liberation Serif. The contour is the text drawn at
// every offset of up to its width, the letters over it, so:
// - a pixel the face inks fully is the text colour exactly;
// - a pixel it leaves bare, with a fully inked one within the contour's
//   width, is the contour colour exactly;
// - a pixel with no ink within that width is the gradient.
// Smoothed edges blend and are not looked at.
TEST_F(BackdropPaint, BannerLettersHaveTheirContourAround) {
  const int x0 = 20;
  const int y0 = 20;
  const COLORREF text = RGB(255, 255, 0);
  const COLORREF contour = RGB(255, 0, 255);
  SetBanner(&ini_, x0, y0, text, contour);
  HWND page = Start();
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(RepaintNow(backdrop_));

  // The maker's name, "Quorvane", drawn at (x0 + 170, y0 + 114) in the
  // 54-pixel font; left of the registered sign at x0 + 498. Each of these,
  // and the contour's width, scaled to the backdrop's DPI.
  const int dpi = WindowDpi(backdrop_);
  const int margin = ScaledPixels(kOutlineRim, dpi);
  int nameX, nameY;
  ScaledBannerLinePosition(x0, y0, 3, dpi, &nameX, &nameY);
  POINT origin = ClientToScreenPoint(backdrop_, nameX - margin, nameY - margin);
  RECT area = {origin.x, origin.y, origin.x + ScaledPixels(320, dpi),
               origin.y + ScaledPixels(62, dpi)};
  RECT overlap;
  RECT pageRect = WindowRect(page);
  ASSERT_FALSE(IntersectRect(&overlap, &area, &pageRect))
      << "the page covers the banner line";
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  std::vector<int> ink = TextInk(width, height, margin, margin,
                                 ScaledPixels(kBannerFontLarge, dpi),
                                 L"Quorvane");
  Expectation gradient = Gradient(backdrop_, kPalette, RECT{0, 0, 0, 0});

  // The nearest ink of each kind within the contour's width, from the
  // reference.
  std::vector<COLORREF> want((size_t)width * height, CLR_INVALID);
  int letterPoints = 0;
  int contourPoints = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      COLORREF& w = want[(size_t)y * width + x];
      w = OutlinedTextPixel(ink, width, height, x, y, margin, text, contour,
                            gradient(area.left + x, area.top + y));
      letterPoints += w == text;
      contourPoints += w == contour;
    }
  }
  ASSERT_GT(letterPoints, 100) << "the reference text drew no letters";
  ASSERT_GT(contourPoints, 100);
  EXPECT_TRUE(ScreenShows(area, [&](int x, int y) {
    return want[(size_t)(y - area.top) * width + (x - area.left)];
  }));
}

// A translated word in place of "Installing", wider than it, at the
// English word's end; mirrored, at its start.
TEST_F(BackdropPaint, LongerWordEndsWhereTheEnglishOneEnds) {
  ExpectLongerWordInPlace(L"Wird installiert", false);
}

// Mirrored, in the script of a language that reads right to left, whose
// letters join: it starts where "Installing" starts.
TEST_F(BackdropPaint, MirroredLongerWordStartsWhereTheEnglishOneStarts) {
  ExpectLongerWordInPlace(L"\u062C\u0627\u0631\u064A \u062A\u062B\u0628\u064A\u062A", true);
}

// [general] maker and makermark in the banner: the maker's word where
// "Quorvane" starts, the sign as far after the word's end as the registered
// sign stands after "Quorvane"'s, no sign without makermark; mirrored, the
// same from the right. The rows of the maker's line across the whole
// backdrop hold nothing else: no product line, no "from".
struct MakerBanner : BackdropPaint {
  void ExpectMakerInPlace(const char* maker, const char* mark, bool mirrored);
};

void MakerBanner::ExpectMakerInPlace(const char* maker, const char* mark,
                                     bool mirrored) {
  const int x0 = 30;
  const int y0 = 20;
  const COLORREF text = RGB(255, 255, 0);
  const COLORREF contour = RGB(255, 0, 255);
  SetBanner(&ini_, x0, y0, text, contour);
  ini_.Set("general", "title", "");
  ini_.Set("general", "version", "");
  ini_.Set("general", "maker", maker);
  if (mark != NULL) ini_.Set("general", "makermark", mark);
  ini_.Set("texts", "from", "");
  if (mirrored) ini_.Set("texts", "direction", "rtl");
  ASSERT_NO_FATAL_FAILURE(StartWithThePageAway());

  const int dpi = WindowDpi(backdrop_);
  const int rim = ScaledPixels(kOutlineRim, dpi);
  const int large = ScaledPixels(kBannerFontLarge, dpi);
  const int small = ScaledPixels(kBannerFontSmall, dpi);
  const std::wstring word = Widen(maker);
  const std::wstring sign = mark != NULL ? Widen(mark) : L"";
  int nameX, nameY, markX, markY;
  ScaledBannerLinePosition(x0, y0, kBannerMakerLine, dpi, &nameX, &nameY);
  ScaledBannerLinePosition(x0, y0, kBannerMarkLine, dpi, &markX, &markY);
  int ownWidth = 0;
  int wordWidth = 0;
  TextInk(1, 1, 0, 0, large, kBannerLines[kBannerMakerLine].text, &ownWidth);
  TextInk(1, 1, 0, 0, large, word.c_str(), &wordWidth);
  markX += wordWidth - ownWidth;

  RECT screen = WindowRect(backdrop_);
  const int width = screen.right - screen.left;
  RECT band = {screen.left, screen.top + markY - rim - 2, screen.right,
               screen.top + nameY + large + rim + 2};
  const int height = band.bottom - band.top;
  const int top = band.top - screen.top;
  std::vector<int> ink = TextInk(width, height, nameX, nameY - top, large,
                                 word.c_str(), NULL, mirrored);
  std::vector<int> signInk = TextInk(width, height, markX, markY - top, small,
                                     sign.c_str(), NULL, mirrored);
  int signPoints = 0;
  for (size_t i = 0; i < ink.size(); ++i) {
    signPoints += signInk[i] == 2;
    if (signInk[i] > ink[i]) ink[i] = signInk[i];
  }
  if (mark != NULL) {
    ASSERT_GT(signPoints, 20) << "the reference sign drew nothing";
  }
  Expectation gradient = Gradient(backdrop_, kPalette, RECT{0, 0, 0, 0});
  Expectation expected = [&](int sx, int sy) -> COLORREF {
    int cx = sx - band.left;
    return OutlinedTextPixel(
        ink, width, height, cx, sy - band.top, rim, text, contour,
        gradient(mirrored ? screen.left + width - 1 - cx : sx, sy));
  };
  EXPECT_TRUE(ScreenShows(band, expected))
      << maker << " " << wordWidth << " pixels wide, "
      << (mark != NULL ? mark : "no sign") << " at " << markX
      << (mirrored ? " mirrored" : "");
}

TEST_F(MakerBanner, SignFollowsTheMakersWord) {
  ExpectMakerInPlace("Brightwell Mobile", "\xE2\x84\xA2", false);  // U+2122
}

TEST_F(MakerBanner, NoSignWithoutMakermark) {
  ExpectMakerInPlace("Brightwell", NULL, false);
}

TEST_F(MakerBanner, MirroredSignFollowsTheMakersWord) {
  ExpectMakerInPlace("Brightwell Mobile", "\xC2\xAE", true);  // U+00AE
}

struct HeaderBand : WizardTest {};

// With no banner icon and the header text moved off the page, the band is
// all strips: 15 pixels wide, 88 rows high (at 96 DPI), the page's face
// below.
TEST_F(HeaderBand, StripsRunAcrossTheClientWidth) {
  SetBand(&ini_, kBand);
  ini_.Set("dialog", "xdlocation", -3000);
  HWND page = WalkTo(IDD_PAGE_SELECTION);
  ASSERT_NE(nullptr, page);
  EXPECT_TRUE(PaintedShows(page, BandArea(page), Band(page, kBand)));
}

// The band is painted through GetDC and the dialog manager's default
// painting follows. When the repaint carries the erase flag, BeginPaint in
// that default painting sends WM_ERASEBKGND, which would fill the band with
// the face colour after it was drawn. Moving the page partly off the screen
// and back (as a drag by the caption does) and an invalidation with erase
// both give such repaints.
TEST_F(HeaderBand, SurvivesRepaintsThatEraseTheBackground) {
  SetBand(&ini_, kBand);
  ini_.Set("dialog", "xdlocation", -3000);
  HWND page = Start();
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(PaintedShows(page, BandArea(page), Band(page, kBand)));
  RECT rect = WindowRect(page);
  const UINT kMoveOnly = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(page, NULL, -300, rect.top, 0, 0, kMoveOnly);
  ASSERT_TRUE(WaitIdle(page));
  SetWindowPos(page, NULL, rect.left, rect.top, 0, 0, kMoveOnly);
  ASSERT_TRUE(WaitIdle(page));
  EXPECT_TRUE(ScreenShows(BandArea(page), Band(page, kBand)));

  InvalidateRect(page, NULL, TRUE);
  RedrawWindow(page, NULL, NULL, RDW_UPDATENOW);
  ASSERT_TRUE(WaitIdle(page));
  EXPECT_TRUE(ScreenShows(BandArea(page), Band(page, kBand)));
}

// A settled read of the screen (the pictures' and the once-read tests'
// ground) must not call a screen that keeps changing settled, and must give
// the last colour once it stops. The window is the test's own, on a thread
// of its own that paints another colour at every timer tick until told to
// stop (a new one each time: two colours in turn could come round again
// between two reads).
struct Flipper {
  HWND window;
  volatile LONG flipping;
  volatile LONG ticks;
  HANDLE ready;
};

COLORREF FlipColour(LONG tick) {
  return RGB(tick & 0xFF, (tick >> 8) & 0xFF, 200);
}

LRESULT CALLBACK FlipperProc(HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam) {
  Flipper* flipper = (Flipper*)GetWindowLongPtrA(window, GWLP_USERDATA);
  switch (message) {
    case WM_TIMER:
      if (flipper != NULL && flipper->flipping) {
        InterlockedIncrement(&flipper->ticks);
        InvalidateRect(window, NULL, FALSE);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      HBRUSH brush =
          CreateSolidBrush(FlipColour(flipper != NULL ? flipper->ticks : 0));
      FillRect(dc, &paint.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

DWORD WINAPI FlipperThread(LPVOID parameter) {
  Flipper* flipper = (Flipper*)parameter;
  WNDCLASSA type = {};
  type.lpfnWndProc = FlipperProc;
  type.hInstance = GetModuleHandleA(NULL);
  type.lpszClassName = "SettledScreenFlipper";
  RegisterClassA(&type);
  flipper->window = CreateWindowExA(
      WS_EX_TOPMOST | WS_EX_TOOLWINDOW, type.lpszClassName, "", WS_POPUP, 0, 0,
      64, 64, NULL, NULL, type.hInstance, NULL);
  if (flipper->window != NULL) {
    SetWindowLongPtrA(flipper->window, GWLP_USERDATA, (LONG_PTR)flipper);
    ShowWindow(flipper->window, SW_SHOWNOACTIVATE);
    SetTimer(flipper->window, 1, 10, NULL);
  }
  SetEvent(flipper->ready);
  MSG message;
  while (GetMessageA(&message, NULL, 0, 0) > 0) DispatchMessageA(&message);
  if (flipper->window != NULL) DestroyWindow(flipper->window);
  UnregisterClassA(type.lpszClassName, type.hInstance);
  return 0;
}

TEST(SettledScreen, NotWhileAWindowKeepsChangingAndItsLastColourAfter) {
  Flipper flipper = {NULL, 1, 0, CreateEventA(NULL, TRUE, FALSE, NULL)};
  DWORD threadId = 0;
  HANDLE thread = CreateThread(NULL, 0, FlipperThread, &flipper, 0, &threadId);
  ASSERT_NE(nullptr, thread);
  WaitForSingleObject(flipper.ready, 10000);
  ASSERT_NE(nullptr, flipper.window);
  const int kSide = 64;
  std::vector<COLORREF> pixels(kSide * kSide);
  // Changing: not settled within a second. A machine that keeps the
  // painting thread from running for a whole gap stills the screen for that
  // long in truth, so a try of three may find it settled; the other two not.
  ASSERT_TRUE(PollUntil(10000, [&] { return flipper.ticks > 4; }));
  int unsettled = 0;
  for (int i = 0; i < 3; ++i) {
    unsettled += ReadSettledScreen(0, 0, kSide, kSide, pixels.data(), 1000) ==
                 kScreenUnsettled;
  }
  EXPECT_GE(unsettled, 2) << "of 3 reads of a changing screen";

  InterlockedExchange(&flipper.flipping, 0);
  ASSERT_TRUE(RepaintSettled(flipper.window));
  const COLORREF last = FlipColour(flipper.ticks);
  EXPECT_EQ(kScreenSettled,
            ReadSettledScreen(0, 0, kSide, kSide, pixels.data()));
  int wrong = 0;
  for (COLORREF p : pixels) wrong += p != last;
  EXPECT_EQ(0, wrong) << "of " << kSide * kSide << " pixels";

  PostThreadMessageA(threadId, WM_QUIT, 0, 0);
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  CloseHandle(flipper.ready);
}

}  // namespace
