// The general automation library. Plain Win32 from a separate process.
#include "automation.h"

#include <oleacc.h>
#include <stdlib.h>
#include <string.h>

const char kDialogClass[] = "#32770";
// One cross-process question (a control's text, a check state) to a program
// that does not answer within this is treated as hung.
static const UINT kAnswerMs = 5000;

// ---------------------------------------------------------------------------
// Files and folders

const char* ExeFolder() {
  static char folder[MAX_PATH];
  if (folder[0] == '\0') {
    DWORD length = GetModuleFileNameA(NULL, folder, MAX_PATH);
    while (length > 0 && folder[length - 1] != '\\') --length;
    folder[length] = '\0';
  }
  return folder;
}

void JoinPath(char* out, int size, const char* folder,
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

void DeleteTree(const char* folder) {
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

bool PathExists(const char* path) {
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
  // A process killed a moment ago may still hold its exe open; give it a
  // little time, then fall back to a fresh name rather than reuse old files.
  PollUntil(2000, [&] {
    DeleteTree(path);
    return !PathExists(path);
  }, 20);
  for (int n = 2; PathExists(path); ++n) {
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
  // A running program may open the file for a moment whenever it reads from
  // it (the profile functions do, at every setting); a file rewritten while
  // it runs waits for that moment to pass.
  HANDLE file = INVALID_HANDLE_VALUE;
  PollUntil(5000, [&] {
    file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, NULL);
    return file != INVALID_HANDLE_VALUE ||
           GetLastError() != ERROR_SHARING_VIOLATION;
  }, 1);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, data, size, &written, NULL);
  CloseHandle(file);
  return ok && written == size;
}

std::string SolidColourIcon(const int* sizes, const COLORREF* colours,
                            int count, const COLORREF* rightHalves) {
  std::string directory;
  std::string images;
  auto put16 = [](std::string* s, WORD v) { s->append((const char*)&v, 2); };
  auto put32 = [](std::string* s, DWORD v) { s->append((const char*)&v, 4); };
  put16(&directory, 0);  // reserved
  put16(&directory, 1);  // icon
  put16(&directory, (WORD)count);
  const DWORD offset = 6 + 16 * (DWORD)count;  // the images follow
  for (int k = 0; k < count; ++k) {
    const int size = sizes[k];
    const DWORD maskRow = ((size + 31) / 32) * 4;  // rows of 32 bits
    const DWORD bytes = sizeof(BITMAPINFOHEADER) + size * size * 4 +
                        maskRow * size;
    directory += (char)size;
    directory += (char)size;
    directory += '\0';  // no palette
    directory += '\0';
    put16(&directory, 1);   // planes
    put16(&directory, 32);  // bits per pixel
    put32(&directory, bytes);
    put32(&directory, offset + (DWORD)images.size());
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof(header);
    header.biWidth = size;
    header.biHeight = size * 2;  // colour image and mask
    header.biPlanes = 1;
    header.biBitCount = 32;
    images.append((const char*)&header, sizeof(header));
    for (int i = 0; i < size * size; ++i) {
      const COLORREF c = rightHalves != nullptr && i % size >= size / 2
                             ? rightHalves[k]
                             : colours[k];
      put32(&images, 0xFF000000u | ((DWORD)GetRValue(c) << 16) |
                         ((DWORD)GetGValue(c) << 8) | GetBValue(c));
    }
    images.append(maskRow * size, '\0');
  }
  return directory + images;
}

std::wstring Widen(const std::string& text, UINT codePage) {
  int length = MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(),
                                   NULL, 0);
  std::wstring wide(length > 0 ? length : 0, L'\0');
  if (length > 0) {
    MultiByteToWideChar(codePage, 0, text.data(), (int)text.size(), &wide[0],
                        length);
  }
  return wide;
}

std::string Narrow(const std::wstring& wide, UINT codePage) {
  int length = WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(),
                                   NULL, 0, NULL, NULL);
  std::string text(length > 0 ? length : 0, '\0');
  if (length > 0) {
    WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), &text[0],
                        length, NULL, NULL);
  }
  return text;
}

bool WriteUtf16File(const wchar_t* path, const wchar_t* text) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return false;
  static const BYTE kByteOrderMark[2] = {0xFF, 0xFE};
  DWORD size = (DWORD)(lstrlenW(text) * sizeof(wchar_t));
  DWORD markWritten = 0;
  DWORD written = 0;
  BOOL ok = WriteFile(file, kByteOrderMark, 2, &markWritten, NULL) &&
            WriteFile(file, text, size, &written, NULL);
  CloseHandle(file);
  return ok && markWritten == 2 && written == size;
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

std::string ReadFileBytes(const std::wstring& path) {
  std::string bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  static char buffer[65536];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, NULL) && got > 0) {
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  return bytes;
}

// ---------------------------------------------------------------------------
// Processes and jobs

bool UnderWine() { return WineRelease() != 0; }

int WineRelease() {
  typedef const char*(__cdecl * VersionFn)(void);
  VersionFn version = (VersionFn)(void*)GetProcAddress(
      GetModuleHandleA("ntdll.dll"), "wine_get_version");
  return version != NULL ? atoi(version()) : 0;
}

HANDLE CreateKillingJob() {
  HANDLE job = CreateJobObjectA(NULL, NULL);
  if (job == NULL) return NULL;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                          sizeof(limits));
  return job;
}

bool StartProcess(ProcessRun* run, const char* exe, const char* folder,
                  const char* arguments, WORD showCommand) {
  if (folder == NULL) {
    return StartProcess(run, exe, (const wchar_t*)NULL, arguments,
                        showCommand);
  }
  wchar_t wideFolder[MAX_PATH * 2];
  if (MultiByteToWideChar(CP_ACP, 0, folder, -1, wideFolder, MAX_PATH * 2) ==
      0) {
    ZeroMemory(run, sizeof(*run));
    return false;
  }
  return StartProcess(run, exe, wideFolder, arguments, showCommand);
}

bool StartProcess(ProcessRun* run, const char* exe, const wchar_t* folder,
                  const char* arguments, WORD showCommand) {
  ZeroMemory(run, sizeof(*run));
  static char commandLine[4096];
  if (arguments == NULL) arguments = "";
  if (lstrlenA(exe) + lstrlenA(arguments) + 4 >
      (int)sizeof(commandLine)) {
    return false;
  }
  lstrcpyA(commandLine, "\"");
  lstrcatA(commandLine, exe);
  lstrcatA(commandLine, "\"");
  if (arguments[0] != '\0') {
    lstrcatA(commandLine, " ");
    lstrcatA(commandLine, arguments);
  }
  wchar_t wideExe[MAX_PATH * 2];
  static wchar_t wideLine[4096];
  if (MultiByteToWideChar(CP_ACP, 0, exe, -1, wideExe, MAX_PATH * 2) == 0 ||
      MultiByteToWideChar(CP_ACP, 0, commandLine, -1, wideLine, 4096) == 0) {
    ZeroMemory(run, sizeof(*run));
    return false;
  }
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = showCommand;
  if (!CreateProcessW(wideExe, wideLine, NULL, NULL, FALSE,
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

bool ProcessEnded(ProcessRun* run) {
  return run->process.hProcess == NULL ||
         WaitForSingleObject(run->process.hProcess, 0) == WAIT_OBJECT_0;
}

static void Kill(ProcessRun* run) {
  if (run->job != NULL) TerminateJobObject(run->job, 0xDEAD);
  if (run->process.hProcess != NULL) {
    TerminateProcess(run->process.hProcess, 0xDEAD);
    WaitForSingleObject(run->process.hProcess, 5000);
  }
}

bool WaitForExit(ProcessRun* run, DWORD timeoutMs) {
  if (run->process.hProcess == NULL) return run->ended;
  if (WaitForSingleObject(run->process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    Kill(run);
    return false;
  }
  GetExitCodeProcess(run->process.hProcess, &run->exitCode);
  run->ended = true;
  return true;
}

void EndProcess(ProcessRun* run) {
  if (!ProcessEnded(run)) {
    Kill(run);
  } else if (run->job != NULL) {
    // The process has ended; a child it left behind must not outlive the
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
// Windows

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

int ProcessWindows(ProcessRun* run, HWND* windows, int max) {
  WindowList list = {run->process.dwProcessId, windows, max, 0};
  if (list.processId != 0) EnumWindows(CollectWindow, (LPARAM)&list);
  return list.count;
}

bool HasClass(HWND window, const char* name) {
  char className[64];
  if (GetClassNameA(window, className, sizeof(className)) == 0) return false;
  return lstrcmpiA(className, name) == 0;
}

bool HasCaption(HWND window, const char* caption) {
  char text[256];
  GetWindowTextA(window, text, sizeof(text));
  return lstrcmpA(text, caption) == 0;
}

bool LaidOutFromTheRight(HWND window) {
  return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

bool HasWindowWithCaption(ProcessRun* run, const char* caption) {
  return FindProcessWindow(
             run, [&](HWND window) { return HasCaption(window, caption); }) !=
         NULL;
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
  return PollUntil(timeoutMs, [&] { return !IsWindow(window); });
}

// ---------------------------------------------------------------------------
// Controls

static LRESULT SendTimeout(HWND window, UINT message, WPARAM w, char* l,
                           DWORD_PTR* result) {
  return SendMessageTimeoutA(window, message, w, (LPARAM)l, SMTO_ABORTIFHUNG,
                             kAnswerMs, result);
}
static LRESULT SendTimeout(HWND window, UINT message, WPARAM w, wchar_t* l,
                           DWORD_PTR* result) {
  return SendMessageTimeoutW(window, message, w, (LPARAM)l, SMTO_ABORTIFHUNG,
                             kAnswerMs, result);
}

template <typename Char>
static void TextOf(HWND control, Char* text, int size) {
  if (size <= 0) return;
  text[0] = 0;
  if (control == NULL) return;
  // WM_GETTEXT rather than GetWindowTextA: for a window of another process
  // that only returns the text the window manager keeps, which an edit
  // control does not keep up to date.
  DWORD_PTR copied = 0;
  if (!SendTimeout(control, WM_GETTEXT, (WPARAM)size, text, &copied)) {
    text[0] = 0;
  }
  text[size - 1] = 0;
}

struct ControlSearch {
  HWND parent;
  int id;
  HWND found;
};

static BOOL CALLBACK FindControl(HWND child, LPARAM context) {
  ControlSearch* search = (ControlSearch*)context;
  if (GetAncestor(child, GA_PARENT) != search->parent ||
      GetDlgCtrlID(child) != search->id) {
    return TRUE;
  }
  search->found = child;
  return FALSE;
}

// EnumChildWindows has the server list the children in one request, from
// the parent's own list, which a DestroyWindow in the program leaves whole.
HWND ControlOf(HWND window, int id) {
  ControlSearch search = {window, id, NULL};
  if (window != NULL) EnumChildWindows(window, FindControl, (LPARAM)&search);
  return search.found;
}

void ControlText(HWND dialog, int id, char* text, int size) {
  TextOf(ControlOf(dialog, id), text, size);
}

void ControlTextW(HWND dialog, int id, wchar_t* text, int size) {
  TextOf(ControlOf(dialog, id), text, size);
}

void WindowTextW(HWND window, wchar_t* text, int size) {
  TextOf(window, text, size);
}

bool ControlVisible(HWND dialog, int id) {
  HWND control = ControlOf(dialog, id);
  return control != NULL &&
         (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool ControlEnabled(HWND dialog, int id) {
  HWND control = ControlOf(dialog, id);
  return control != NULL && IsWindowEnabled(control);
}

bool ControlChecked(HWND dialog, int id) {
  HWND control = ControlOf(dialog, id);
  DWORD_PTR state = 0;
  if (control == NULL ||
      !SendMessageTimeoutA(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG,
                           kAnswerMs, &state)) {
    return false;
  }
  return state == BST_CHECKED;
}

RECT ControlScreenRect(HWND dialog, int id) {
  RECT rect = {0, 0, 0, 0};
  HWND control = ControlOf(dialog, id);
  if (control != NULL) GetWindowRect(control, &rect);
  return rect;
}

template <typename Char>
struct TextSearch {
  Char* text;
  int size;
};

// The message of a box is its one static with text; the icon is a static
// too but holds none.
template <typename Char>
static BOOL CALLBACK FindMessageStatic(HWND child, LPARAM context) {
  TextSearch<Char>* search = (TextSearch<Char>*)context;
  if (!HasClass(child, "Static")) return TRUE;
  if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) return TRUE;
  TextOf(child, search->text, search->size);
  return search->text[0] == 0;
}

template <typename Char>
static void MessageTextOf(HWND box, Char* text, int size) {
  if (size <= 0) return;
  text[0] = 0;
  TextSearch<Char> search = {text, size};
  EnumChildWindows(box, FindMessageStatic<Char>, (LPARAM)&search);
}

void MessageBoxText(HWND box, char* text, int size) {
  MessageTextOf(box, text, size);
}

void MessageBoxTextW(HWND box, wchar_t* text, int size) {
  MessageTextOf(box, text, size);
}

bool ClickControl(HWND dialog, int id) {
  HWND control = ControlOf(dialog, id);
  if (control == NULL || !IsWindowVisible(control) ||
      !IsWindowEnabled(control)) {
    return false;
  }
  return PostMessageA(control, BM_CLICK, 0, 0) && WaitIdle(dialog);
}

bool PostCommand(HWND window, int id) {
  return PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      (LPARAM)ControlOf(window, id)) &&
         WaitIdle(window);
}

bool AnswerMessageBox(HWND box, int answer) {
  HWND button = ControlOf(box, answer);
  if (button != NULL) {
    PostMessageA(button, BM_CLICK, 0, 0);
  } else {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
  }
  return WaitForWindowGone(box);
}

HWND FocusedControl(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, NULL), &info)) {
    return NULL;
  }
  return info.hwndFocus;
}

void PressKey(HWND dialog, UINT virtualKey) {
  HWND target = FocusedControl(dialog);
  if (target == NULL) target = dialog;
  LPARAM scan = (LPARAM)MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC) << 16;
  PostMessageA(target, WM_KEYDOWN, virtualKey, scan | 1);
  PostMessageA(target, WM_KEYUP, virtualKey, scan | 1 | 0xC0000000);
  WaitIdle(dialog);
}

// ---------------------------------------------------------------------------
// Waiting until a thread has handled what was posted to it
//
// A message sent across threads (such as WM_NULL through SendMessageTimeout)
// is handled before anything already posted to that thread, so its answer
// says nothing about a click posted a moment earlier; under load the answer
// often comes first. Posted messages of one thread, though, are handled in
// the order they were posted. So a harmless probe is posted behind the
// driver's own messages and the driver waits until the probe has taken
// effect. The probe gives a hidden static control that the caller names
// (SetIdleProbe; a "marker") a font value of its own: a static control keeps
// the font it is given in its first window bytes (Wine's static does;
// WM_GETFONT itself does not answer across processes under Wine) and the
// marker is never drawn, so nothing on the screen changes. The marker's own
// font is given back afterwards.

static HWND (*g_probeOf)(HWND topLevel);

void SetIdleProbe(HWND (*probeOf)(HWND topLevel)) { g_probeOf = probeOf; }

struct MarkerSearch {
  HWND marker;
};

static BOOL CALLBACK FindThreadMarker(HWND window, LPARAM context) {
  MarkerSearch* search = (MarkerSearch*)context;
  search->marker = g_probeOf(window);
  return search->marker == NULL;
}

// What is left of timeoutMs since start, 0 when it has passed.
static DWORD Remaining(DWORD start, DWORD timeoutMs) {
  DWORD elapsed = GetTickCount() - start;
  return elapsed >= timeoutMs ? 0 : timeoutMs - elapsed;
}

enum ProbeResult { kProbeDone, kProbeTimedOut, kProbeUnavailable };

// Posts font to the marker and waits until the marker holds it, or has gone
// with its window (then whatever was posted before has been handled or
// dropped with the window).
static ProbeResult PostFontAndWait(HWND marker, LONG_PTR font, DWORD start,
                                   DWORD timeoutMs) {
  if (!PostMessageA(marker, WM_SETFONT, (WPARAM)font, FALSE)) {
    return IsWindow(marker) ? kProbeUnavailable : kProbeDone;
  }
  bool held = PollUntil(Remaining(start, timeoutMs), [&] {
    return GetWindowLongPtrA(marker, 0) == font || !IsWindow(marker);
  }, 1);
  return held ? kProbeDone : kProbeTimedOut;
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
  if (g_probeOf != NULL) {
    EnumThreadWindows(thread, FindThreadMarker, (LPARAM)&search);
  }
  if (search.marker != NULL) {
    ProbeResult result = ProbeThroughMarker(search.marker, start, timeoutMs);
    if (result != kProbeUnavailable) return result == kProbeDone;
  }
  // No marker to probe through (a message box alone): the best available is
  // two answers in a row with a pause between, by which time the thread has
  // almost surely taken up what was posted before.
  for (int round = 0; round < 2; ++round) {
    DWORD left = Remaining(start, timeoutMs);
    if (left == 0) return false;
    DWORD_PTR ignored;
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, left,
                             &ignored)) {
      return !IsWindow(window);
    }
    if (round == 0) Sleep(20);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The screen

HBITMAP CreatePixelBitmap(HDC dc, int width, int height, void** bits) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  *bits = NULL;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, NULL, 0);
}

bool ScreenPixels(int x, int y, int width, int height, COLORREF* colours) {
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(NULL);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = NULL;
  HBITMAP bitmap = CreatePixelBitmap(memory, width, height, &bits);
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

ScreenRead ReadSettledScreen(int x, int y, int width, int height,
                             COLORREF* colours, DWORD timeoutMs) {
  if (!ScreenPixels(x, y, width, height, colours)) return kScreenUnreadable;
  std::vector<COLORREF> before(colours, colours + (size_t)width * height);
  size_t bytes = before.size() * sizeof(COLORREF);
  DWORD start = GetTickCount();
  for (;;) {
    Sleep(kScreenSettleGapMs);
    if (!ScreenPixels(x, y, width, height, colours)) return kScreenUnreadable;
    if (memcmp(before.data(), colours, bytes) == 0) return kScreenSettled;
    if (Remaining(start, timeoutMs) == 0) return kScreenUnsettled;
    memcpy(before.data(), colours, bytes);
  }
}

COLORREF SettledScreenPixel(int x, int y) {
  int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  if (x < left || y < top || x >= left + width || y >= top + height) {
    return CLR_INVALID;
  }
  std::vector<COLORREF> screen((size_t)width * height);
  if (ReadSettledScreen(left, top, width, height, screen.data()) !=
      kScreenSettled) {
    return CLR_INVALID;
  }
  return screen[(size_t)(y - top) * width + (x - left)];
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
// run on a thread of its own it cannot hang the test on a hung program.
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
  if (!InvalidateRect(window, NULL, FALSE)) return false;
  return PaintSettled(window, timeoutMs, 0);
}

bool PaintSettled(HWND window, DWORD timeoutMs, DWORD pollMs) {
  DWORD start = GetTickCount();
  bool gone = false;
  bool painted = PollUntil(timeoutMs, [&] {
    bool pending = GetUpdateRect(window, NULL, FALSE) != FALSE;
    if (!pending) EnumChildWindows(window, FindPendingPaint, (LPARAM)&pending);
    gone = !IsWindow(window);
    return !pending || gone;
  }, pollMs);
  DWORD left = Remaining(start, timeoutMs);
  if (!painted || gone || left == 0) return false;
  DWORD_PTR ignored;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, left,
                             &ignored) != 0;
}

// ---------------------------------------------------------------------------
// The keyboard

bool TypeKey(HWND window, WORD virtualKey) {
  // Windows lets a program that was given the last input take the
  // foreground; the driver has been, as the user would.
  if (GetForegroundWindow() != window) SetForegroundWindow(window);
  if (!PollUntil(15000, [&] { return GetForegroundWindow() == window; })) {
    return false;
  }
  INPUT keys[2] = {};
  for (int i = 0; i < 2; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = virtualKey;
    keys[i].ki.wScan = (WORD)MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  return SendInput(2, keys, sizeof(INPUT)) == 2;
}

// ---------------------------------------------------------------------------
// Accessibility clients

// Appends what the client object of window says of itself, when not empty.
static void ReadAccessible(HWND window, std::vector<std::wstring>* texts) {
  IAccessible* object = NULL;
  // __uuidof: MinGW-w64's IID_IAccessible did not match, and oleacc answered
  // E_NOINTERFACE.
  if (FAILED(AccessibleObjectFromWindow(window, (DWORD)OBJID_CLIENT,
                                        __uuidof(IAccessible),
                                        (void**)&object)) ||
      object == NULL) {
    return;
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  for (int part = 0; part < 3; ++part) {
    BSTR text = NULL;
    HRESULT got = part == 0   ? object->get_accName(self, &text)
                  : part == 1 ? object->get_accValue(self, &text)
                              : object->get_accDescription(self, &text);
    if (SUCCEEDED(got) && text != NULL && text[0] != 0) {
      texts->push_back(text);
    }
    SysFreeString(text);
  }
  object->Release();
}

long AccessibleState(HWND window) {
  HRESULT com = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  IAccessible* object = NULL;
  long state = -1;
  if (SUCCEEDED(AccessibleObjectFromWindow(window, (DWORD)OBJID_CLIENT,
                                           __uuidof(IAccessible),
                                           (void**)&object)) &&
      object != NULL) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT got;
    VariantInit(&got);
    if (SUCCEEDED(object->get_accState(self, &got)) && got.vt == VT_I4) {
      state = got.lVal;
    }
    VariantClear(&got);
    object->Release();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return state;
}

static BOOL CALLBACK CollectChild(HWND child, LPARAM list) {
  ((std::vector<HWND>*)list)->push_back(child);
  return TRUE;
}

std::vector<std::wstring> AccessibleTexts(HWND window) {
  HRESULT com = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  std::vector<std::wstring> texts;
  ReadAccessible(window, &texts);
  std::vector<HWND> children;
  EnumChildWindows(window, CollectChild, (LPARAM)&children);
  for (HWND child : children) {
    // A hidden window is skipped by screen readers, as here.
    if (IsWindowVisible(child)) ReadAccessible(child, &texts);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return texts;
}
