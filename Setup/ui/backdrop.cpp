// The backdrop that covers the screen behind the pages.
//
// Every paint reads its 26 settings from setup.ini again, so that a vendor
// who edits the file while the setup runs sees the change at the next paint,
// and creates one brush per cell. The paint covers every pixel itself; the
// class has no background brush.
#include "ui/backdrop.h"

#include "config/settings.h"
#include "driver/marks.h"
#include "driver/setup_state.h"
#include "res/resource.h"
#include "ui/outlined_text.h"
#include "ui/paint_math.h"

// The one backdrop's fonts, from WM_CREATE to the end of the process. The
// backdrop is never destroyed (see OnClose), so a WM_DESTROY that reaches it
// was sent or posted by someone else and must not take the fonts from the
// paints that follow.
static HFONT bannerFontLarge;  // product line and maker's name
static HFONT bannerFontSmall;  // "Installing", "from" and the registered sign

static const char kBackground[] = "background";

static LRESULT OnCreate() {
  bannerFontLarge = CreateBannerFont(kBannerFontLarge);
  bannerFontSmall = CreateBannerFont(kBannerFontSmall);
  return 0;
}

// The backdrop stays until the process ends: the pages are its owned
// windows and the final page needs it to show the outcome. DefWindowProc
// would destroy it on WM_CLOSE, which arrives from Alt+F4 on the backdrop
// (its WM_SYSKEYDOWN becomes WM_SYSCOMMAND SC_CLOSE, which sends WM_CLOSE) and
// from any program that sends WM_CLOSE; none of them reaches a page's cancel
// question, so each is ignored. Pages handle their own close requests.
static LRESULT OnClose() { return 0; }

static void ReadPalette(BackdropPalette* palette) {
  static const char* const kChannels[3] = {"red", "green", "blue"};
  static const char kBands[2] = {'t', 'b'};
  for (int band = 0; band < 2; ++band) {
    for (int stop = 0; stop < 3; ++stop) {
      for (int c = 0; c < 3; ++c) {
        char key[16];
        wsprintfA(key, "bg%s%c%d", kChannels[c], kBands[band], stop + 1);
        palette->stops[band][stop][c] = ReadSettingInt(kBackground, key);
      }
    }
  }
}

static void FillSolid(HDC dc, int left, int top, int right, int bottom,
                      COLORREF colour) {
  RECT cell = {left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &cell, brush);
  DeleteObject(brush);
}

static void PaintGradient(HDC dc, int width, int height) {
  BackdropPalette palette;
  ReadPalette(&palette);
  Mark("backdrop palette read");
  for (int y = 0; y < height; y += kBackdropCell) {
    for (int x = 0; x < width; x += kBackdropCell) {
      FillSolid(dc, x, y, x + kBackdropCell, y + kBackdropCell,
                BackdropCellColour(&palette, width, height, x, y));
    }
  }
}

static COLORREF ReadTriple(const char* red, const char* green,
                           const char* blue) {
  return ColourTriple(ReadSettingInt(kBackground, red),
                      ReadSettingInt(kBackground, green),
                      ReadSettingInt(kBackground, blue));
}

static void PaintBrandBars(HDC dc, HBRUSH brush, int x0, int y0) {
  for (int row = 0; row < kBrandBarRows; ++row) {
    for (int j = 0; j < kBrandBarsPerRow; ++j) {
      BarEdges edges = BrandBar(x0, y0, row, j);
      RECT bar = {edges.left, edges.top, edges.right, edges.bottom};
      FillRect(dc, &bar, brush);
    }
  }
}

static void PaintBannerLines(HDC dc, COLORREF contour, COLORREF text, int x0,
                             int y0) {
  // Later lines lie over earlier ones, so the table's order matters.
  for (int i = 0; i < kBannerLineCount; ++i) {
    const BannerLine& line = kBannerLines[i];
    int x;
    int y;
    BannerLinePosition(x0, y0, i, &x, &y);
    DrawOutlinedText(dc, contour, text,
                     line.large ? bannerFontLarge : bannerFontSmall, x, y,
                     line.text != NULL ? line.text : setupState.productLine);
  }
}

static LRESULT OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  HGDIOBJ keptFont = SelectObject(dc, bannerFontSmall);
  RECT client;
  GetClientRect(window, &client);
  PaintGradient(dc, client.right, client.bottom);
  Mark("backdrop gradient painted");

  int x0 = ReadSettingInt(kBackground, "xlocation");
  int y0 = ReadSettingInt(kBackground, "ylocation");
  COLORREF text = ReadTriple("textred", "textgreen", "textblue");
  HBRUSH barBrush = CreateSolidBrush(text);
  PaintBrandBars(dc, barBrush, x0, y0);
  DeleteObject(barBrush);
  Mark("backdrop bars painted");

  COLORREF contour = ReadTriple("textctred", "textctgreen", "textctblue");
  COLORREF keptColour = SetTextColor(dc, 0);
  PaintBannerLines(dc, contour, text, x0, y0);
  SelectObject(dc, keptFont);
  SetTextColor(dc, keptColour);
  EndPaint(window, &paint);
  Mark("backdrop painted");
  return 0;
}

LRESULT CALLBACK BackdropWndProc(HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
  MarkMessage("backdrop", message);
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_CLOSE:
      return OnClose();
    case WM_PAINT:
      return OnPaint(window);
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void RegisterBackdropClass(HINSTANCE instance, const wchar_t* className) {
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = BackdropWndProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SETUP));
  windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  windowClass.lpszClassName = className;
  windowClass.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SETUP));
  RegisterClassExW(&windowClass);
}

HWND CreateBackdrop(HINSTANCE instance, const wchar_t* className,
                    const wchar_t* title) {
  HWND backdrop =
      CreateWindowExW(0, className, title, WS_POPUP | WS_VISIBLE,
                      CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, NULL, NULL, instance,
                      NULL);
  Mark("backdrop created");
  if (backdrop == NULL) return NULL;
  ShowWindow(backdrop, SW_SHOW);
  UpdateWindow(backdrop);
  Mark("backdrop shown and updated");
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  SetWindowPos(backdrop, HWND_TOP, desktop.left, desktop.top, desktop.right,
               desktop.bottom, SWP_SHOWWINDOW);
  Mark("backdrop sized");
  return backdrop;
}
