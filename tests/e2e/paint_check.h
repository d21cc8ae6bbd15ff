// Checks of what the setup painted, read back from the screen: the colour
// every pixel of an area should have, and those of the backdrop's gradient
// and a page's header band. The expected colours come from the setup's own
// arithmetic (BackdropCellColour, HeaderStripColour), which the host tests
// hold to worked numbers.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <sstream>
#include <vector>

#include "setup_driver.h"
#include "ui/banner_layout.h"
#include "ui/paint_math.h"

namespace paint_check {

// The system DPI as Windows scales with it. A process that declares no DPI
// awareness (setup.exe, and this program) is told 96 whatever the display
// is set to, so the question is asked with the thread made system-aware for
// a moment (Windows 10 1607 and later; before that, and under Wine, which
// scales nothing, the answer is 96).
const UINT kUnscaledDpi = 96;

inline UINT SystemDpi() {
  typedef HANDLE(WINAPI * SetContext)(HANDLE);
  typedef UINT(WINAPI * GetDpi)();
  HMODULE user32 = GetModuleHandleA("user32.dll");
  SetContext setContext = (SetContext)(void*)GetProcAddress(
      user32, "SetThreadDpiAwarenessContext");
  GetDpi getDpi = (GetDpi)(void*)GetProcAddress(user32, "GetDpiForSystem");
  if (setContext == NULL || getDpi == NULL) return kUnscaledDpi;
  const HANDLE kSystemAware = (HANDLE)(LONG_PTR)-2;  // ..._SYSTEM_AWARE
  HANDLE kept = setContext(kSystemAware);
  UINT dpi = getDpi();
  if (kept != NULL) setContext(kept);
  return dpi;
}

// Why screen pixels cannot be compared exactly on this display, or NULL.
// The setup declares no DPI awareness, so on a display scaled above 100 %
// Windows stretches its pixel-exact layout as a whole, and a screen read
// from this program is such a stretched copy too.
inline const char* PixelsNotExact() {
  if (SystemDpi() == kUnscaledDpi) return NULL;
  return "the display is scaled (not 96 DPI): Windows stretches the setup's "
         "painting, so no pixel can be compared exactly";
}

// Ends a test whose point is the painted pixels, with the reason, on a
// display where they cannot be compared.
#define SKIP_UNLESS_PIXELS_EXACT()                                   \
  do {                                                               \
    if (const char* notExact = ::paint_check::PixelsNotExact())      \
      GTEST_SKIP() << notExact;                                      \
  } while (0)

// The colour a screen pixel should have, or CLR_INVALID where it is not
// looked at.
typedef std::function<COLORREF(int x, int y)> Expectation;

// Reads the area until every pixel looked at is as expected, for at most
// timeoutMs: a page paints only when its modal loop has gone idle, which
// may be after the driver has seen it, and a screen read is not a paint.
// On a scaled display nothing is compared (tests that are about pixels
// alone skip there; in the others the rest of the test still counts) and
// the test's record says so.
inline ::testing::AssertionResult ScreenShows(const RECT& area,
                                              const Expectation& expected,
                                              DWORD timeoutMs = 3000) {
  if (const char* notExact = PixelsNotExact()) {
    ::testing::Test::RecordProperty("pixels_not_compared", notExact);
    return ::testing::AssertionSuccess();
  }
  int width = area.right - area.left;
  int height = area.bottom - area.top;
  std::vector<COLORREF> pixels((size_t)width * height);
  bool readable = true;
  int checked = 0;
  int wrong = 0;
  std::ostringstream first;
  PollUntil(timeoutMs, [&] {
    if (!ScreenPixels(area.left, area.top, width, height, pixels.data())) {
      readable = false;
      return true;
    }
    checked = 0;
    wrong = 0;
    first.str("");
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        COLORREF want = expected(area.left + x, area.top + y);
        if (want == CLR_INVALID) continue;
        ++checked;
        COLORREF got = pixels[(size_t)y * width + x];
        if (got == want) continue;
        if (++wrong <= 5) {
          first << std::hex << " (" << std::dec << area.left + x << ", "
                << area.top + y << ") is 0x" << std::hex << got
                << " not 0x" << want << ";";
        }
      }
    }
    return checked > 0 && wrong == 0;
  }, 50);
  if (!readable) {
    return ::testing::AssertionFailure() << "the screen cannot be read";
  }
  if (checked > 0 && wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << wrong << " of " << checked << " pixels wrong:" << first.str();
}

inline bool Inside(const RECT& rect, int x, int y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

inline RECT ClientOnScreen(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  POINT origin = ClientToScreenPoint(window, 0, 0);
  OffsetRect(&client, origin.x, origin.y);
  return client;
}

// How far around a window the screen is not its own nor what lies below:
// with desktop composition on (Windows 8 and later always, Windows 7 with
// Aero) the window manager draws a shadow outside the window rectangle, of
// a width it does not publish. Wine composes nothing and says so.
inline int ShadowMargin() {
  typedef HRESULT(WINAPI * IsEnabled)(BOOL*);
  HMODULE dwm = LoadLibraryA("dwmapi.dll");
  if (dwm == NULL) return 0;
  IsEnabled isEnabled =
      (IsEnabled)(void*)GetProcAddress(dwm, "DwmIsCompositionEnabled");
  BOOL enabled = FALSE;
  if (isEnabled != NULL && FAILED(isEnabled(&enabled))) enabled = FALSE;
  FreeLibrary(dwm);
  const int kShadowMargin = 24;
  return enabled ? kShadowMargin : 0;
}

// The gradient of the backdrop, in screen pixels, except where `hidden`
// (the page and its shadow) stands and outside the work area: the backdrop
// covers the whole screen, but a taskbar that is always on top stands over
// it there on Windows (under Xvfb the work area is the whole screen).
inline Expectation Gradient(HWND backdrop, const BackdropPalette& palette,
                            RECT hidden) {
  if (!IsRectEmpty(&hidden)) {
    InflateRect(&hidden, ShadowMargin(), ShadowMargin());
  }
  RECT client;
  GetClientRect(backdrop, &client);
  POINT origin = ClientToScreenPoint(backdrop, 0, 0);
  RECT work;
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
    SetRect(&work, origin.x, origin.y, origin.x + client.right,
            origin.y + client.bottom);
  }
  return [=](int x, int y) -> COLORREF {
    if (Inside(hidden, x, y) || !Inside(work, x, y)) return CLR_INVALID;
    int cellX = (x - origin.x) / kBackdropCell * kBackdropCell;
    int cellY = (y - origin.y) / kBackdropCell * kBackdropCell;
    return BackdropCellColour(&palette, client.right, client.bottom, cellX,
                              cellY);
  };
}

inline RECT WindowRect(HWND window) {
  RECT rect = {0, 0, 0, 0};
  GetWindowRect(window, &rect);
  return rect;
}

// The header band of a page in screen pixels: the top 88 client rows in
// 15-pixel strips. The row below must already be the page's own face, so
// the area reaches one row further.
inline RECT BandArea(HWND page) {
  RECT area = ClientOnScreen(page);
  area.bottom = area.top + kHeaderBandHeight + 1;
  return area;
}

struct BandColours {
  int left[3];
  int right[3];
};

inline Expectation Band(HWND page, const BandColours& band) {
  RECT client;
  GetClientRect(page, &client);
  POINT origin = ClientToScreenPoint(page, 0, 0);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  return [=](int x, int y) -> COLORREF {
    int clientX = x - origin.x;
    if (y - origin.y >= kHeaderBandHeight) return face;
    int strip = clientX / kHeaderStripWidth * kHeaderStripWidth;
    return HeaderStripColour(band.left, band.right, strip, client.right);
  };
}

// What banner text looks like in the face this machine has for the banner's
// face (Liberation Serif under Wine, the real Times New Roman on Windows):
// text in that face, fontHeight pixels high, drawn black on white at (x, y)
// of a width x height block with the smoothing the setup gets. 2 is full
// ink, 1 a smoothed edge, 0 none. textWidth, when given, gets the text's
// advance width.
inline std::vector<int> TextInk(int width, int height, int x, int y, int fontHeight,
                     const wchar_t* text, int* textWidth = NULL) {
  std::vector<int> ink((size_t)width * height, 0);
  LOGFONTW reference = {};
  reference.lfHeight = fontHeight;
  reference.lfWeight = FW_BOLD;
  reference.lfItalic = 1;
  lstrcpyW(reference.lfFaceName, kBannerFontFace);
  HDC screen = GetDC(NULL);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(NULL, screen);
  void* bits = NULL;
  HBITMAP bitmap = CreatePixelBitmap(memory, width, height, &bits);
  HFONT font = CreateFontIndirectW(&reference);
  if (bitmap != NULL && font != NULL) {
    HGDIOBJ keptBitmap = SelectObject(memory, bitmap);
    HGDIOBJ keptFont = SelectObject(memory, font);
    PatBlt(memory, 0, 0, width, height, WHITENESS);
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkMode(memory, TRANSPARENT);
    ExtTextOutW(memory, x, y, 0, NULL, text, lstrlenW(text), NULL);
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(memory, text, lstrlenW(text), &extent);
    if (textWidth != NULL) *textWidth = extent.cx;
    GdiFlush();
    const DWORD* pixels = (const DWORD*)bits;
    for (size_t i = 0; i < ink.size(); ++i) {
      DWORD p = pixels[i] & 0xFFFFFF;
      ink[i] = p == 0 ? 2 : p == 0xFFFFFF ? 0 : 1;
    }
    SelectObject(memory, keptFont);
    SelectObject(memory, keptBitmap);
  }
  if (font != NULL) DeleteObject(font);
  if (bitmap != NULL) DeleteObject(bitmap);
  DeleteDC(memory);
  return ink;
}

}  // namespace paint_check
