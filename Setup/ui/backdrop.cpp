// The backdrop that covers the screen behind the pages.
//
// Every paint reads its 26 settings from setup.ini again, so that a vendor
// who edits the file while the setup runs sees the change at the next paint;
// one read of [background] serves them all where it can (ReadSettingInts).
// The paint covers every pixel itself; the class has no background brush. It
// writes the gradient's cells straight into 32-bit pixels (a brush and a
// fill per cell cost most of a paint, 2028 of them at 1024 x 768) and draws
// the bars and lines over them. A gradient painted for the first time (the
// first paint, or after the palette, the size or the DPI changed) goes to
// the screen a band of cells at a time; painted again, it is kept in a DIB
// section the size of the client area, from which each later paint copies
// what it needs in one BitBlt.
#include "ui/backdrop.h"

#include "config/settings.h"
#include "config/texts.h"
#include "driver/marks.h"
#include "driver/setup_state.h"
#include "res/resource.h"
#include "ui/accessibility.h"
#include "ui/backdrop_cells.h"
#include "ui/dpi.h"
#include "ui/dpi_scale.h"
#include "ui/outlined_text.h"
#include "ui/paint_math.h"
#include "ui/scaled_layout.h"

// The one backdrop's fonts, from WM_CREATE to the end of the process, made
// again only for a new DPI. The backdrop is never destroyed (see OnClose),
// so a WM_DESTROY that reaches it was sent or posted by someone else and
// must not take the fonts from the paints that follow.
static HFONT bannerFontLarge;  // product line and maker's name
static HFONT bannerFontSmall;  // "Installing", "from" and the registered sign
static int bannerFontDpi;      // the DPI they were made for

static const char kBackground[] = "background";

// Makes the banner fonts for dpi unless they were made for it: at the first
// paint and after the backdrop's monitor has changed its scale.
static void BannerFontsFor(int dpi) {
  if (bannerFontLarge != NULL && bannerFontDpi == dpi) return;
  if (bannerFontLarge != NULL) DeleteObject(bannerFontLarge);
  if (bannerFontSmall != NULL) DeleteObject(bannerFontSmall);
  bannerFontLarge = CreateBannerFont(ScaledPixels(kBannerFontLarge, dpi));
  bannerFontSmall = CreateBannerFont(ScaledPixels(kBannerFontSmall, dpi));
  bannerFontDpi = dpi;
}

// What banner line i shows: the product line, the word in the run's
// language, the vendor's maker and sign, or the fixed text.
static const wchar_t* BannerLineText(int i) {
  const BannerLine& line = kBannerLines[i];
  if (line.text == NULL) return setupState.productLine;
  if (setupState.maker[0] != 0 && i >= kBannerMakerLine) {
    return i == kBannerMakerLine ? setupState.maker : setupState.makerMark;
  }
  if (line.word != kFixedLine) {
    return setupState.bannerWords[line.word - kFirstBannerWord];
  }
  return line.text;
}

// Copies a text of [general] into field and releases it.
static void TakeMakerText(wchar_t* text, wchar_t* field) {
  CopyToField(field, kBannerWordSize, text);
  ReleaseSettingText(text);
}

void ReadBannerWords() {
  for (int i = 0; i < kBannerLineCount; ++i) {
    const BannerLine& line = kBannerLines[i];
    if (line.word == kFixedLine) continue;
    wchar_t* word = ReadBannerWord((FixedText)line.word, line.text);
    CopyToField(setupState.bannerWords[line.word - kFirstBannerWord],
                kBannerWordSize, word);
    ReleaseSettingText(word);
  }
  // An empty maker in a variant is the base's, as every text is; an empty
  // makermark there is no sign, for a market where the base's does not hold.
  TakeMakerText(ReadSettingText("general", "maker"), setupState.maker);
  TakeMakerText(ReadSettingWordOr("general", "makermark", NULL),
                setupState.makerMark);
}

// The window over the banner that accessibility clients read.
static HWND spokenBanner;

// The banner's lines as one sentence ("Installing <product line> from
// Quorvane ®"), a blank between two lines and none for an empty one.
static void ComposeBannerSentence(wchar_t* sentence) {
  sentence[0] = 0;
  for (int i = 0; i < kBannerLineCount; ++i) {
    const wchar_t* text = BannerLineText(i);
    if (text[0] == 0) continue;
    if (sentence[0] != 0) lstrcatW(sentence, L" ");
    lstrcatW(sentence, text);
  }
}

// The product line (kTextLarge with its terminator), the words and the
// fixed lines with a blank each.
enum { kSentenceSize = kTextLarge + kBannerWordCount * kBannerWordSize + 32 };

// The sentence in a window over the banner for accessibility clients. The
// area is where the banner stood when the backdrop was made.
static void SpeakBanner(HWND window, int dpi) {
  wchar_t sentence[kSentenceSize];
  ComposeBannerSentence(sentence);
  int x0 = ReadSettingInt(kBackground, "xlocation");
  int y0 = ReadSettingInt(kBackground, "ylocation");
  RECT area = {ScaledPixels(x0, dpi), ScaledPixels(y0, dpi),
               ScaledPixels((long long)x0 + kBannerAreaWidth, dpi),
               ScaledPixels((long long)y0 + kBannerAreaHeight, dpi)};
  spokenBanner = CreateSpokenText(window, sentence, &area);
}

void RetellBanner() {
  wchar_t sentence[kSentenceSize];
  ComposeBannerSentence(sentence);
  SetWindowTextW(spokenBanner, sentence);
}

static LRESULT OnCreate(HWND window) {
  int dpi = WindowDpi(window);
  BannerFontsFor(dpi);
  SpeakBanner(window, dpi);
  return 0;
}

// Windows sends WM_SYSCOLORCHANGE when the system colours change and
// WM_SETTINGCHANGE (SPI_SETHIGHCONTRAST among others) when high contrast is
// switched: the backdrop repaints in the colours of the moment.
static LRESULT OnLookChanged(HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam) {
  InvalidateRect(window, NULL, FALSE);
  return DefWindowProcW(window, message, wParam, lParam);
}

// Windows 8.1 and later send WM_DPICHANGED when the scale of the backdrop's
// monitor changes. Its suggested rectangle is the old one scaled, but the
// backdrop covers the desktop at every scale: it takes the desktop again and
// repaints, at the new DPI, with fonts made for it.
static LRESULT OnDpiChanged(HWND window) {
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  SetWindowPos(window, NULL, desktop.left, desktop.top,
               desktop.right - desktop.left, desktop.bottom - desktop.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window, NULL, FALSE);
  return 0;
}

// The backdrop stays until the process ends: the pages are its owned
// windows and the final page needs it to show the outcome. DefWindowProc
// would destroy it on WM_CLOSE, which arrives from Alt+F4 on the backdrop
// (its WM_SYSKEYDOWN becomes WM_SYSCOMMAND SC_CLOSE, which sends WM_CLOSE) and
// from any program that sends WM_CLOSE; none of them reaches a page's cancel
// question, so each is ignored. Pages handle their own close requests.
static LRESULT OnClose() { return 0; }

// The settings a paint reads, in the order of kPaintKeys: the gradient's
// 18 stops (the upper band's three, then the lower band's, each as red,
// green, blue), the banner's place and its text and contour colours.
enum PaintSetting {
  kFirstStop = 0,
  kXLocation = 18,
  kYLocation,
  kTextRed,
  kContourRed = kTextRed + 3,
  kPaintSettingCount = kContourRed + 3
};

static const char* const kPaintKeys[] = {
    "bgredt1",   "bggreent1", "bgbluet1",    "bgredt2",     "bggreent2",
    "bgbluet2",  "bgredt3",   "bggreent3",   "bgbluet3",    "bgredb1",
    "bggreenb1", "bgblueb1",  "bgredb2",     "bggreenb2",   "bgblueb2",
    "bgredb3",   "bggreenb3", "bgblueb3",    "xlocation",   "ylocation",
    "textred",   "textgreen", "textblue",    "textctred",   "textctgreen",
    "textctblue"};
static_assert(sizeof(kPaintKeys) / sizeof(kPaintKeys[0]) == kPaintSettingCount,
              "one key per PaintSetting");

static void TakePalette(const int* settings, BackdropPalette* palette) {
  for (int band = 0; band < 2; ++band) {
    for (int stop = 0; stop < 3; ++stop) {
      for (int c = 0; c < 3; ++c) {
        palette->stops[band][stop][c] =
            settings[kFirstStop + band * 9 + stop * 3 + c];
      }
    }
  }
}

// What decides the gradient's pixels.
struct Picture {
  BackdropPalette palette;
  int dpi;
  int width, height;
};

// The gradient's picture: a memory DC holding a top-down 32-bit DIB section
// of the client area's size. Kept from paint to paint and made again when
// the size changes: making it costs the system as much as filling it (fresh
// pages for every pixel, 3 MB at 1024 x 768 and 32 MB at 3840 x 2160).
struct Canvas {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ keptBitmap;
  unsigned int* pixels;
  int width, height;
  int filled;       // the pixels hold `picture`
  Picture picture;
};
static Canvas canvas;

// The picture the last paint put on the screen band by band, when it did.
static Picture banded;
static int bandedValid;

static void ReleaseCanvas() {
  if (canvas.dc == NULL) return;
  SelectObject(canvas.dc, canvas.keptBitmap);
  DeleteDC(canvas.dc);
  DeleteObject(canvas.bitmap);
  canvas.dc = NULL;
}

// Describes 32-bit pixels, `rows` rows of width, the top row first.
static void DescribeTopDown(BITMAPINFO* info, int width, int rows) {
  *info = BITMAPINFO();
  info->bmiHeader.biSize = sizeof(info->bmiHeader);
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = -rows;  // negative: the first row is the top
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 32;
  info->bmiHeader.biCompression = BI_RGB;
}

// False when GDI cannot make it (a huge screen in a 32-bit process that has
// no room for the pixels); every paint then goes by bands.
static int CanvasReady(HDC screen, int width, int height) {
  if (canvas.dc != NULL && canvas.width == width && canvas.height == height) {
    return 1;
  }
  ReleaseCanvas();
  BITMAPINFO info;
  DescribeTopDown(&info, width, height);
  void* bits = NULL;
  HBITMAP bitmap =
      CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  if (bitmap == NULL) return 0;
  HDC dc = CreateCompatibleDC(screen);
  if (dc == NULL) {
    DeleteObject(bitmap);
    return 0;
  }
  canvas.dc = dc;
  canvas.bitmap = bitmap;
  canvas.keptBitmap = SelectObject(dc, bitmap);
  canvas.pixels = (unsigned int*)bits;
  canvas.width = width;
  canvas.height = height;
  canvas.filled = 0;
  return 1;
}

static int SamePicture(const Picture* a, const Picture* b) {
  for (int band = 0; band < 2; ++band) {
    for (int stop = 0; stop < 3; ++stop) {
      for (int c = 0; c < 3; ++c) {
        if (a->palette.stops[band][stop][c] != b->palette.stops[band][stop][c])
          return 0;
      }
    }
  }
  return a->dpi == b->dpi && a->width == b->width && a->height == b->height;
}

// Puts the picture's bands that `area` reaches on the screen one at a time,
// each filled into one small buffer: no image of the whole screen is made,
// whose fresh pages would cost the first paint more than the cells do.
// False when there is no memory for the buffer.
static int PaintByBands(HDC screen, const RECT* area, const Picture* picture) {
  int rowsMax = BackdropBandRows(picture->dpi);
  unsigned int* rows = (unsigned int*)HeapAlloc(
      GetProcessHeap(), 0,
      (SIZE_T)picture->width * rowsMax * sizeof(unsigned int));
  if (rows == NULL) return 0;
  BITMAPINFO info;
  for (int j = 0; BackdropCellEdge(j, picture->dpi) < area->bottom; ++j) {
    if (BackdropCellEdge(j + 1, picture->dpi) <= area->top) continue;
    int count = FillBackdropBand(rows, picture->width, picture->height,
                                 picture->dpi, &picture->palette, j);
    if (count == 0) break;
    DescribeTopDown(&info, picture->width, count);
    SetDIBitsToDevice(screen, 0, BackdropCellEdge(j, picture->dpi),
                      picture->width, count, 0, 0, 0, count, rows, &info,
                      DIB_RGB_COLORS);
  }
  HeapFree(GetProcessHeap(), 0, rows);
  return 1;
}

// The gradient on the screen within `area`. A picture painted for the first
// time goes on band by band; painted again, it is kept in the canvas, and
// every paint after copies it from there.
static void PaintGradient(HDC screen, const RECT* area, int width, int height,
                          int dpi, const int* settings) {
  Picture picture;
  TakePalette(settings, &picture.palette);
  picture.dpi = dpi;
  picture.width = width;
  picture.height = height;
  int again = bandedValid && SamePicture(&banded, &picture);
  int kept = canvas.filled && SamePicture(&canvas.picture, &picture);
  if (!kept && !again && PaintByBands(screen, area, &picture)) {
    banded = picture;
    bandedValid = 1;
    Mark("backdrop cells painted");
    return;
  }
  if (!CanvasReady(screen, width, height)) {
    // No room for the whole picture (a huge screen in a 32-bit process):
    // every paint goes by bands.
    PaintByBands(screen, area, &picture);
    return;
  }
  Mark("backdrop canvas ready");
  if (!canvas.filled || !SamePicture(&canvas.picture, &picture)) {
    // GDI may still be drawing into a DIB section; its pixels are ours only
    // after GdiFlush.
    GdiFlush();
    FillBackdropCells(canvas.pixels, width, height, dpi, &picture.palette);
    canvas.picture = picture;
    canvas.filled = 1;
  }
  Mark("backdrop cells filled");
  BitBlt(screen, area->left, area->top, area->right - area->left,
         area->bottom - area->top, canvas.dc, area->left, area->top, SRCCOPY);
}

static void PaintBrandBars(HDC dc, HBRUSH brush, int x0, int y0, int dpi) {
  for (int row = 0; row < kBrandBarRows; ++row) {
    for (int j = 0; j < kBrandBarsPerRow; ++j) {
      BarEdges edges = ScaledBrandBar(x0, y0, row, j, dpi);
      RECT bar = {edges.left, edges.top, edges.right, edges.bottom};
      FillRect(dc, &bar, brush);
    }
  }
}

// Width of text in font on dc, which keeps the font selected.
static int TextWidth(HDC dc, HFONT font, const wchar_t* text) {
  SelectObject(dc, font);
  SIZE size = {0, 0};
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
  return size.cx;
}

static void PaintBannerLines(HDC dc, COLORREF contour, COLORREF text, int x0,
                             int y0, int dpi) {
  int rim = ScaledPixels(kOutlineRim, dpi);
  // Later lines lie over earlier ones, so the table's order matters.
  for (int i = 0; i < kBannerLineCount; ++i) {
    const BannerLine& line = kBannerLines[i];
    HFONT font = line.large ? bannerFontLarge : bannerFontSmall;
    const wchar_t* shown = BannerLineText(i);
    int x;
    int y;
    ScaledBannerLinePosition(x0, y0, i, dpi, &x, &y);
    // A word of another language ends where the English word would end
    // (BannerWordLeft): it is drawn from that end, so that GDI lays it out
    // as wide as its shaped letters are (Arabic letters join, narrower than
    // they measure one by one under Wine). The English word is drawn as it
    // always was, unmeasured.
    int fromEnd = line.word != kFixedLine && lstrcmpW(shown, line.text) != 0;
    if (fromEnd) {
      x = OffsetPosition(x, TextWidth(dc, font, line.text));
      SetTextAlign(dc, TA_RIGHT);
    }
    // A vendor's sign follows their name's end by the gap that the
    // registered sign leaves after "Quorvane" at this DPI.
    if (i == kBannerMarkLine && setupState.maker[0] != 0) {
      const wchar_t* own = kBannerLines[kBannerMakerLine].text;
      x = OffsetPosition(x, (long long)TextWidth(dc, bannerFontLarge,
                                                 setupState.maker) -
                                TextWidth(dc, bannerFontLarge, own));
    }
    DrawOutlinedText(dc, contour, text, font, x, y, shown, rim);
    if (fromEnd) SetTextAlign(dc, TA_LEFT);
  }
}

// The bars and lines over the gradient on dc.
static void PaintBanner(HDC dc, int dpi, const int* settings,
                        const PaintColours* colours) {
  int x0 = settings[kXLocation];
  int y0 = settings[kYLocation];
  HBRUSH barBrush = CreateSolidBrush(colours->bars);
  PaintBrandBars(dc, barBrush, x0, y0, dpi);
  DeleteObject(barBrush);
  Mark("backdrop bars painted");

  PaintBannerLines(dc, colours->contour, colours->text, x0, y0, dpi);
}

static LRESULT OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC screen = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  int dpi = WindowDpi(window);
  BannerFontsFor(dpi);
  HGDIOBJ keptFont = SelectObject(screen, bannerFontSmall);
  COLORREF keptColour = GetTextColor(screen);
  int keptMode = GetBkMode(screen);
  int settings[kPaintSettingCount];
  ReadSettingInts(kBackground, kPaintKeys, kPaintSettingCount, settings);
  Mark("backdrop settings read");
  PaintColours colours = CurrentPaintColours(
      ColourTriple(settings + kTextRed), ColourTriple(settings + kContourRed));
  if (colours.plain) {
    PaintPlainGround(screen, &paint.rcPaint, colours.ground);
  } else {
    PaintGradient(screen, &paint.rcPaint, client.right, client.bottom, dpi,
                  settings);
  }
  Mark("backdrop gradient painted");
  PaintBanner(screen, dpi, settings, &colours);
  SelectObject(screen, keptFont);
  SetTextColor(screen, keptColour);
  SetBkMode(screen, keptMode);
  Mark("backdrop lines painted");
  EndPaint(window, &paint);
  Mark("backdrop painted");
  return 0;
}

LRESULT CALLBACK BackdropWndProc(HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) {
  MarkMessage("backdrop", message);
  switch (message) {
    case WM_CREATE:
      return OnCreate(window);
    case WM_DPICHANGED:
      return OnDpiChanged(window);
    case WM_CLOSE:
      return OnClose();
    case WM_PAINT:
      return OnPaint(window);
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      return OnLookChanged(window, message, wParam, lParam);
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
