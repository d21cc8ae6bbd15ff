#pragma once

#include <windows.h>

// What became of one component's hand-over to the application manager.
enum LaunchResult {
  kLaunched,            // CeAppMgr.exe ran and ended, whatever its exit code
  kActiveSyncNotSetUp,  // no InstalledDir in either view, or no CeAppMgr.exe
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

// Thread routine of the installation worker: hands each selected component
// that names a description file to the application manager, in slot order,
// and stops at the first failure, which it shows in a message box. Alone
// writes setupState.installOk: 1 while every launch has succeeded, 0 after
// a failure. Always returns 0.
DWORD WINAPI InstallWorker(LPVOID parameter);

// Runs ActiveSync's CeAppMgr.exe on argument (a quoted description file
// path) and waits for it to end. ActiveSync's folder is InstalledDir in the
// program's own registry view, or the other view's when the own one lacks
// the key or the value. On failure calls report at once, while the registry
// key (and the folder's buffer, once read) is still held, then lets them go.
// Where the ANSI code page cannot write the full path of CeAppMgr.exe or of
// the description file, that path goes in its short (8.3) form; without one
// nothing is started. Returns what happened: kLaunched, kActiveSyncNotSetUp,
// kAppManagerNameUnreadable, kFolderNameUnreadable, kPathTooLong or
// kCannotStart.
// Worker thread.
LaunchResult RunAppManager(const wchar_t* argument, LaunchReport report);
