// Walks a product folder's setup twice on the current screen for
// scripts/preview: once to success, taking a picture of every page, and once
// with an application manager that cannot be started, taking a picture of
// the final page after failure. When setup.ini has [general]
// copyfallback=1, a third time with no application manager at all: the
// offer to copy the files for the device, the folder dialog, the progress
// window and the final page after the copy (to a folder under
// SHOT_FOLDER). When it has [general] devicecenter=1, once more with the
// tests' own RapiMgr and WcesComm installed and running, their value
// missing, and Windows 10 as the prefix's version: the question, answered
// Yes, and the services' progress window; the services' log goes to
// SHOT_FOLDER\services-SCREEN.log, and the services and the version are
// taken down again after the walk, whatever came of it.
//   preview_walk.exe PRODUCT_FOLDER SHOT_FOLDER ACTIVESYNC_FOLDER
// Pictures are SHOT_FOLDER\SCREEN-COLUMN.bmp, SCREEN being WxH, or WxH@PERCENT
// on a scaled screen (Wine's LogPixels other than 96). For each one a line
// goes to SHOT_FOLDER\manifest.txt, written while the page is still up:
//   screen=SCREEN column=COLUMN picture=SCREEN-COLUMN marker=N boxes=N
//   page=L,T,R,B band=X,Y banner=L,T,R,B;... covers=0|1 leaves=0|1
//   digest=HEX
// marker is the marker control the page on screen holds, found as the
// setup's page procedure finds it; page its outer rectangle; banner the
// areas of the brand bars and of each banner line; covers whether the page
// shares a pixel with any of them; leaves whether any of them runs off the
// screen; band the screen
// point of its client area's top-left corner; boxes the "Installation
// Failed" boxes answered before the final page; digest the CRC-32 (as zlib
// computes it) of the picture's red, green and blue bytes, row by row from
// the top, which ties the picture file to the moment the marker was read.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "config/settings.h"
#include "device_center.h"
#include "ui/dpi_scale.h"
#include "ui/paint_math.h"
#include "ui/scaled_layout.h"
#include "walk.h"

static const char* shotFolder;
static int screenWidth;
static int screenHeight;
static int screenDpi = kBaseDpi;
static char screenName[32];  // WxH or WxH@PERCENT
static PixelArea banner[kBannerParts];
static int failureBoxes;
static bool pictureFailed;

// Whether page is the process's topmost visible window.
static bool OnTop(SetupRun* run, HWND page) {
  HWND windows[16];
  return ProcessWindows(run, windows, 16) > 0 && windows[0] == page;
}

static unsigned Crc32(const COLORREF* colours, size_t count) {
  static unsigned table[256];
  if (table[1] == 0) {
    for (unsigned n = 0; n < 256; ++n) {
      unsigned c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
  }
  unsigned crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < count; ++i) {
    const BYTE bytes[3] = {GetRValue(colours[i]), GetGValue(colours[i]),
                           GetBValue(colours[i])};
    for (BYTE b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}

// Takes the picture of the page for column and writes its manifest line;
// the page must be on top before and after the screen is read.
static void TakePicture(SetupRun* run, HWND page, const char* column) {
  Settle(page);
  size_t count = (size_t)screenWidth * screenHeight;
  COLORREF* colours = (COLORREF*)malloc(count * sizeof(COLORREF));
  int marker = PageOf(page);
  RECT frame = {0, 0, 0, 0};
  GetWindowRect(page, &frame);
  POINT band = ClientToScreenPoint(page, 0, 0);
  char name[64];
  char path[MAX_PATH];
  wsprintfA(name, "%s-%s", screenName, column);
  wsprintfA(path, "%s\\%s.bmp", shotFolder, name);
  bool ok = colours != NULL && OnTop(run, page) &&
            ReadWholeScreen(colours, screenWidth, screenHeight, name) !=
                kScreenUnreadable &&
            OnTop(run, page) && PageOf(page) == marker &&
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
  int covers = 0;
  int leaves = 0;
  char parts[kBannerParts * 48] = "";
  for (int i = 0; i < kBannerParts; ++i) {
    covers |= AreasOverlap(&area, &banner[i]);
    leaves |= AreaLeavesScreen(&banner[i], screenWidth, screenHeight);
    char part[48];
    wsprintfA(part, "%s%d,%d,%d,%d", i ? ";" : "", (int)banner[i].left,
              (int)banner[i].top, (int)banner[i].right, (int)banner[i].bottom);
    lstrcatA(parts, part);
  }
  char line[1024];
  wsprintfA(line,
            "screen=%s column=%s picture=%s marker=%d boxes=%d "
            "page=%ld,%ld,%ld,%ld band=%ld,%ld banner=%s covers=%d "
            "leaves=%d digest=%08x\n",
            screenName, column, name, marker, failureBoxes,
            seen.left, seen.top, seen.right, seen.bottom, band.x, band.y,
            parts, covers, leaves, Crc32(colours, count));
  free(colours);
  wsprintfA(path, "%s\\manifest.txt", shotFolder);
  FILE* manifest = fopen(path, "ab");
  if (manifest == NULL || fputs(line, manifest) < 0) pictureFailed = true;
  if (manifest != NULL) fclose(manifest);
}

static HWND PicturePage(SetupRun* run, HWND page, int marker, void*) {
  switch (marker) {
    case IDD_PAGE_INFO:
      TakePicture(run, page, "information");
      break;
    case IDD_PAGE_AGREEMENT:
      TakePicture(run, page, "agreement");
      break;
    case IDD_PAGE_SELECTION:
      TakePicture(run, page, "selection");
      break;
    default:
      TakePicture(run, page, "confirmation");
      break;
  }
  return page;
}

// The banner's parts as the backdrop paints them from the folder's
// setup.ini: its anchor, and each line measured in the backdrop's font
// (the product line is "title version", as the setup forms it).
static void MeasureBanner(const char* folder) {
  char kept[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, kept);
  SetCurrentDirectoryA(folder);
  wchar_t* title = ReadSettingText("general", "title");
  wchar_t* version = ReadSettingText("general", "version");
  long long x0 = ReadSettingInt("background", "xlocation");
  long long y0 = ReadSettingInt("background", "ylocation");
  SetCurrentDirectoryA(kept);
  static wchar_t productLine[2 * kSettingTextSize];
  wsprintfW(productLine, L"%.999s %.999s", title, version);
  ReleaseSettingText(title);
  ReleaseSettingText(version);
  HDC dc = CreateCompatibleDC(NULL);
  long long widths[kBannerLineCount];
  for (int i = 0; i < kBannerLineCount; ++i) {
    const BannerLine& line = kBannerLines[i];
    const wchar_t* text = line.text != NULL ? line.text : productLine;
    LOGFONTW font = {};
    font.lfHeight = ScaledPixels(
        line.large ? kBannerFontLarge : kBannerFontSmall, screenDpi);
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    lstrcpyW(font.lfFaceName, kBannerFontFace);
    HFONT handle = CreateFontIndirectW(&font);
    HGDIOBJ keptFont = SelectObject(dc, handle);
    SIZE size = {0, 0};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    widths[i] = size.cx;
    SelectObject(dc, keptFont);
    DeleteObject(handle);
  }
  DeleteDC(dc);
  ScaledBannerParts(x0, y0, widths, screenDpi, banner);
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
  EndProcess(&run);
  return ok;
}

// The copy's thread is held at its start while the progress window's
// picture is taken: a copy of a few small files ends long before any look
// from outside. The walk attaches to the setup as a debugger, which learns
// of each new thread before it runs (CREATE_THREAD_DEBUG_EVENT), suspends
// the copy's thread there and lets it go after the picture.
static bool ContinueEvent(const DEBUG_EVENT* event) {
  DWORD status = DBG_CONTINUE;
  if (event->dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
      event->u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
    status = DBG_EXCEPTION_NOT_HANDLED;
  }
  return ContinueDebugEvent(event->dwProcessId, event->dwThreadId, status) != 0;
}

// Attaches and lets the attach's own events by: the process, its threads
// and DLLs, and the thread the system starts in it to break in, up to that
// thread's end.
static bool AttachAsDebugger(DWORD process) {
  if (!DebugActiveProcess(process)) return false;
  DebugSetProcessKillOnExit(FALSE);
  DWORD breakIn = 0;
  DEBUG_EVENT event;
  while (WaitForDebugEvent(&event, 15000)) {
    if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT &&
        event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT) {
      breakIn = event.dwThreadId;
    }
    bool last = breakIn != 0 && event.dwDebugEventCode == EXIT_THREAD_DEBUG_EVENT &&
                event.dwThreadId == breakIn;
    if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT &&
        event.u.CreateProcessInfo.hFile != NULL) {
      CloseHandle(event.u.CreateProcessInfo.hFile);
    }
    if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT &&
        event.u.LoadDll.hFile != NULL) {
      CloseHandle(event.u.LoadDll.hFile);
    }
    if (!ContinueEvent(&event)) return false;
    if (last) return true;
  }
  return false;
}

// Waits for the next thread the setup starts, suspends it and returns it;
// null on time-out.
static HANDLE HoldNextThread() {
  DEBUG_EVENT event;
  while (WaitForDebugEvent(&event, 15000)) {
    HANDLE held = NULL;
    if (event.dwDebugEventCode == CREATE_THREAD_DEBUG_EVENT &&
        SuspendThread(event.u.CreateThread.hThread) != (DWORD)-1) {
      held = event.u.CreateThread.hThread;
    }
    if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT &&
        event.u.LoadDll.hFile != NULL) {
      CloseHandle(event.u.LoadDll.hFile);
    }
    ContinueEvent(&event);
    if (held != NULL) return held;
  }
  return NULL;
}

// text in UTF-8 on one line, its line breaks as " / ".
static std::string OneLine(const wchar_t* text) {
  std::string line;
  for (char c : Narrow(text)) {
    if (c == '\r') continue;
    if (c == '\n') {
      line += " / ";
    } else {
      line += c;
    }
  }
  return line;
}

// The third run: the copy instead of the application manager. Stopped,
// the fourth: the same walk, Cancel pressed in the progress window while
// the copy's thread is held at its start, and the final page after the
// stopped copy, which lists no file.
static bool WalkToCopy(const char* folder, bool stop) {
  SetupRun run;
  if (!StartSetup(&run, folder)) {
    printf("preview walk: setup.exe did not start\n");
    return false;
  }
  bool ok = false;
  failureBoxes = 0;
  char target[MAX_PATH];
  wsprintfA(target, "%s\\%s-%s", shotFolder, stop ? "stopped" : "copied",
            screenName);
  HWND window = NULL;
  HANDLE held = NULL;
  bool attached = false;
  if (WaitForBackdrop(&run) == NULL) {
    printf("preview walk: the backdrop did not appear\n");
  } else if (WalkToInstall(&run, NULL, NULL) &&
             (window = WaitForMessageBox(&run, NULL, 120000)) != NULL) {
    if (!stop) TakePicture(&run, window, "copy-offer");
    AnswerMessageBox(window, IDYES);
    window = AwaitPage(&run, IDD_COPY_FOLDER, "the copy's folder dialog");
  }
  if (window != NULL && PageOf(window) == IDD_COPY_FOLDER) {
    SendMessageA(ControlOf(window, IDC_COPY_FOLDER), WM_SETTEXT, 0,
                 (LPARAM)target);
    if (!stop) TakePicture(&run, window, "copy-folder");
    attached = AttachAsDebugger(run.process.dwProcessId);
    if (!attached) printf("preview walk: cannot hold the copy\n");
    // Posted, not waited for: the setup stops at the copy thread's start
    // until the walk lets it go on.
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 (LPARAM)ControlOf(window, IDOK));
    if (attached) held = HoldNextThread();
    HWND progress = AwaitPage(&run, IDD_COPY_PROGRESS,
                              "the copy's progress window");
    if (progress != NULL && held != NULL) {
      if (stop) {
        SendMessageA(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     (LPARAM)ControlOf(progress, IDCANCEL));
      } else {
        TakePicture(&run, progress, "copy-progress");
      }
    }
    if (held != NULL) ResumeThread(held);
    if (attached) DebugActiveProcessStop(run.process.dwProcessId);
    wchar_t box[512];
    HWND page = AwaitFinalPage(&run, &failureBoxes, 120000, box, 512);
    if (failureBoxes > 0) {
      printf("preview walk: a box came before the final page after the copy: "
             "%s\n", OneLine(box).c_str());
    }
    if (page != NULL) {
      TakePicture(&run, page, stop ? "final-stopped" : "final-copied");
      ClickControl(page, IDCANCEL);
      ok = WaitForExit(&run);
    }
  }
  EndProcess(&run);
  return ok;
}

// The run with Windows Mobile Device Center's services to mend: the
// question's picture, Yes, and the progress window's while RapiMgr's stop
// is held (hold, the event its stop waits for), once the window names it;
// then the final page, which is not pictured again.
static bool WalkToServices(const char* folder, HANDLE hold) {
  SetupRun run;
  if (!StartSetup(&run, folder)) {
    printf("preview walk: setup.exe did not start\n");
    return false;
  }
  bool ok = false;
  HWND box = NULL;
  failureBoxes = 0;
  if (WaitForBackdrop(&run) == NULL) {
    printf("preview walk: the backdrop did not appear\n");
  } else if (WalkToInstall(&run, NULL, NULL) &&
             (box = WaitForMessageBox(&run, NULL, 120000)) != NULL) {
    TakePicture(&run, box, "services-ask");
    AnswerMessageBox(box, IDYES);
    HWND progress = AwaitPage(&run, IDD_SERVICE_PROGRESS,
                              "the services' progress window");
    wchar_t name[64] = L"";
    if (progress != NULL &&
        PollUntil(15000, [&] {
          ControlTextW(progress, IDC_COPY_FILE, name, 64);
          return name[0] != 0;
        })) {
      TakePicture(&run, progress, "services-progress");
    } else {
      printf("preview walk: the progress window names no service\n");
    }
  } else {
    printf("preview walk: no question about the services\n");
  }
  SetEvent(hold);
  if (box != NULL) {
    wchar_t said[512];
    HWND page = AwaitFinalPage(&run, &failureBoxes, 120000, said, 512);
    if (failureBoxes > 0) {
      printf("preview walk: a box came before the final page after the "
             "services' mend: %s\n", OneLine(said).c_str());
    }
    if (page != NULL) {
      ClickControl(page, IDCANCEL);
      ok = WaitForExit(&run) && failureBoxes == 0;
    }
  }
  EndProcess(&run);
  return ok;
}

// The services installed, running, as the tests' logging service, and the
// version set, for the run of WalkToServices; everything taken down after.
static bool PictureServices(const char* folder) {
  char log[MAX_PATH];
  wsprintfA(log, "%s\\services-%s.log", shotFolder, screenName);
  DeleteFileA(log);
  DeviceCenterStage stage = {};
  const char* own = NULL;
  bool ok = BeginDeviceCenter(&stage, log, &own);
  if (!ok) {
    printf("preview walk: %s%s; no pictures of the services' mend\n",
           own != NULL ? "this Windows has its own " : "no service manager",
           own != NULL ? own : "");
  }
  // The stop of RapiMgr waits for this; named in the global namespace,
  // which the services' processes share with the walk's.
  HANDLE hold = CreateEventA(NULL, TRUE, FALSE, "Global\\QuorvanePreviewHold");
  ok = ok && hold != NULL && SetWindowsVersion(&stage, kWindows10);
  for (int i = 0; ok && i < 2; ++i) {
    DWORD error = 0;
    ok = MakeDeviceCenterService(&stage, i, false, false, true,
                                 i == 0 ? "Global\\QuorvanePreviewHold" : NULL,
                                 &error);
    if (!ok) {
      printf("preview walk: %s not installed (%lu)\n",
             kDeviceCenterServices[i], error);
    }
  }
  ok = ok && WalkToServices(folder, hold);
  if (hold != NULL) SetEvent(hold);
  if (!EndDeviceCenter(&stage)) {
    printf("preview walk: the services or the Windows version were not all "
           "put back\n");
    ok = false;
  }
  if (hold != NULL) CloseHandle(hold);
  return ok;
}

// Whether the folder's setup.ini has [general] key=1.
static bool FolderSays(const char* folder, const char* key) {
  char kept[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, kept);
  SetCurrentDirectoryA(folder);
  bool says = ReadSettingInt("general", key) == 1;
  SetCurrentDirectoryA(kept);
  return says;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    printf("usage: preview_walk PRODUCT_FOLDER SHOT_FOLDER ACTIVESYNC_FOLDER\n");
    return 2;
  }
  const char* folder = argv[1];
  shotFolder = argv[2];
  const char* activeSync = argv[3];
  // DPI aware, as the setup is, so that on a scaled screen this program too
  // sees the screen's own pixels and its DPI (Wine reads the DPI when a
  // process starts, and tells an unaware one 96).
  SetProcessDPIAware();
  HDC screen = GetDC(NULL);
  screenDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(NULL, screen);
  screenWidth = GetSystemMetrics(SM_CXSCREEN);
  screenHeight = GetSystemMetrics(SM_CYSCREEN);
  if (screenDpi == kBaseDpi) {
    wsprintfA(screenName, "%dx%d", screenWidth, screenHeight);
  } else {
    wsprintfA(screenName, "%dx%d@%d", screenWidth, screenHeight,
              (int)ScaleToDpi(100, screenDpi));
  }
  MeasureBanner(folder);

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
  if (FolderSays(folder, "devicecenter")) {
    InstallStandIn(activeSync);
    ok = PictureServices(folder) && ok;
  }
  MakeNoAppManager();
  if (FolderSays(folder, "copyfallback")) {
    ok = WalkToCopy(folder, false) && ok;
    ok = WalkToCopy(folder, true) && ok;
  }
  RemoveActiveSyncKey();
  printf("preview walk: %s %s\n", screenName,
         ok && !pictureFailed ? "done" : "incomplete");
  return ok && !pictureFailed ? 0 : 1;
}
