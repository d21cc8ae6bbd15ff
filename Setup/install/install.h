#pragma once

#include <windows.h>

// Thread routine of the installation worker: hands each selected component
// that names a description file to the application manager, in slot order,
// and stops at the first failure. Leaves the outcome in
// setupState.installOk. Always returns 0.
DWORD WINAPI InstallWorker(LPVOID parameter);

// Runs ActiveSync's CeAppMgr.exe on argument (a quoted description file
// path) and waits for it to end. ActiveSync's folder is InstalledDir in the
// program's own registry view, or the other view's when the own one lacks
// the key or the value. Sets setupState.installOk to 1 when it ran,
// else shows why in a message box (no owner) and sets it to 0. Worker thread.
void RunAppManager(const char* argument);

// Fails the current component with a message box (caption "Installation
// Failed", no owner) and sets setupState.installOk to 0.
void FailInstallation(const char* message);
