// Checks of what the setup painted, read back from the screen: the colour
// every pixel of an area should have, and those of the backdrop's gradient
// and a page's header band. The expected colours come from the setup's own
// arithmetic (BackdropCellColour, HeaderStripColour), and their places from
// its own scaling of its 96-DPI layout to the DPI of each window
// (dpi_scale.h, scaled_layout.h, backdrop_cells.h), which the host tests hold
// to worked numbers: on a scaled display the pixels compare as at 100 %.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <sstream>
#include <vector>

#include "setup_driver.h"
#include "ui/backdrop_cells.h"
#include "ui/banner_layout.h"
#include "ui/dpi.h"
#include "ui/dpi_scale.h"
#include "ui/paint_math.h"
#include "ui/scaled_layout.h"

namespace paint_check {

// The system DPI as Windows scales with it. A process that declares no DPI
// awareness is told 96 whatever the display is set to, so the question is
// asked with the thread made system-aware for a moment (Windows 10 1607 and
// later, and Wine; before that the answer is 96).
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

// Why this program's screen reads are not the display's own pixels, or
// NULL. Its manifest declares per-monitor DPI awareness, so that Windows
// hands it physical pixels at every scale, as the setup draws them. Without
// that declaration (Windows XP reads none, and stretches nothing) Vista and
// later give a DPI-unaware program on a scaled display a stretched copy of
// the screen, in which no pixel compares.
inline const char* PixelsNotExact() {
  typedef BOOL(WINAPI * IsAware)();
  IsAware isAware = (IsAware)(void*)GetProcAddress(
      GetModuleHandleA("user32.dll"), "IsProcessDPIAware");
  if (isAware == NULL || isAware() || SystemDpi() == kUnscaledDpi) return NULL;
  return "this test program runs DPI-unaware on a scaled display (its "
         "manifest's per-monitor awareness was not applied): Windows gives "
         "it a stretched copy of the screen, in which no pixel compares";
}

// A 96-DPI pixel quantity as the setup draws it in `window`, at the DPI the
// setup itself asks for that window (WindowDpi), by its one rule.
inline int ScaledFor(HWND window, long long value) {
  return ScaledPixels(value, WindowDpi(window));
}

// The colour a screen pixel should have, or CLR_INVALID where it is not
// looked at.
typedef std::function<COLORREF(int x, int y)> Expectation;

// Reads the area until every pixel looked at is as expected, for at most
// timeoutMs: a page paints only when its modal loop has gone idle, which
// may be after the driver has seen it, and a screen read is not a paint.
inline ::testing::AssertionResult ScreenShows(const RECT& area,
                                              const Expectation& expected,
                                              DWORD timeoutMs = 3000) {
  if (const char* notExact = PixelsNotExact()) {
    return ::testing::AssertionFailure() << notExact;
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

// How long a window's paint may take to come and return: the first paint of
// a page comes only once its thread has handled every posted message, and
// the emulated 32-bit half on a busy machine takes seconds for it.
const DWORD kPaintTimeoutMs = 20000;

// The area as expected once the paint due in `window` has returned, as a
// fact (PaintSettled), rather than as soon as ScreenShows' time-out allows:
// a window shown a moment ago still shows its face, or what stood there.
inline ::testing::AssertionResult PaintedShows(HWND window, const RECT& area,
                                               const Expectation& expected) {
  if (!PaintSettled(window, kPaintTimeoutMs)) {
    return ::testing::AssertionFailure()
           << "the window's paint did not return within " << kPaintTimeoutMs
           << " ms";
  }
  return ScreenShows(area, expected);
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

// For each of `count` pixels across (or down) the backdrop drawn at dpi, the
// 96-DPI place (20 i) of the cell i it lies in: the cell whose edges, placed
// by BackdropCellEdge, hold it.
inline std::vector<int> CellPlaces(int count, int dpi) {
  std::vector<int> places(count > 0 ? (size_t)count : 0);
  int cell = 0;
  for (int p = 0; p < count; ++p) {
    while (BackdropCellEdge(cell + 1, dpi) <= p) ++cell;
    places[(size_t)p] = cell * kBackdropCell;
  }
  return places;
}

// The gradient of the backdrop, in screen pixels, except where `hidden`
// (the page and its shadow) stands and outside the work area: the backdrop
// covers the whole screen, but a taskbar that is always on top stands over
// it there on Windows (under Xvfb the work area is the whole screen). At
// the backdrop's DPI each cell has the colour of its place in the 96-DPI
// picture of the client area's size in 96-DPI units.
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
  int dpi = WindowDpi(backdrop);
  std::vector<int> cellX = CellPlaces(client.right, dpi);
  std::vector<int> cellY = CellPlaces(client.bottom, dpi);
  int width = (int)ScaleFromDpi(client.right, dpi);
  int height = (int)ScaleFromDpi(client.bottom, dpi);
  return [=](int x, int y) -> COLORREF {
    if (Inside(hidden, x, y) || !Inside(work, x, y)) return CLR_INVALID;
    int cx = x - origin.x;
    int cy = y - origin.y;
    if (cx < 0 || cy < 0 || cx >= client.right || cy >= client.bottom) {
      return CLR_INVALID;
    }
    return BackdropCellColour(&palette, width, height, cellX[(size_t)cx],
                              cellY[(size_t)cy]);
  };
}

inline RECT WindowRect(HWND window) {
  RECT rect = {0, 0, 0, 0};
  GetWindowRect(window, &rect);
  return rect;
}

// The header band of a page in screen pixels: the top 88 client rows in
// 15-pixel strips, both scaled to the page's DPI. The row below must already
// be the page's own face, so the area reaches one row further.
inline RECT BandArea(HWND page) {
  RECT area = ClientOnScreen(page);
  area.bottom = area.top + ScaledFor(page, kHeaderBandHeight) + 1;
  return area;
}

struct BandColours {
  int left[3];
  int right[3];
};

// A falling red and rising green and blue: the strips' arithmetic runs both
// ways across the page.
const BandColours kBand = {{200, 10, 30}, {20, 230, 130}};

// The header band's two colours in setup.ini.
inline void SetBand(SetupIni* ini, const BandColours& band) {
  ini->Set("dialog", "bgred1", band.left[0]);
  ini->Set("dialog", "bggreen1", band.left[1]);
  ini->Set("dialog", "bgblue1", band.left[2]);
  ini->Set("dialog", "bgred2", band.right[0]);
  ini->Set("dialog", "bggreen2", band.right[1]);
  ini->Set("dialog", "bgblue2", band.right[2]);
}

inline Expectation Band(HWND page, const BandColours& band) {
  RECT client;
  GetClientRect(page, &client);
  POINT origin = ClientToScreenPoint(page, 0, 0);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  int dpi = WindowDpi(page);
  int bandHeight = ScaledPixels(kHeaderBandHeight, dpi);
  // The colour of each client column, strip by strip.
  std::vector<COLORREF> columns(client.right > 0 ? (size_t)client.right : 0,
                                CLR_INVALID);
  HeaderStrip strip;
  for (int k = 0;
       ScaledHeaderStrip(band.left, band.right, client.right, k, dpi, &strip);
       ++k) {
    for (int x = strip.left; x < strip.right; ++x) {
      columns[(size_t)x] = strip.colour;
    }
  }
  return [=](int x, int y) -> COLORREF {
    int clientX = x - origin.x;
    if (y - origin.y >= bandHeight) return face;
    if (clientX < 0 || clientX >= client.right) return CLR_INVALID;
    return columns[(size_t)clientX];
  };
}

// What banner text looks like in the face this machine has for the banner's
// face (Liberation Serif under Wine, the real Times New Roman on Windows):
// text in that face, fontHeight pixels high, drawn black on white at (x, y)
// of a width x height block with the smoothing the setup gets. 2 is full
// ink, 1 a smoothed edge, 0 none. textWidth, when given, gets the text's
// advance width. mirrored: the block is laid out from the right, as a
// backdrop that reads right to left is, and (x, y) counts from its right
// edge, so that a block as wide as the backdrop inks where it does, reading
// right to left. align: the text alignment (TA_RIGHT: the text ends at x).
inline std::vector<int> TextInk(int width, int height, int x, int y, int fontHeight,
                     const wchar_t* text, int* textWidth = NULL,
                     bool mirrored = false, UINT align = TA_LEFT) {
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
    if (mirrored) SetLayout(memory, LAYOUT_RTL);
    SetTextAlign(memory, align);
    ExtTextOutW(memory, x, y, mirrored ? ETO_RTLREADING : 0, NULL, text,
                lstrlenW(text), NULL);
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

// Whether any ink (*any) and any full ink (*full) of a width x height map
// from TextInk lies within `reach` pixels of (x, y), across and down: the
// outline's contour is the text drawn at every such offset.
inline void InkWithin(const std::vector<int>& ink, int width, int height,
                      int x, int y, int reach, bool* any, bool* full) {
  *any = false;
  *full = false;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      int nx = x + dx;
      int ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      int k = ink[(size_t)ny * width + nx];
      *any = *any || k > 0;
      *full = *full || k == 2;
    }
  }
}

// The colour pixel (x, y) of an outlined text should have, from the ink map
// of its letters (TextInk, width wide and height high): the text colour on
// full ink; the contour colour where full ink lies within rim; ground where
// no ink lies within rim; CLR_INVALID on smoothed edges, which blend.
inline COLORREF OutlinedTextPixel(const std::vector<int>& ink, int width,
                                  int height, int x, int y, int rim,
                                  COLORREF text, COLORREF contour,
                                  COLORREF ground) {
  int own = ink[(size_t)y * width + x];
  if (own == 2) return text;
  if (own == 1) return CLR_INVALID;
  bool anyNear;
  bool fullNear;
  InkWithin(ink, width, height, x, y, rim, &anyNear, &fullNear);
  if (fullNear) return contour;
  return anyNear ? CLR_INVALID : ground;
}

}  // namespace paint_check
