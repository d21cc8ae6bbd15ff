// A general Win32 automation library: looks at another process from outside
// through window handles, messages with time-outs and the screen, the way a
// person would, and knows nothing of the program it drives. Every wait has a
// time-out, so a hung program fails its caller instead of hanging it; a
// process is only ever killed by the one who started it (with what it
// started). The setup's own names and habits live one layer up, in
// setup_driver.h.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Waiting

// How long a poll pauses between looks: short enough to notice a change at
// once, long enough not to busy the CPU that the driven program needs.
const DWORD kPollMs = 10;

// Asks done() until it returns true or timeoutMs has passed, pausing pollMs
// between asks; done() is asked at least once, also with a time-out of 0.
// True when done() said so.
template <typename Done>
bool PollUntil(DWORD timeoutMs, Done done, DWORD pollMs = kPollMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(pollMs);
  }
}

// ---------------------------------------------------------------------------
// Files and folders

// The folder of this program, with its trailing backslash.
const char* ExeFolder();
// folder\relative into out (size bytes), forward slashes made backslashes.
void JoinPath(char* out, int size, const char* folder, const char* relative);
// Deletes the folder with everything in it, read-only files too.
void DeleteTree(const char* folder);
bool PathExists(const char* path);
// Makes a fresh, empty folder "<temp>\setup tests\<name>" (the blank is on
// purpose: program folders usually hold one) and writes its path into path
// (size bytes). Whatever an earlier run left there is deleted first.
void MakeTestFolder(const char* name, char* path, int size);
// Writes text to folder\relative, creating sub-folders. Returns false on
// error. A file another process holds open for a moment is waited for.
bool WriteTestFile(const char* folder, const char* relative, const char* text);
bool WriteTestBytes(const char* folder, const char* relative, const void* data,
                    DWORD size);
// Writes text to the file at path (a full path in UTF-16) as UTF-16 LE with
// its byte order mark, what Notepad calls "Unicode". False on error.
bool WriteUtf16File(const wchar_t* path, const wchar_t* text);
// Reads folder\relative into buffer (NUL-terminated); false if missing.
bool ReadTestFile(const char* folder, const char* relative, char* buffer,
                  int size);
// The whole file at path (a full path in UTF-16), byte for byte; empty when
// it cannot be read.
std::string ReadFileBytes(const std::wstring& path);
// The bytes of an .ico file of `count` images, image k `sizes[k]` pixels
// square (at most 255), every pixel the opaque colours[k], in that order;
// with rightHalves, the right half of image k is rightHalves[k] (so that an
// icon drawn flipped shows).
std::string SolidColourIcon(const int* sizes, const COLORREF* colours,
                            int count, const COLORREF* rightHalves = nullptr);

// ---------------------------------------------------------------------------
// Text

// text read in codePage (UTF-8 unless named), as UTF-16.
std::wstring Widen(const std::string& text, UINT codePage = CP_UTF8);
// wide written in codePage (UTF-8 unless named).
std::string Narrow(const std::wstring& wide, UINT codePage = CP_UTF8);

// ---------------------------------------------------------------------------
// Processes and jobs

// Whether this program runs under Wine (its ntdll exports wine_get_version).
bool UnderWine();
// The major release of that Wine (8 for "8.0"), 0 under Windows.
int WineRelease();

// A job that ends everything in it when its last handle closes: the process
// and whatever it started, so ending a test also ends a child that is still
// sleeping or has hung.
HANDLE CreateKillingJob();

struct ProcessRun {
  PROCESS_INFORMATION process;
  HANDLE job;  // holds the process and every process it starts; may be null
  DWORD exitCode;
  bool ended;
};

// Starts exe with the current directory `folder`, the command line "exe"
// followed by arguments (may be NULL) and the show command
// (STARTF_USESHOWWINDOW), inside a killing job. False when it could not be
// started.
bool StartProcess(ProcessRun* run, const char* exe, const char* folder,
                  const char* arguments = NULL,
                  WORD showCommand = SW_SHOWNORMAL);
// The same with a folder named in UTF-16, which may hold characters that
// the ANSI code page lacks.
bool StartProcess(ProcessRun* run, const char* exe, const wchar_t* folder,
                  const char* arguments = NULL,
                  WORD showCommand = SW_SHOWNORMAL);
// Whether the process has ended (or was never started).
bool ProcessEnded(ProcessRun* run);
// Waits for the process to end; true when it ended within timeoutMs (its exit
// code is then in run->exitCode). On time-out kills it and returns false.
bool WaitForExit(ProcessRun* run, DWORD timeoutMs = 15000);
// Kills the process (and whatever it started) if it still runs and closes
// the handles. Call always; calling it twice is harmless.
void EndProcess(ProcessRun* run);

// ---------------------------------------------------------------------------
// Windows

// The visible top-level windows of the process, in z-order (topmost first).
// Returns how many there are; at most max are written to windows.
int ProcessWindows(ProcessRun* run, HWND* windows, int max);
enum { kMaxWindows = 64 };
bool HasClass(HWND window, const char* name);
// The window class of dialogs and message boxes.
extern const char kDialogClass[];
// The first visible top-level window of the process for which match(window)
// holds, or null.
template <typename Match>
HWND FindProcessWindow(ProcessRun* run, Match match) {
  HWND windows[kMaxWindows];
  int count = ProcessWindows(run, windows, kMaxWindows);
  for (int i = 0; i < count && i < kMaxWindows; ++i) {
    if (match(windows[i])) return windows[i];
  }
  return NULL;
}
// Waits for such a window; null on time-out or once the process has ended.
template <typename Match>
HWND WaitForProcessWindow(ProcessRun* run, DWORD timeoutMs, Match match) {
  HWND found = NULL;
  PollUntil(timeoutMs, [&] {
    found = FindProcessWindow(run, match);
    return found != NULL || ProcessEnded(run);
  });
  return found;
}
// Whether the window's caption is exactly caption.
bool HasCaption(HWND window, const char* caption);
// Whether the window is laid out from the right (WS_EX_LAYOUTRTL): its
// client coordinates and drawing mirrored.
bool LaidOutFromTheRight(HWND window);
// Whether any visible top-level window of the process has this caption now.
bool HasWindowWithCaption(ProcessRun* run, const char* caption);
// Waits until `window` has been destroyed. True when it went within the time.
bool WaitForWindowGone(HWND window, DWORD timeoutMs = 15000);

// ---------------------------------------------------------------------------
// Controls and message boxes

// The child of `window` whose ID is `id` (the first in Z order), or NULL: what
// GetDlgItem answers, without its gap. Wine 10.0's GetDlgItem asks the server
// for the first child, then for that child and its siblings; a child the
// program destroys in between has left its parent's list but not yet its
// handle, and the server walks from it for ever (developing.md, "Wine 10").
// Every lookup in another program's windows goes through here.
HWND ControlOf(HWND window, int id);

// Controls of a dialog. A missing control reads as empty, hidden, disabled
// and unchecked, with an empty rectangle.
void ControlText(HWND dialog, int id, char* text, int size);
// The same in UTF-16, for texts that the ANSI code page cannot write.
void ControlTextW(HWND dialog, int id, wchar_t* text, int size);
void WindowTextW(HWND window, wchar_t* text, int size);
bool ControlVisible(HWND dialog, int id);  // the control's own WS_VISIBLE
bool ControlEnabled(HWND dialog, int id);
bool ControlChecked(HWND dialog, int id);
RECT ControlScreenRect(HWND dialog, int id);
// Clicks a push button or check box as a mouse would (BM_CLICK, posted so the
// driver never blocks on the program) and waits until it has been handled.
// A person cannot click a control that is missing, hidden or disabled: then
// nothing is posted and the result is false. False too when the program did
// not handle the click within WaitIdle's time.
bool ClickControl(HWND dialog, int id);
// Sends WM_COMMAND with the number as if the control had been used, whether
// or not it is enabled (posted, then waits until handled). False when it
// could not be posted or the program did not handle it in time.
bool PostCommand(HWND window, int id);
// The text of a message box's message.
void MessageBoxText(HWND box, char* text, int size);
void MessageBoxTextW(HWND box, wchar_t* text, int size);
// Answers a message box with IDOK, IDYES or IDNO (its button, as a click)
// and waits until the box has gone; false when it stayed.
bool AnswerMessageBox(HWND box, int answer);
// Presses a key at the window (WM_KEYDOWN/WM_KEYUP to the focused control).
void PressKey(HWND window, UINT virtualKey);
// The control of the window's thread that has the keyboard focus, or null.
HWND FocusedControl(HWND window);

// Waits until the thread that owns `window` has handled every message
// posted to it so far; returns false on time-out. Exact when the caller has
// named a probe control (SetIdleProbe) and the thread has a window holding
// one; otherwise it can only wait until the thread answers twice in a row.
bool WaitIdle(HWND window, DWORD timeoutMs = 5000);
// Names the probe WaitIdle posts through: probeOf(topLevel) returns a hidden
// static control of that window that is never drawn, or null. Its font
// value is changed for a moment and given back.
void SetIdleProbe(HWND (*probeOf)(HWND topLevel));

// ---------------------------------------------------------------------------
// The screen

// Screen pixels, read back exactly with BitBlt from the screen DC. Colour is
// 0x00BBGGRR.
// CLR_INVALID when the screen could not be read.
COLORREF ScreenPixel(int x, int y);
// A 32-bit DIB section of width x height pixels, top row first, each pixel
// 0x00RRGGBB at *bits; null when it cannot be made. The caller deletes it.
HBITMAP CreatePixelBitmap(HDC dc, int width, int height, void** bits);
// A width x height block of screen pixels, row by row from the top, into
// colours (width * height entries). One read for the whole block.
bool ScreenPixels(int x, int y, int width, int height, COLORREF* colours);
// What ReadSettledScreen found.
enum ScreenRead { kScreenUnreadable, kScreenUnsettled, kScreenSettled };
// The gap between the reads that must agree: longer than the 50 ms after
// which Wine copies the pixels of a window whose thread has not waited for
// messages since, so that a window still painting shows a change.
const DWORD kScreenSettleGapMs = 60;
const DWORD kScreenSettleTimeoutMs = 5000;
// The block as ScreenPixels reads it, once the screen has settled there:
// read again every kScreenSettleGapMs until two reads in a row are equal.
// A paint that has returned (PaintSettled) is not yet on the screen under
// Wine: its pixels reach the X server when the window's thread next waits
// for messages, and another client's read may be served before them. After
// timeoutMs the last read is in colours and the answer is kScreenUnsettled.
ScreenRead ReadSettledScreen(int x, int y, int width, int height,
                             COLORREF* colours,
                             DWORD timeoutMs = kScreenSettleTimeoutMs);
// One pixel of the screen once the whole of it has settled
// (ReadSettledScreen): a pixel alone stays the same while what it is waiting
// for has not come. CLR_INVALID when the screen could not be read, did not
// settle or does not hold (x, y).
COLORREF SettledScreenPixel(int x, int y);
// The point (x, y) of window's client area in screen coordinates.
POINT ClientToScreenPoint(HWND window, int x, int y);
// Waits until the paint that is due has returned, without asking for one:
// until the window and its children have no update region left (BeginPaint
// clears it as the paint starts) and then until a message sent after that
// has been answered, which the thread takes up only once the paint has
// returned. A window's first paint comes only when its thread's queue has
// gone idle, after every posted message, so a screen read right after the
// window shows may see its face not yet painted. Looks every pollMs. False
// after timeoutMs or when the window is gone.
bool PaintSettled(HWND window, DWORD timeoutMs = 10000,
                  DWORD pollMs = kPollMs);
// Invalidates the window (no erase) and waits until the paint that causes
// has returned (PaintSettled, looking without a pause, as the bench times
// it): the program's own loop paints. One paint per call, where
// RedrawWindow(RDW_UPDATENOW) from another process races the program's own
// paint. False after timeoutMs.
bool RepaintSettled(HWND window, DWORD timeoutMs = 10000);
// Repaints the window and its children synchronously (RedrawWindow with
// RDW_UPDATENOW); returns after its WM_PAINT has run, or false after
// timeoutMs.
bool RepaintNow(HWND window, DWORD timeoutMs = 10000);

// ---------------------------------------------------------------------------
// The keyboard

// Presses and lets go of the virtual key as a keyboard does (SendInput), so
// that it reaches whatever has the focus in the foreground window: window is
// made the foreground window first, and waited for as such. False when it
// did not become the foreground window or the input was not taken. The
// caller waits for what the key does.
bool TypeKey(HWND window, WORD virtualKey);

// ---------------------------------------------------------------------------
// Accessibility clients

// What an accessibility client reads of window and its visible child
// windows, in the order it meets them (the window, then its children in
// z-order): the name, value and description of each one's client object
// (oleacc's AccessibleObjectFromWindow with OBJID_CLIENT), those that are
// not empty, in that order.
std::vector<std::wstring> AccessibleTexts(HWND window);

// The state (STATE_SYSTEM_ bits) an accessibility client reads of window's
// client object; -1 when it has none.
long AccessibleState(HWND window);
