// Hands one component to ActiveSync's application manager.
#include "driver/setup_state.h"
#include "install/command_line.h"
#include "install/install.h"

static const char kSetUpActiveSync[] =
    "Please set up Active Sync on this computer and then re-start this "
    "installation";
static const char kReinstallActiveSync[] =
    "Please re-install Active Sync on this computer and then re-start this "
    "installation";

void FailInstallation(const char* message) {
  // No owner: the box belongs to the worker thread and blocks only it, while
  // the main thread keeps the backdrop painted.
  MessageBoxA(NULL, message, "Installation Failed", MB_ICONERROR);
  setupState.installOk = 0;
}

// Reads InstalledDir into a new zeroed buffer of its reported size plus
// kAppManagerExtraRoom bytes. Only the reported size is offered to the read,
// so the data always ends in a zero inside the buffer, whatever type or
// terminator the value has. Returns null when the value cannot be read or is
// empty, else the buffer and its size in *room.
static char* ReadInstalledDir(HKEY key, unsigned* room) {
  DWORD type;
  DWORD size = 0;
  if (RegQueryValueExA(key, "InstalledDir", NULL, &type, NULL, &size) != 0) {
    return NULL;
  }
  if (size > 0x7FFFFFFF - kAppManagerExtraRoom) return NULL;
  char* buffer = (char*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                  size + kAppManagerExtraRoom);
  if (buffer == NULL) return NULL;
  DWORD offered = size;
  if (RegQueryValueExA(key, "InstalledDir", NULL, &type, (BYTE*)buffer,
                       &offered) != 0 ||
      buffer[0] == '\0') {
    HeapFree(GetProcessHeap(), 0, buffer);
    return NULL;
  }
  *room = size + kAppManagerExtraRoom;
  return buffer;
}

// Starts the command line in buffer from the current directory and waits
// for the process to end, whatever its exit code. Returns 0 when it could
// not be started.
static int RunAndWait(char* commandLine) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL,
                      &startup, &process)) {
    return 0;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return 1;
}

void RunAppManager(const char* argument) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows CE Services",
                    0, KEY_READ, &key) != 0) {
    FailInstallation(kSetUpActiveSync);
    return;
  }
  unsigned room;
  char* buffer = ReadInstalledDir(key, &room);
  if (buffer == NULL) {
    FailInstallation(kSetUpActiveSync);
    RegCloseKey(key);
    return;
  }
  // The existence test runs on the path as it stands: no separator is added
  // or removed, and environment references stay unexpanded. A folder of that
  // name passes here and fails to start below.
  if (!AppendAppManagerName(buffer, room) ||
      GetFileAttributesA(buffer) == INVALID_FILE_ATTRIBUTES) {
    FailInstallation(kSetUpActiveSync);
  } else if (!MakeCommandLine(buffer, room, argument) || !RunAndWait(buffer)) {
    FailInstallation(kReinstallActiveSync);
  } else {
    RegCloseKey(key);
    HeapFree(GetProcessHeap(), 0, buffer);
    setupState.installOk = 1;
    return;
  }
  HeapFree(GetProcessHeap(), 0, buffer);
  RegCloseKey(key);
}
