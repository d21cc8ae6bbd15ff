// How long setup.exe takes to repaint its backdrop and its first page, and
// whether it still paints right after many repaints.
//
//   repaint.exe FOLDER [-paints N] [-leak N] [-leakpage N]
//
// FOLDER is a scratch copy of a product folder: the leak check rewrites
// colours in its setup.ini. setup.exe is taken from beside this program, as
// the automation driver does. One CSV line per result on stdout:
//   paint,TARGET,INDEX,MS     one timed repaint (backdrop, page with its
//                             controls) or a bare message round trip
//                             (roundtrip), which every repaint ends with
//   reads,INDEX,MS            the backdrop's 26 integer settings read once,
//                             a read per key
//   together,INDEX,MS         the same 26 read as a paint reads them now
//                             (ReadSettingInts: the section once, where it
//                             says each value plainly)
//   section,INDEX,MS          [background] read whole, once
//   check,NAME,VALUE          facts of the leak check
//
// A repaint is timed from another process, from InvalidateRect (no erase)
// to the end of the WM_PAINT it causes; see Repaint for how.
//
// Wine 8 answers GetGuiResources with 0, so a leak of GDI objects is looked
// for by its effect: Wine refuses new GDI objects past about 65,480 in one
// process, after which fills stop happening. After the repaints the colours
// in setup.ini are changed and the screen must show the new ones; a paint
// that had run out of brushes would leave the old ones standing.
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "config/settings.h"
#include "setup_driver.h"
#include "ui/paint_math.h"

namespace {

const char* folder;
int paints = 200;
int leakBackdrop = 1000;
// A page paint creates one brush per 15-pixel strip (41 on a 614-pixel
// page); 1000 leaking paints would stay under Wine's cap, 2000 would not.
int leakPage = 2000;
SetupRun run;
HWND backdrop;
HWND page;
LARGE_INTEGER frequency;

double NowMs() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return (double)now.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

// One repaint as the driver's RepaintSettled makes it: the invalidation
// wakes the setup's idle thread, which repaints on its own, and the wait
// ends once the paint has returned (RedrawWindow with RDW_UPDATENOW from
// here would race that paint: seen under Wine 8, 30 to 36 paints for 20
// requests).
double Repaint(HWND window) {
  double start = NowMs();
  RepaintSettled(window);
  return NowMs() - start;
}

// What the closing message alone costs, to be read against the repaints.
double RoundTrip(HWND window) {
  double start = NowMs();
  DWORD_PTR ignored;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
  return NowMs() - start;
}

// The palettes are unlike the demo's and each other's, so the wrong one
// cannot pass for the right one.
const BackdropPalette kPaletteA = {{
    {{11, 201, 61}, {121, 31, 221}, {251, 101, 6}},
    {{91, 92, 12}, {32, 162, 242}, {202, 22, 132}},
}};
const BackdropPalette kPaletteB = {{
    {{240, 20, 20}, {20, 240, 20}, {20, 20, 240}},
    {{250, 250, 0}, {0, 250, 250}, {250, 0, 250}},
}};
const int kBandA[2][3] = {{200, 10, 30}, {20, 230, 130}};
const int kBandB[2][3] = {{0, 120, 250}, {250, 120, 0}};

void IniPath(char* path) { wsprintfA(path, "%s\\setup.ini", folder); }

void WriteInt(const char* section, const char* key, int value) {
  char path[MAX_PATH * 2];
  char text[16];
  IniPath(path);
  wsprintfA(text, "%d", value);
  WritePrivateProfileStringA(section, key, text, path);
}

void WriteColours(const BackdropPalette& palette, const int band[2][3]) {
  static const char* const kChannels[3] = {"red", "green", "blue"};
  static const char kBands[2] = {'t', 'b'};
  for (int b = 0; b < 2; ++b) {
    for (int stop = 0; stop < 3; ++stop) {
      for (int c = 0; c < 3; ++c) {
        char key[16];
        wsprintfA(key, "bg%s%c%d", kChannels[c], kBands[b], stop + 1);
        WriteInt("background", key, palette.stops[b][stop][c]);
      }
    }
  }
  for (int end = 0; end < 2; ++end) {
    for (int c = 0; c < 3; ++c) {
      char key[16];
      wsprintfA(key, "bg%s%d", kChannels[c], end + 1);
      WriteInt("dialog", key, band[end][c]);
    }
  }
  // The page's header text stays off the band's checked row anyway; moving
  // it away keeps every strip's pixels plain.
  WriteInt("dialog", "xdlocation", -3000);
  // Flushes Wine's profile cache of this process to the file.
  char path[MAX_PATH * 2];
  IniPath(path);
  WritePrivateProfileStringA(NULL, NULL, NULL, path);
}

bool Inside(const RECT& rect, int x, int y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Counts the backdrop cells whose centre pixel differs from the palette's
// colour, outside the banner and the page; retried for up to 3 s, since a
// screen read may come before the last paint reached the screen.
int WrongCells(const BackdropPalette& palette, int* checked) {
  RECT client;
  GetClientRect(backdrop, &client);
  POINT origin = ClientToScreenPoint(backdrop, 0, 0);
  int width = client.right;
  int height = client.bottom;
  char path[MAX_PATH * 2];
  IniPath(path);
  int bannerX = (int)GetPrivateProfileIntA("background", "xlocation", 0, path);
  int bannerY = (int)GetPrivateProfileIntA("background", "ylocation", 0, path);
  // A banner word of another language ends where the English one ends and
  // grows to the left of the anchor, as far as the screen's edge.
  RECT banner = {bannerX - 5 < 0 ? bannerX - 5 : 0, bannerY - 5,
                 bannerX + 1000, bannerY + 200};
  RECT pageRect;
  GetWindowRect(page, &pageRect);
  OffsetRect(&pageRect, -origin.x, -origin.y);
  COLORREF* pixels = (COLORREF*)HeapAlloc(GetProcessHeap(), 0,
                                          (SIZE_T)width * height * 4);
  int wrong = -1;
  PollUntil(3000, [&] {
    if (pixels == NULL) return true;
    wrong = 0;
    *checked = 0;
    if (!ScreenPixels(origin.x, origin.y, width, height, pixels)) return true;
    for (int y = 0; y < height; y += kBackdropCell) {
      for (int x = 0; x < width; x += kBackdropCell) {
        int cx = x + kBackdropCell / 2;
        int cy = y + kBackdropCell / 2;
        if (cx >= width || cy >= height || Inside(banner, cx, cy) ||
            Inside(pageRect, cx, cy)) {
          continue;
        }
        ++*checked;
        if (pixels[(size_t)cy * width + cx] !=
            BackdropCellColour(&palette, width, height, x, y)) {
          ++wrong;
        }
      }
    }
    return wrong == 0;
  }, 50);
  if (pixels != NULL) HeapFree(GetProcessHeap(), 0, pixels);
  return wrong;
}

// Counts the header band strips whose pixel on the band's last row but one
// differs from the colour for band.
int WrongStrips(const int band[2][3], int* checked) {
  RECT client;
  GetClientRect(page, &client);
  int width = client.right;
  POINT origin = ClientToScreenPoint(page, 0, kHeaderBandHeight - 2);
  COLORREF* row = (COLORREF*)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)width * 4);
  int wrong = -1;
  PollUntil(3000, [&] {
    if (row == NULL) return true;
    wrong = 0;
    *checked = 0;
    if (!ScreenPixels(origin.x, origin.y, width, 1, row)) return true;
    for (int x = 0; x + kHeaderStripWidth / 2 < width;
         x += kHeaderStripWidth) {
      ++*checked;
      if (row[x + kHeaderStripWidth / 2] !=
          HeaderStripColour(band[0], band[1], x, width)) {
        ++wrong;
      }
    }
    return wrong == 0;
  }, 50);
  if (row != NULL) HeapFree(GetProcessHeap(), 0, row);
  return wrong;
}

void Check(const char* name, long long value) {
  printf("check,%s,%lld\n", name, value);
  fflush(stdout);
}

void CheckPixels(const char* when, const BackdropPalette& palette,
                 const int band[2][3]) {
  char name[64];
  int checked = 0;
  int wrong = WrongCells(palette, &checked);
  wsprintfA(name, "%s_backdrop_cells_checked", when);
  Check(name, checked);
  wsprintfA(name, "%s_backdrop_cells_wrong", when);
  Check(name, wrong);
  wrong = WrongStrips(band, &checked);
  wsprintfA(name, "%s_page_strips_checked", when);
  Check(name, checked);
  wsprintfA(name, "%s_page_strips_wrong", when);
  Check(name, wrong);
}

void CheckCounters(const char* when) {
  char name[64];
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(run.process.hProcess,
                       (PROCESS_MEMORY_COUNTERS*)&counters, sizeof(counters));
  wsprintfA(name, "%s_working_set_bytes", when);
  Check(name, (long long)counters.WorkingSetSize);
  wsprintfA(name, "%s_private_bytes", when);
  Check(name, (long long)counters.PrivateUsage);
  wsprintfA(name, "%s_gdi_objects", when);
  Check(name, GetGuiResources(run.process.hProcess, GR_GDIOBJECTS));
  wsprintfA(name, "%s_user_objects", when);
  Check(name, GetGuiResources(run.process.hProcess, GR_USEROBJECTS));
}

void TimeRepaints() {
  for (int i = 0; i < 5; ++i) {
    Repaint(backdrop);
    Repaint(page);
  }
  // Interleaved, so that a burst of load elsewhere hits them alike.
  for (int i = 0; i < paints; ++i) {
    printf("paint,backdrop,%d,%.3f\n", i, Repaint(backdrop));
    printf("paint,page,%d,%.3f\n", i, Repaint(page));
    printf("paint,roundtrip,%d,%.3f\n", i, RoundTrip(backdrop));
  }
  fflush(stdout);
}

// The backdrop's 26 integer settings, read a key at a time and as its paint
// reads them (ReadSettingInts), in this process (the same Wine code as in
// setup.exe); and, for comparison, the whole section in one call.
void TimeReads() {
  static const char* const kChannels[3] = {"red", "green", "blue"};
  static const char kBands[2] = {'t', 'b'};
  static const char* const kOthers[8] = {
      "xlocation", "ylocation", "textred", "textgreen", "textblue",
      "textctred", "textctgreen", "textctblue"};
  char keys[26][16];
  int n = 0;
  for (int b = 0; b < 2; ++b) {
    for (int stop = 0; stop < 3; ++stop) {
      for (int c = 0; c < 3; ++c) {
        wsprintfA(keys[n++], "bg%s%c%d", kChannels[c], kBands[b], stop + 1);
      }
    }
  }
  for (int i = 0; i < 8; ++i) lstrcpyA(keys[n++], kOthers[i]);
  SetCurrentDirectoryA(folder);
  volatile int sink = 0;
  for (int i = 0; i < paints; ++i) {
    double start = NowMs();
    for (int k = 0; k < 26; ++k) sink += ReadSettingInt("background", keys[k]);
    printf("reads,%d,%.4f\n", i, NowMs() - start);
  }
  const char* names[26];
  for (int k = 0; k < 26; ++k) names[k] = keys[k];
  int values[26];
  for (int i = 0; i < paints; ++i) {
    double start = NowMs();
    ReadSettingInts("background", names, 26, values);
    sink += values[0];
    printf("together,%d,%.4f\n", i, NowMs() - start);
  }
  static char section[32768];
  char path[MAX_PATH * 2];
  IniPath(path);
  for (int i = 0; i < paints; ++i) {
    double start = NowMs();
    sink += (int)GetPrivateProfileSectionA("background", section,
                                           sizeof(section), path);
    printf("section,%d,%.4f\n", i, NowMs() - start);
  }
  fflush(stdout);
}

void LeakCheck() {
  WriteColours(kPaletteA, kBandA);
  Repaint(backdrop);
  Repaint(page);
  CheckPixels("before", kPaletteA, kBandA);
  CheckCounters("before");
  double start = NowMs();
  for (int i = 0; i < leakBackdrop; ++i) Repaint(backdrop);
  Check("backdrop_repaints", leakBackdrop);
  Check("backdrop_repaints_total_ms", (long long)(NowMs() - start));
  start = NowMs();
  for (int i = 0; i < leakPage; ++i) Repaint(page);
  Check("page_repaints", leakPage);
  Check("page_repaints_total_ms", (long long)(NowMs() - start));
  CheckCounters("after");
  WriteColours(kPaletteB, kBandB);
  Repaint(backdrop);
  Repaint(page);
  CheckPixels("after", kPaletteB, kBandB);
  Check("setup_still_running",
        WaitForSingleObject(run.process.hProcess, 0) == WAIT_TIMEOUT);
}

DWORD WINAPI Work(LPVOID) {
  if (!StartSetup(&run, folder)) {
    fprintf(stderr, "repaint: setup.exe did not start\n");
    return 1;
  }
  page = WaitForPage(&run, IDD_PAGE_INFO);
  backdrop = WaitForBackdrop(&run);
  if (page == NULL || backdrop == NULL) {
    fprintf(stderr, "repaint: no backdrop or first page\n");
    return 1;
  }
  RECT client;
  GetClientRect(backdrop, &client);
  Check("backdrop_width", client.right);
  Check("backdrop_height", client.bottom);
  Check("backdrop_cells",
        (long long)((client.right + kBackdropCell - 1) / kBackdropCell) *
            ((client.bottom + kBackdropCell - 1) / kBackdropCell));
  GetClientRect(page, &client);
  Check("page_width", client.right);
  TimeRepaints();
  TimeReads();
  if (leakBackdrop > 0 || leakPage > 0) LeakCheck();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr,
            "usage: repaint FOLDER [-paints N] [-leak N] [-leakpage N]\n");
    return 2;
  }
  folder = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "-paints") == 0) paints = atoi(argv[i + 1]);
    if (strcmp(argv[i], "-leak") == 0) leakBackdrop = atoi(argv[i + 1]);
    if (strcmp(argv[i], "-leakpage") == 0) leakPage = atoi(argv[i + 1]);
  }
  QueryPerformanceFrequency(&frequency);
  // A setup that stops answering would block RedrawWindow for ever; the
  // work runs on its own thread so that it can be given up.
  HANDLE worker = CreateThread(NULL, 0, Work, NULL, 0, NULL);
  DWORD result = 1;
  if (WaitForSingleObject(worker, 20 * 60 * 1000) == WAIT_OBJECT_0) {
    GetExitCodeThread(worker, &result);
  } else {
    fprintf(stderr, "repaint: gave up after 20 minutes\n");
  }
  EndProcess(&run);
  return (int)result;
}
