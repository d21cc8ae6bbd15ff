#pragma once

#include <windows.h>

// What became of one component's hand-over to the application manager.
enum LaunchResult {
  kLaunched,            // CeAppMgr.exe ran and ended, whatever its exit code
  kActiveSyncNotSetUp,  // no application manager anywhere: not in
                        // InstalledDir's folder, not under App Paths in
                        // either view, not in the Windows folder's
                        // WindowsMobile
  kCannotStart,         // CeAppMgr.exe is there but did not start, or the
                        // command line to start it does not fit
  kNameOverSlot,        // the name in setup.ini did not fit its slot
  kNameNotValid,        // the name holds a double quote or control character
  kPathTooLong,         // the description file's full path does not fit
  kFolderNameUnreadable,  // the full path of the description file holds
                          // characters that the ANSI code page lacks, and
                          // has no short form without
  kAppManagerNameUnreadable,  // likewise the full path of CeAppMgr.exe: the
                              // product's folder is not at fault
  kLaunchResultCount
};

// Says a failed result to the user; the worker's, passed to RunAppManager.
typedef void (*LaunchReport)(LaunchResult result);

// A box of the installation's failures: text with the failed caption
// ([texts] failedcaption), the error icon, buttons (MB_OK, MB_YESNO), the
// setup's reading order and no owner window. Returns the button chosen.
// Either thread.
int ShowFailureBox(const wchar_t* text, UINT buttons);

// Thread routine of the installation worker: hands each selected component
// that names a description file to the application manager, in slot order,
// one run per component and stopping at the first failure; with [general]
// onerun=1, all of them in one run, once every one's path is built. Shows
// each failure in a message box. Alone writes setupState.installOk: 1 while
// every launch has succeeded, 0 after a failure. Always returns 0.
DWORD WINAPI InstallWorker(LPVOID parameter);

// Runs the application manager on count (1 to kArgumentsMax) arguments,
// each a quoted description file path, in one run, and waits for it to end.
// CeAppMgr.exe is looked for in this order, the first place that has it
// taken: InstalledDir's folder (ActiveSync's key in the program's own
// registry view, or the other view's when the own one lacks the key or the
// value; something of that name need only exist there); the default value
// of App Paths\CEAPPMGR.EXE, own view then other (a file, its path possibly
// quoted and, as REG_EXPAND_SZ, expanded); the WindowsMobile folder of the
// Windows folder (a file). On failure calls report at once, while the
// ActiveSync key (and the path's buffer) is still held, then lets them go.
// Where the ANSI code page cannot write the full path of CeAppMgr.exe or of
// a description file, that path goes in its short (8.3) form; without one
// nothing is started. Returns what happened: kLaunched, kActiveSyncNotSetUp
// (none of the three places has it), kAppManagerNameUnreadable,
// kFolderNameUnreadable, kPathTooLong or kCannotStart.
// Worker thread.
LaunchResult RunAppManager(const wchar_t* const* arguments, int count,
                           LaunchReport report);

// Whether RunAppManager would find CeAppMgr.exe now, in any of its three
// places; nothing is started. Either thread.
int AppManagerIsThere();
