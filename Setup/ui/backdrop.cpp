// The backdrop that covers the screen behind the pages.
//
// Every paint reads its 26 settings from setup.ini again, so that a vendor
// who edits the file while the setup runs sees the change at the next paint,
// and creates one brush per cell. The paint covers every pixel itself; the
// class has no background brush.
#include "ui/backdrop.h"

#include "config/settings.h"
#include "driver/setup_state.h"
#include "ui/outlined_text.h"
#include "ui/paint_math.h"

// The one backdrop's fonts, from WM_CREATE to WM_DESTROY.
static HFONT bannerFontLarge;  // product line and maker's name
static HFONT bannerFontSmall;  // "Installing", "from" and the registered sign

static const char kBackground[] = "background";

static HFONT CreateBannerFont(int height) {
  LOGFONTA font = {};
  font.lfHeight = height;
  font.lfWeight = FW_BOLD;
  font.lfItalic = 1;
  lstrcpyA(font.lfFaceName, "Times New Roman");
  return CreateFontIndirectA(&font);
}

static LRESULT OnCreate() {
  bannerFontLarge = CreateBannerFont(kBannerFontLarge);
  bannerFontSmall = CreateBannerFont(kBannerFontSmall);
  return 0;
}

static LRESULT OnDestroy() {
  // No PostQuitMessage: the backdrop lives as long as the process.
  DeleteObject(bannerFontLarge);
  DeleteObject(bannerFontSmall);
  bannerFontLarge = NULL;
  bannerFontSmall = NULL;
  return 0;
}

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

// Three rows of fifty bars, 2 to 11 pixels wide, 5 pixels apart.
static void PaintBrandBars(HDC dc, HBRUSH brush, int x0, int y0) {
  static const int kRowTop[3] = {0, 7, 17};
  static const int kRowHeight[3] = {2, 5, 8};
  for (int row = 0; row < 3; ++row) {
    int x = x0;
    int top = y0 + kRowTop[row];
    for (int j = 0; j < 50; ++j) {
      RECT bar = {x, top, x + 2 + j / 5, top + kRowHeight[row]};
      FillRect(dc, &bar, brush);
      x += 7 + j / 5;
    }
  }
}

static void PaintBannerLines(HDC dc, COLORREF contour, COLORREF text, int x0,
                             int y0) {
  for (const BannerLine& line : kBannerLines) {
    DrawOutlinedText(dc, contour, text,
                     line.large ? bannerFontLarge : bannerFontSmall,
                     x0 + line.x, y0 + line.y,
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

  int x0 = ReadSettingInt(kBackground, "xlocation");
  int y0 = ReadSettingInt(kBackground, "ylocation");
  COLORREF text = ReadTriple("textred", "textgreen", "textblue");
  HBRUSH barBrush = CreateSolidBrush(text);
  PaintBrandBars(dc, barBrush, x0, y0);
  DeleteObject(barBrush);

  COLORREF contour = ReadTriple("textctred", "textctgreen", "textctblue");
  COLORREF keptColour = SetTextColor(dc, 0);
  PaintBannerLines(dc, contour, text, x0, y0);
  SelectObject(dc, keptFont);
  SetTextColor(dc, keptColour);
  EndPaint(window, &paint);
  return 0;
}

LRESULT CALLBACK BackdropWndProc(HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate();
    case WM_DESTROY:
      return OnDestroy();
    case WM_PAINT:
      return OnPaint(window);
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}
