// The automation driver. Plain Win32 from a separate process: setup.exe is
// looked at through window handles, messages with time-outs and the screen.
#include "driver.h"

static const char kActiveSyncKey[] = "SOFTWARE\\Microsoft\\Windows CE Services";
static const char kDialogClass[] = "#32770";
static const int kFirstMarker = 102;
static const int kLastMarker = 106;
// Short enough to notice a change at once, long enough not to busy the CPU
// that the setup needs.
static const DWORD kPollMs = 10;
// One cross-process question (a control's text, a check state) to a setup
// that does not answer within this is treated as hung.
static const UINT kAnswerMs = 5000;

// ---------------------------------------------------------------------------
// Files and folders

static const char* ExeFolder() {
  static char folder[MAX_PATH];
  if (folder[0] == '\0') {
    DWORD length = GetModuleFileNameA(NULL, folder, MAX_PATH);
    while (length > 0 && folder[length - 1] != '\\') --length;
    folder[length] = '\0';
  }
  return folder;
}

const char* SetupExePath() {
  static char path[MAX_PATH + 16];
  wsprintfA(path, "%ssetup.exe", ExeFolder());
  return path;
}

const char* StandInExePath() {
  static char path[MAX_PATH + 16];
  wsprintfA(path, "%sCeAppMgr.exe", ExeFolder());
  return path;
}

static void JoinPath(char* out, int size, const char* folder,
                     const char* relative) {
  lstrcpynA(out, folder, size);
  int length = lstrlenA(out);
  if (length > 0 && out[length - 1] != '\\' && length < size - 1) {
    out[length++] = '\\';
    out[length] = '\0';
  }
  lstrcpynA(out + length, relative, size - length);
  for (char* p = out; *p; ++p) {
    if (*p == '/') *p = '\\';
  }
}

static void DeleteTree(const char* folder) {
  char pattern[MAX_PATH * 2];
  JoinPath(pattern, sizeof(pattern), folder, "*");
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (lstrcmpA(found.cFileName, ".") == 0 ||
          lstrcmpA(found.cFileName, "..") == 0) {
        continue;
      }
      char path[MAX_PATH * 2];
      JoinPath(path, sizeof(path), folder, found.cFileName);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        DeleteTree(path);
      } else {
        SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path);
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder);
}

static bool Exists(const char* path) {
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

void MakeTestFolder(const char* name, char* path, int size) {
  char temp[MAX_PATH];
  DWORD length = GetTempPathA(MAX_PATH, temp);
  if (length == 0 || length >= MAX_PATH) lstrcpyA(temp, "C:\\");
  char root[MAX_PATH + 16];
  JoinPath(root, sizeof(root), temp, "setup tests");
  CreateDirectoryA(root, NULL);
  JoinPath(path, size, root, name);
  // A stand-in killed a moment ago may still hold its exe open; give it a
  // little time, then fall back to a fresh name rather than reuse old files.
  for (int attempt = 0; attempt < 100 && Exists(path); ++attempt) {
    DeleteTree(path);
    if (Exists(path)) Sleep(20);
  }
  for (int n = 2; Exists(path); ++n) {
    char other[1100];  // wsprintfA writes at most 1024
    wsprintfA(other, "%s~%d", name, n);
    JoinPath(path, size, root, other);
  }
  CreateDirectoryA(path, NULL);
}

bool WriteTestBytes(const char* folder, const char* relative, const void* data,
                    DWORD size) {
  char path[MAX_PATH * 2];
  JoinPath(path, sizeof(path), folder, relative);
  // Sub-folders of the relative part, one level at a time.
  for (char* p = path + lstrlenA(folder) + 1; *p; ++p) {
    if (*p != '\\') continue;
    *p = '\0';
    CreateDirectoryA(path, NULL);
    *p = '\\';
  }
  // A running setup opens its setup.ini for a moment at every setting it
  // reads; a file rewritten while it runs waits for that moment to pass.
  HANDLE file = INVALID_HANDLE_VALUE;
  DWORD start = GetTickCount();
  for (;;) {
    file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE ||
        GetLastError() != ERROR_SHARING_VIOLATION ||
        GetTickCount() - start >= 5000) {
      break;
    }
    Sleep(1);
  }
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, data, size, &written, NULL);
  CloseHandle(file);
  return ok && written == size;
}

bool WriteTestFile(const char* folder, const char* relative, const char* text) {
  return WriteTestBytes(folder, relative, text, (DWORD)lstrlenA(text));
}

bool ReadTestFile(const char* folder, const char* relative, char* buffer,
                  int size) {
  buffer[0] = '\0';
  char path[MAX_PATH * 2];
  JoinPath(path, sizeof(path), folder, relative);
  HANDLE file = CreateFileA(path, GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD got = 0;
  BOOL ok = ReadFile(file, buffer, (DWORD)size - 1, &got, NULL);
  buffer[ok ? got : 0] = '\0';
  CloseHandle(file);
  return ok != FALSE;
}

// ---------------------------------------------------------------------------
// ActiveSync's registration and the stand-in

// RegDeleteTree takes no view; the key's values and sub-keys go through a
// handle opened in the view, the empty key through RegDeleteKeyEx.
static void RemoveActiveSyncKeyIn(RegistryView view) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kActiveSyncKey, 0,
                    DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE |
                        KEY_SET_VALUE | view,
                    &key) != ERROR_SUCCESS) {
    return;
  }
  RegDeleteTreeA(key, NULL);
  RegCloseKey(key);
  RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kActiveSyncKey, view, 0);
}

void RemoveActiveSyncKey() {
  RemoveActiveSyncKeyIn(kView64);
  RemoveActiveSyncKeyIn(kView32);
}

static HKEY CreateActiveSyncKey(RegistryView view) {
  HKEY key = NULL;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kActiveSyncKey, 0, NULL, 0,
                      KEY_SET_VALUE | view, NULL, &key, NULL) != ERROR_SUCCESS) {
    return NULL;
  }
  return key;
}

void SetActiveSyncKeyWithoutValue(RegistryView view) {
  RemoveActiveSyncKeyIn(view);
  HKEY key = CreateActiveSyncKey(view);
  if (key != NULL) RegCloseKey(key);
}

void SetInstalledDirRaw(DWORD type, const void* data, DWORD size,
                        RegistryView view) {
  HKEY key = CreateActiveSyncKey(view);
  if (key == NULL) return;
  RegSetValueExA(key, "InstalledDir", 0, type, (const BYTE*)data, size);
  RegCloseKey(key);
}

void SetInstalledDir(const char* folder, RegistryView view) {
  SetInstalledDirRaw(REG_SZ, folder, (DWORD)lstrlenA(folder) + 1, view);
}

void InstallStandIn(const char* folder, RegistryView view) {
  char path[MAX_PATH * 2];
  JoinPath(path, sizeof(path), folder, "CeAppMgr.exe");
  CopyFileA(StandInExePath(), path, FALSE);
  SetInstalledDir(folder, view);
}

void SetStandInControl(const char* folder, const char* text) {
  WriteTestFile(folder, "ceappmgr.ctl", text);
}

int ReadStandInLog(const char* folder, char* buffer, int size) {
  if (!ReadTestFile(folder, "ceappmgr.log", buffer, size)) return 0;
  int runs = 0;
  for (const char* p = buffer; *p; ++p) {
    if ((p == buffer || p[-1] == '\n') && p[0] == 'c' && p[1] == 'm' &&
        p[2] == 'd' && p[3] == '=') {
      ++runs;
    }
  }
  return runs;
}

// ---------------------------------------------------------------------------
// The process

HANDLE CreateKillingJob() {
  HANDLE job = CreateJobObjectA(NULL, NULL);
  if (job == NULL) return NULL;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                          sizeof(limits));
  return job;
}

bool StartSetup(SetupRun* run, const char* folder, const char* arguments,
                WORD showCommand) {
  ZeroMemory(run, sizeof(*run));
  static char commandLine[4096];
  if (arguments == NULL) arguments = "";
  if (lstrlenA(SetupExePath()) + lstrlenA(arguments) + 4 >
      (int)sizeof(commandLine)) {
    return false;
  }
  lstrcpyA(commandLine, "\"");
  lstrcatA(commandLine, SetupExePath());
  lstrcatA(commandLine, "\"");
  if (arguments[0] != '\0') {
    lstrcatA(commandLine, " ");
    lstrcatA(commandLine, arguments);
  }
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showCommand;
  if (!CreateProcessA(SetupExePath(), commandLine, NULL, NULL, FALSE,
                      CREATE_SUSPENDED, NULL, folder, &startup,
                      &run->process)) {
    ZeroMemory(run, sizeof(*run));
    return false;
  }
  run->job = CreateKillingJob();
  if (run->job != NULL &&
      !AssignProcessToJobObject(run->job, run->process.hProcess)) {
    CloseHandle(run->job);
    run->job = NULL;
  }
  ResumeThread(run->process.hThread);
  return true;
}

static void Kill(SetupRun* run) {
  if (run->job != NULL) TerminateJobObject(run->job, 0xDEAD);
  if (run->process.hProcess != NULL) {
    TerminateProcess(run->process.hProcess, 0xDEAD);
    WaitForSingleObject(run->process.hProcess, 5000);
  }
}

bool WaitForExit(SetupRun* run, DWORD timeoutMs) {
  if (run->process.hProcess == NULL) return run->ended;
  if (WaitForSingleObject(run->process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    Kill(run);
    return false;
  }
  GetExitCodeProcess(run->process.hProcess, &run->exitCode);
  run->ended = true;
  return true;
}

void EndSetup(SetupRun* run) {
  if (run->process.hProcess != NULL &&
      WaitForSingleObject(run->process.hProcess, 0) != WAIT_OBJECT_0) {
    Kill(run);
  } else if (run->job != NULL) {
    // The setup has ended; a stand-in it left behind must not outlive the
    // test and keep files of the test folder open.
    TerminateJobObject(run->job, 0xDEAD);
  }
  if (run->process.hThread != NULL) CloseHandle(run->process.hThread);
  if (run->process.hProcess != NULL) CloseHandle(run->process.hProcess);
  if (run->job != NULL) CloseHandle(run->job);
  run->process.hThread = NULL;
  run->process.hProcess = NULL;
  run->job = NULL;
}

// ---------------------------------------------------------------------------
// Finding windows

struct WindowList {
  DWORD processId;
  HWND* windows;
  int max;
  int count;
};

static BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
  WindowList* list = (WindowList*)context;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != list->processId || !IsWindowVisible(window)) return TRUE;
  if (list->count < list->max) list->windows[list->count] = window;
  ++list->count;
  return TRUE;
}

int ProcessWindows(SetupRun* run, HWND* windows, int max) {
  WindowList list = {run->process.dwProcessId, windows, max, 0};
  if (list.processId != 0) EnumWindows(CollectWindow, (LPARAM)&list);
  return list.count;
}

static bool HasClass(HWND window, const char* name) {
  char className[64];
  if (GetClassNameA(window, className, sizeof(className)) == 0) return false;
  return lstrcmpiA(className, name) == 0;
}

// The hidden marker control of a page, or null when window is no page.
static HWND PageMarker(HWND window) {
  if (!HasClass(window, kDialogClass)) return NULL;
  for (int marker = kFirstMarker; marker <= kLastMarker; ++marker) {
    HWND control = GetDlgItem(window, marker);
    if (control != NULL) return control;
  }
  return NULL;
}

static bool Expired(DWORD start, DWORD timeoutMs) {
  return GetTickCount() - start >= timeoutMs;
}

enum { kMaxWindows = 64 };

static bool ProcessEnded(SetupRun* run) {
  return run->process.hProcess == NULL ||
         WaitForSingleObject(run->process.hProcess, 0) == WAIT_OBJECT_0;
}

HWND WaitForBackdrop(SetupRun* run, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    HWND windows[kMaxWindows];
    int count = ProcessWindows(run, windows, kMaxWindows);
    for (int i = 0; i < count && i < kMaxWindows; ++i) {
      if (HasClass(windows[i], "SETUP")) return windows[i];
    }
    if (ProcessEnded(run) || Expired(start, timeoutMs)) return NULL;
    Sleep(kPollMs);
  }
}

HWND WaitForPage(SetupRun* run, int marker, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    HWND windows[kMaxWindows];
    int count = ProcessWindows(run, windows, kMaxWindows);
    for (int i = 0; i < count && i < kMaxWindows; ++i) {
      if (HasClass(windows[i], kDialogClass) &&
          GetDlgItem(windows[i], marker) != NULL) {
        WaitIdle(windows[i]);
        return windows[i];
      }
    }
    if (ProcessEnded(run) || Expired(start, timeoutMs)) return NULL;
    Sleep(kPollMs);
  }
}

static HWND FindMessageBox(SetupRun* run, const char* caption) {
  HWND windows[kMaxWindows];
  int count = ProcessWindows(run, windows, kMaxWindows);
  for (int i = 0; i < count && i < kMaxWindows; ++i) {
    char text[256];
    GetWindowTextA(windows[i], text, sizeof(text));
    if (HasClass(windows[i], kDialogClass) && PageMarker(windows[i]) == NULL &&
        lstrcmpA(text, caption) == 0) {
      return windows[i];
    }
  }
  return NULL;
}

HWND WaitForMessageBox(SetupRun* run, const char* caption, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    HWND box = FindMessageBox(run, caption);
    if (box != NULL) return box;
    if (ProcessEnded(run) || Expired(start, timeoutMs)) return NULL;
    Sleep(kPollMs);
  }
}

bool HasWindowWithCaption(SetupRun* run, const char* caption) {
  HWND windows[kMaxWindows];
  int count = ProcessWindows(run, windows, kMaxWindows);
  for (int i = 0; i < count && i < kMaxWindows; ++i) {
    char text[256];
    GetWindowTextA(windows[i], text, sizeof(text));
    if (lstrcmpA(text, caption) == 0) return true;
  }
  return false;
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  while (IsWindow(window)) {
    if (Expired(start, timeoutMs)) return false;
    Sleep(kPollMs);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Controls

static void TextOf(HWND control, char* text, int size) {
  text[0] = '\0';
  if (control == NULL || size <= 0) return;
  // WM_GETTEXT rather than GetWindowTextA: for a window of another process
  // that only returns the text the window manager keeps, which an edit
  // control does not keep up to date.
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(control, WM_GETTEXT, (WPARAM)size, (LPARAM)text,
                           SMTO_ABORTIFHUNG, kAnswerMs, &copied)) {
    text[0] = '\0';
  }
  text[size - 1] = '\0';
}

void ControlText(HWND page, int id, char* text, int size) {
  TextOf(GetDlgItem(page, id), text, size);
}

bool ControlVisible(HWND page, int id) {
  HWND control = GetDlgItem(page, id);
  return control != NULL &&
         (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool ControlEnabled(HWND page, int id) {
  HWND control = GetDlgItem(page, id);
  return control != NULL && IsWindowEnabled(control);
}

bool ControlChecked(HWND page, int id) {
  HWND control = GetDlgItem(page, id);
  DWORD_PTR state = 0;
  if (control == NULL ||
      !SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG,
                           kAnswerMs, &state)) {
    return false;
  }
  return state == BST_CHECKED;
}

RECT ControlScreenRect(HWND page, int id) {
  RECT rect = {0, 0, 0, 0};
  HWND control = GetDlgItem(page, id);
  if (control != NULL) GetWindowRect(control, &rect);
  return rect;
}

struct TextSearch {
  char* text;
  int size;
};

// The message of a box is its one static with text; the icon is a static
// too but holds none.
static BOOL CALLBACK FindMessageStatic(HWND child, LPARAM context) {
  TextSearch* search = (TextSearch*)context;
  if (!HasClass(child, "Static")) return TRUE;
  if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) return TRUE;
  TextOf(child, search->text, search->size);
  return search->text[0] == '\0';
}

void MessageBoxText(HWND box, char* text, int size) {
  if (size <= 0) return;
  text[0] = '\0';
  TextSearch search = {text, size};
  EnumChildWindows(box, FindMessageStatic, (LPARAM)&search);
}

bool ClickControl(HWND page, int id) {
  HWND control = GetDlgItem(page, id);
  if (control == NULL || !IsWindowVisible(control) ||
      !IsWindowEnabled(control)) {
    return false;
  }
  return PostMessageA(control, BM_CLICK, 0, 0) && WaitIdle(page);
}

bool PostCommand(HWND window, int id) {
  return PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      (LPARAM)GetDlgItem(window, id)) &&
         WaitIdle(window);
}

bool AnswerMessageBox(HWND box, int answer) {
  HWND button = GetDlgItem(box, answer);
  if (button != NULL) {
    PostMessageA(button, BM_CLICK, 0, 0);
  } else {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
  }
  return WaitForWindowGone(box);
}

void PressKey(HWND page, UINT virtualKey) {
  DWORD thread = GetWindowThreadProcessId(page, NULL);
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  HWND target = page;
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus != NULL) {
    target = info.hwndFocus;
  }
  LPARAM scan = (LPARAM)MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC) << 16;
  PostMessageA(target, WM_KEYDOWN, virtualKey, scan | 1);
  PostMessageA(target, WM_KEYUP, virtualKey, scan | 1 | 0xC0000000);
  WaitIdle(page);
}

// ---------------------------------------------------------------------------
// Waiting until the setup has handled what was posted to it
//
// A message sent across threads (such as WM_NULL through SendMessageTimeout)
// is handled before anything already posted to that thread, so its answer
// says nothing about a click posted a moment earlier; under load the answer
// often comes first. Posted messages of one thread, though, are handled in
// the order they were posted. So a harmless probe is posted behind the
// driver's own messages and the driver waits until the probe has taken
// effect. The probe gives the page's hidden marker control a font value of
// its own: a static control keeps the font it is given in its first window
// bytes (Wine's static does; WM_GETFONT itself does not answer across
// processes under Wine) and the marker is never drawn, so nothing on the
// screen changes. The marker's own font is given back afterwards.

struct MarkerSearch {
  HWND marker;
};

static BOOL CALLBACK FindThreadMarker(HWND window, LPARAM context) {
  MarkerSearch* search = (MarkerSearch*)context;
  search->marker = PageMarker(window);
  return search->marker == NULL;
}

enum ProbeResult { kProbeDone, kProbeTimedOut, kProbeUnavailable };

// Posts font to the marker and waits until the marker holds it, or has gone
// with its page (then whatever was posted before has been handled or
// dropped with the page).
static ProbeResult PostFontAndWait(HWND marker, LONG_PTR font, DWORD start,
                                   DWORD timeoutMs) {
  if (!PostMessageA(marker, WM_SETFONT, (WPARAM)font, FALSE)) {
    return IsWindow(marker) ? kProbeUnavailable : kProbeDone;
  }
  for (;;) {
    if (GetWindowLongPtrA(marker, 0) == font) return kProbeDone;
    if (!IsWindow(marker)) return kProbeDone;
    if (Expired(start, timeoutMs)) return kProbeTimedOut;
    Sleep(1);
  }
}

static ProbeResult ProbeThroughMarker(HWND marker, DWORD start,
                                      DWORD timeoutMs) {
  static LONG_PTR serial;
  SetLastError(ERROR_SUCCESS);
  LONG_PTR original = GetWindowLongPtrA(marker, 0);
  if (original == 0 && GetLastError() != ERROR_SUCCESS) {
    return IsWindow(marker) ? kProbeUnavailable : kProbeDone;
  }
  LONG_PTR probe = 0x51A70000 + (++serial & 0xFFFF);
  if (probe == original) probe = 0x51A80000;
  ProbeResult result = PostFontAndWait(marker, probe, start, timeoutMs);
  if (result != kProbeDone) return result;
  return PostFontAndWait(marker, original, start, timeoutMs);
}

bool WaitIdle(HWND window, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  DWORD thread = GetWindowThreadProcessId(window, NULL);
  if (thread == 0) return true;  // the window is gone, nothing to wait for
  MarkerSearch search = {NULL};
  EnumThreadWindows(thread, FindThreadMarker, (LPARAM)&search);
  if (search.marker != NULL) {
    ProbeResult result = ProbeThroughMarker(search.marker, start, timeoutMs);
    if (result != kProbeUnavailable) return result == kProbeDone;
  }
  // No page to probe through (a message box alone): the best available is
  // two answers in a row with a pause between, by which time the thread has
  // almost surely taken up what was posted before.
  for (int round = 0; round < 2; ++round) {
    DWORD elapsed = GetTickCount() - start;
    if (elapsed >= timeoutMs) return false;
    DWORD_PTR ignored;
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                             timeoutMs - elapsed, &ignored)) {
      return !IsWindow(window);
    }
    if (round == 0) Sleep(20);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The screen

bool ScreenPixels(int x, int y, int width, int height, COLORREF* colours) {
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(NULL);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = NULL;
  HBITMAP bitmap =
      CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  bool ok = false;
  if (bitmap != NULL) {
    HGDIOBJ kept = SelectObject(memory, bitmap);
    ok = BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY) != FALSE;
    GdiFlush();
    const DWORD* pixels = (const DWORD*)bits;
    for (int i = 0; i < width * height; ++i) {
      // A DIB holds 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
      DWORD p = pixels[i];
      colours[i] = ok ? RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) : 0;
    }
    SelectObject(memory, kept);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(NULL, screen);
  return ok;
}

COLORREF ScreenPixel(int x, int y) {
  COLORREF colour = CLR_INVALID;
  if (!ScreenPixels(x, y, 1, 1, &colour)) return CLR_INVALID;
  return colour;
}

POINT ClientToScreenPoint(HWND window, int x, int y) {
  POINT point = {x, y};
  ClientToScreen(window, &point);
  return point;
}

// RedrawWindow with RDW_UPDATENOW waits for the window's thread to paint;
// run on a thread of its own it cannot hang the test on a hung setup.
static DWORD WINAPI RepaintThread(LPVOID parameter) {
  HWND window = (HWND)parameter;
  InvalidateRect(window, NULL, FALSE);
  RedrawWindow(window, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return 0;
}

bool RepaintNow(HWND window, DWORD timeoutMs) {
  HANDLE thread = CreateThread(NULL, 0, RepaintThread, window, 0, NULL);
  if (thread == NULL) return false;
  bool done = WaitForSingleObject(thread, timeoutMs) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return done;
}

static BOOL CALLBACK FindPendingPaint(HWND child, LPARAM pending) {
  if (GetUpdateRect(child, NULL, FALSE)) {
    *(bool*)pending = true;
    return FALSE;
  }
  return TRUE;
}

bool RepaintSettled(HWND window, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  if (!InvalidateRect(window, NULL, FALSE)) return false;
  for (;;) {
    bool pending = GetUpdateRect(window, NULL, FALSE) != FALSE;
    if (!pending) EnumChildWindows(window, FindPendingPaint, (LPARAM)&pending);
    if (!pending) break;
    if (Expired(start, timeoutMs) || !IsWindow(window)) return false;
    Sleep(0);
  }
  DWORD elapsed = GetTickCount() - start;
  if (elapsed >= timeoutMs) return false;
  DWORD_PTR ignored;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                             timeoutMs - elapsed, &ignored) != 0;
}
