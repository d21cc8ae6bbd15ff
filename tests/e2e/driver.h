// The automation driver: starts setup.exe in a prepared folder under Wine and
// drives it the way a person would, from outside the process. Every wait has
// a time-out, so a hung setup fails its test instead of the suite; the driver
// only ever kills the process it started (and what that process started).
#pragma once

#include <windows.h>

// Where the build put the programs under test (next to wine_tests.exe).
const char* SetupExePath();    // setup.exe
const char* StandInExePath();  // CeAppMgr.exe, the application manager stand-in

// Makes a fresh, empty folder "<temp>\setup tests\<name>" (the blank is on
// purpose: program folders usually hold one) and writes its path into path
// (size bytes). Whatever an earlier run left there is deleted first.
void MakeTestFolder(const char* name, char* path, int size);
// Writes text to folder\relative, creating sub-folders. Returns false on error.
bool WriteTestFile(const char* folder, const char* relative, const char* text);
bool WriteTestBytes(const char* folder, const char* relative, const void* data,
                    DWORD size);
// Reads folder\relative into buffer (NUL-terminated); false if missing.
bool ReadTestFile(const char* folder, const char* relative, char* buffer,
                  int size);

// ActiveSync registration: HKLM\SOFTWARE\Microsoft\Windows CE Services.
// HKLM\SOFTWARE has a 64-bit and a 32-bit view in the 64-bit prefix; the
// x86_64 setup.exe reads the 64-bit one first, a 32-bit ActiveSync writes
// the 32-bit one.
enum RegistryView { kView64 = KEY_WOW64_64KEY, kView32 = KEY_WOW64_32KEY };
void RemoveActiveSyncKey();  // no key at all, in either view
void SetActiveSyncKeyWithoutValue(RegistryView view = kView64);  // key, no InstalledDir
void SetInstalledDir(const char* folder, RegistryView view = kView64);  // REG_SZ
void SetInstalledDirRaw(DWORD type, const void* data, DWORD size,
                        RegistryView view = kView64);
// Copies the stand-in into folder\CeAppMgr.exe and registers folder.
void InstallStandIn(const char* folder, RegistryView view = kView64);
// Control file read by the stand-in on each run (folder\ceappmgr.ctl):
// lines "exit=N", "sleep=MS", "removeon=RUN" (delete InstalledDir during
// that 1-based run), "hold=NAME" (wait until the named event NAME is set),
// "crash". Empty text: exit 0 at once.
void SetStandInControl(const char* folder, const char* text);
// The stand-in's log (folder\ceappmgr.log): for each run, when it starts,
// two lines, each ended by a bare "\n": "cmd=<GetCommandLineA>" and
// "cwd=<current directory>"; then, when it ends by itself (not by a crash or
// a kill), the line "end". Returns the number of runs logged (0 when there
// is no log) and copies the log into buffer.
int ReadStandInLog(const char* folder, char* buffer, int size);

// A job that ends everything in it when its last handle closes: setup.exe
// and whatever it started, so ending a test also ends a stand-in that is
// still sleeping or has hung.
HANDLE CreateKillingJob();

struct SetupRun {
  PROCESS_INFORMATION process;
  HANDLE job;  // holds setup.exe and every stand-in it starts; may be null
  DWORD exitCode;
  bool ended;
};

// Starts setup.exe with the current directory `folder` and the given extra
// command line text (may be NULL) and show command (STARTF_USESHOWWINDOW).
// Returns false when it could not be started.
bool StartSetup(SetupRun* run, const char* folder, const char* arguments = NULL,
                WORD showCommand = SW_SHOWNORMAL);
// Waits for the process to end; true when it ended within timeoutMs (its exit
// code is then in run->exitCode). On time-out kills it and returns false.
bool WaitForExit(SetupRun* run, DWORD timeoutMs = 15000);
// Kills the process (and any stand-in it started) if it still runs and
// closes the handles. Call always; calling it twice is harmless.
void EndSetup(SetupRun* run);

// The visible top-level windows of the process, in z-order (topmost first).
// Returns how many there are; at most max are written to windows.
int ProcessWindows(SetupRun* run, HWND* windows, int max);
// The backdrop: the visible top-level window of class "SETUP" of the process.
HWND WaitForBackdrop(SetupRun* run, DWORD timeoutMs = 15000);
// A page: a visible top-level dialog of the process holding a control with
// the marker number (102 to 106). Returns once the page has settled (WaitIdle);
// null on time-out.
HWND WaitForPage(SetupRun* run, int marker, DWORD timeoutMs = 15000);
// A message box: a visible top-level dialog of the process with the caption
// that is not a page (the worker's boxes have no owner). Null on time-out.
HWND WaitForMessageBox(SetupRun* run, const char* caption,
                       DWORD timeoutMs = 15000);
// The text of a message box's message.
void MessageBoxText(HWND box, char* text, int size);
// Whether any visible top-level window of the process has this caption now.
bool HasWindowWithCaption(SetupRun* run, const char* caption);
// Waits until `window` (a page or a message box) has been destroyed. True
// when it went within the time.
bool WaitForWindowGone(HWND window, DWORD timeoutMs = 15000);

// Controls of a page. A missing control reads as empty, hidden, disabled and
// unchecked, with an empty rectangle.
void ControlText(HWND page, int id, char* text, int size);
bool ControlVisible(HWND page, int id);  // the control's own WS_VISIBLE
bool ControlEnabled(HWND page, int id);
bool ControlChecked(HWND page, int id);
RECT ControlScreenRect(HWND page, int id);
// Clicks a push button or check box as a mouse would (BM_CLICK, posted so the
// driver never blocks on the setup) and waits until the setup has handled it.
// A person cannot click a control that is missing, hidden or disabled: then
// nothing is posted and the result is false. False too when the setup did
// not handle the click within WaitIdle's time.
bool ClickControl(HWND page, int id);
// Sends WM_COMMAND with the number as if the control had been used, whether
// or not it is enabled (posted, then waits until handled). False when it
// could not be posted or the setup did not handle it in time.
bool PostCommand(HWND window, int id);
// Answers a message box with IDOK, IDYES or IDNO (its button, as a click)
// and waits until the box has gone; false when it stayed.
bool AnswerMessageBox(HWND box, int answer);
// Presses a key at the window (WM_KEYDOWN/WM_KEYUP to the focused control).
void PressKey(HWND page, UINT virtualKey);
// Waits until the setup's thread that owns `window` has handled every
// message posted to it so far; returns false on time-out. Exact while a
// page of that thread is open; otherwise (a message box alone) it can only
// wait until the thread answers twice in a row.
bool WaitIdle(HWND window, DWORD timeoutMs = 5000);

// Screen pixels, read back exactly with BitBlt from the screen DC. Colour is
// 0x00BBGGRR.
// CLR_INVALID when the screen could not be read.
COLORREF ScreenPixel(int x, int y);
// A width x height block of screen pixels, row by row from the top, into
// colours (width * height entries). One read for the whole block.
bool ScreenPixels(int x, int y, int width, int height, COLORREF* colours);
// The point (x, y) of window's client area in screen coordinates.
POINT ClientToScreenPoint(HWND window, int x, int y);
// Invalidates the window (no erase) and waits until the paint that causes
// has returned: the setup's own loop paints, and RepaintSettled waits until
// the window and its children have no update region left (BeginPaint
// clears it as the paint starts) and then until a message sent after that
// has been answered, which the thread takes up only once the paint has
// returned. One paint per call, where RedrawWindow(RDW_UPDATENOW) from
// another process races the setup's own paint. False after timeoutMs.
bool RepaintSettled(HWND window, DWORD timeoutMs = 10000);
// Repaints the window and its children synchronously (RedrawWindow with
// RDW_UPDATENOW); returns after its WM_PAINT has run, or false after
// timeoutMs.
bool RepaintNow(HWND window, DWORD timeoutMs = 10000);
