// Walks a product folder's setup twice on the current screen for
// scripts/preview: once to success, taking a picture of every page, and once
// with an application manager that cannot be started, taking a picture of
// the final page after failure.
//   preview_walk.exe PRODUCT_FOLDER SHOT_FOLDER ACTIVESYNC_FOLDER
// Pictures are SHOT_FOLDER\WxH-COLUMN.bmp. For each one a line goes to
// SHOT_FOLDER\manifest.txt, written while the page is still up:
//   screen=WxH column=COLUMN picture=WxH-COLUMN marker=N boxes=N
//   page=L,T,R,B band=X,Y banner=L,T,R,B covers=0|1 leaves=0|1 digest=HEX
// marker is the marker control the page on screen holds, found as the
// setup's page procedure finds it; page its outer rectangle; band the screen
// point of its client area's top-left corner; boxes the "Installation
// Failed" boxes answered before the final page; digest the FNV-1a hash of
// the picture's red, green and blue bytes inside page, row by row, so that
// a picture can be told from any other.
#include <stdio.h>
#include <stdlib.h>

#include "config/settings.h"
#include "ui/paint_math.h"
#include "walk.h"

static const char* shotFolder;
static int screenWidth;
static int screenHeight;
static PixelArea banner;
static int failureBoxes;
static bool pictureFailed;

static const int kMarkers[5] = {kInformationPage, kAgreementPage,
                                kFinalPage, kSelectionPage,
                                kConfirmationPage};

// The marker control the page holds; 0 when it holds none.
static int MarkerOf(HWND page) {
  for (int marker : kMarkers) {
    if (GetDlgItem(page, marker) != NULL) return marker;
  }
  return 0;
}

// Whether page is the process's topmost visible window.
static bool OnTop(SetupRun* run, HWND page) {
  HWND windows[16];
  return ProcessWindows(run, windows, 16) > 0 && windows[0] == page;
}

static unsigned Digest(const COLORREF* colours, const RECT& area) {
  unsigned hash = 2166136261u;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      COLORREF c = colours[(size_t)y * screenWidth + x];
      const BYTE bytes[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
      for (BYTE b : bytes) hash = (hash ^ b) * 16777619u;
    }
  }
  return hash;
}

// Takes the picture of the page for column and writes its manifest line;
// the page must be on top before and after the screen is read.
static void TakePicture(SetupRun* run, HWND page, const char* column) {
  Settle(page);
  size_t count = (size_t)screenWidth * screenHeight;
  COLORREF* colours = (COLORREF*)malloc(count * sizeof(COLORREF));
  int marker = MarkerOf(page);
  RECT frame = {0, 0, 0, 0};
  GetWindowRect(page, &frame);
  POINT band = ClientToScreenPoint(page, 0, 0);
  char name[64];
  char path[MAX_PATH];
  wsprintfA(name, "%dx%d-%s", screenWidth, screenHeight, column);
  wsprintfA(path, "%s\\%s.bmp", shotFolder, name);
  bool ok = colours != NULL && OnTop(run, page) &&
            ScreenPixels(0, 0, screenWidth, screenHeight, colours) &&
            OnTop(run, page) && MarkerOf(page) == marker &&
            WriteBmp(path, colours, screenWidth, screenHeight);
  if (!ok) {
    printf("preview walk: no picture of the %s page\n", column);
    pictureFailed = true;
    free(colours);
    return;
  }
  RECT seen = frame;
  RECT screen = {0, 0, screenWidth, screenHeight};
  IntersectRect(&seen, &frame, &screen);
  PixelArea area = {frame.left, frame.top, frame.right, frame.bottom};
  char line[512];
  wsprintfA(line,
            "screen=%dx%d column=%s picture=%s marker=%d boxes=%d "
            "page=%ld,%ld,%ld,%ld band=%ld,%ld banner=%d,%d,%d,%d covers=%d "
            "leaves=%d digest=%08x\n",
            screenWidth, screenHeight, column, name, marker, failureBoxes,
            seen.left, seen.top, seen.right, seen.bottom, band.x, band.y,
            (int)banner.left, (int)banner.top, (int)banner.right,
            (int)banner.bottom, AreasOverlap(&area, &banner),
            AreaLeavesScreen(&banner, screenWidth, screenHeight),
            Digest(colours, seen));
  free(colours);
  wsprintfA(path, "%s\\manifest.txt", shotFolder);
  FILE* manifest = fopen(path, "ab");
  if (manifest == NULL || fputs(line, manifest) < 0) pictureFailed = true;
  if (manifest != NULL) fclose(manifest);
}

static HWND PicturePage(SetupRun* run, HWND page, int marker, void*) {
  switch (marker) {
    case kInformationPage:
      TakePicture(run, page, "information");
      break;
    case kAgreementPage:
      TakePicture(run, page, "agreement");
      break;
    case kSelectionPage:
      TakePicture(run, page, "selection");
      break;
    default:
      TakePicture(run, page, "confirmation");
      break;
  }
  return page;
}

// The product line in the backdrop's large banner font, as the setup forms
// it ("title version") from the folder's setup.ini; 0 when it cannot be
// measured.
static long long ProductLineWidth(const char* folder) {
  char kept[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, kept);
  SetCurrentDirectoryA(folder);
  char* title = ReadSettingText("general", "title");
  char* version = ReadSettingText("general", "version");
  banner.left = ReadSettingInt("background", "xlocation");
  banner.top = ReadSettingInt("background", "ylocation");
  SetCurrentDirectoryA(kept);
  static char line[2 * kSettingTextSize];
  wsprintfA(line, "%.999s %.999s", title, version);
  ReleaseSettingText(title);
  ReleaseSettingText(version);
  HDC dc = CreateCompatibleDC(NULL);
  LOGFONTA font = {};
  font.lfHeight = 54;
  font.lfWeight = FW_BOLD;
  font.lfItalic = 1;
  lstrcpyA(font.lfFaceName, "Times New Roman");
  HFONT large = CreateFontIndirectA(&font);
  HGDIOBJ keptFont = SelectObject(dc, large);
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, line, lstrlenA(line), &size);
  SelectObject(dc, keptFont);
  DeleteObject(large);
  DeleteDC(dc);
  return size.cx;
}

// One run of the setup through Install; the final page's picture goes to
// column. False when the walk did not get there.
static bool WalkOnce(const char* folder, PageVisit visit, const char* column) {
  SetupRun run;
  if (!StartSetup(&run, folder)) {
    printf("preview walk: setup.exe did not start\n");
    return false;
  }
  bool ok = false;
  HWND page;
  failureBoxes = 0;
  if (WaitForBackdrop(&run) == NULL) {
    printf("preview walk: the backdrop did not appear\n");
  } else if (WalkToInstall(&run, visit, NULL) &&
             (page = AwaitFinalPage(&run, &failureBoxes)) != NULL) {
    TakePicture(&run, page, column);
    ClickControl(page, IDCANCEL);
    ok = WaitForExit(&run);
  }
  EndSetup(&run);
  return ok;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    printf("usage: preview_walk PRODUCT_FOLDER SHOT_FOLDER ACTIVESYNC_FOLDER\n");
    return 2;
  }
  const char* folder = argv[1];
  shotFolder = argv[2];
  const char* activeSync = argv[3];
  screenWidth = GetSystemMetrics(SM_CXSCREEN);
  screenHeight = GetSystemMetrics(SM_CYSCREEN);
  long long width = ProductLineWidth(folder);
  banner = BannerArea(banner.left, banner.top, width);

  InstallStandIn(activeSync);
  bool ok = WalkOnce(folder, PicturePage, "final-success");
  // Something that exists at the application manager's path but cannot be
  // started: the first component fails with the re-install message. (An
  // application manager that starts and ends with an error code still
  // counts as handed over.)
  char broken[MAX_PATH];
  wsprintfA(broken, "%s\\Broken", activeSync);
  CreateDirectoryA(broken, NULL);
  char fake[MAX_PATH];
  wsprintfA(fake, "%s\\CeAppMgr.exe", broken);
  CreateDirectoryA(fake, NULL);
  SetInstalledDir(broken);
  ok = WalkOnce(folder, NULL, "final-failure") && ok;
  RemoveActiveSyncKey();
  printf("preview walk: %dx%d %s\n", screenWidth, screenHeight,
         ok && !pictureFailed ? "done" : "incomplete");
  return ok && !pictureFailed ? 0 : 1;
}
