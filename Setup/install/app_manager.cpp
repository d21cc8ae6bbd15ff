// Hands one component to ActiveSync's application manager.
#include "install/command_line.h"
#include "install/install.h"

static const char kActiveSyncKey[] = "SOFTWARE\\Microsoft\\Windows CE Services";

// On 64-bit Windows HKLM\SOFTWARE has two views (WOW64 registry
// redirection): a 64-bit program reads the 64-bit view, a 32-bit program the
// 32-bit one under Wow6432Node. A 32-bit ActiveSync registers in the 32-bit
// view, and nothing documents where Windows Mobile Device Center writes, so
// the other view is read when the program's own lacks the key or the value.
// 32-bit Windows has one view and ignores the flag (Windows 2000 does not
// support it): there that read finds nothing the first did not.
#ifdef _WIN64
static const REGSAM kOtherView = KEY_WOW64_32KEY;
#else
static const REGSAM kOtherView = KEY_WOW64_64KEY;
#endif

// Opens the ActiveSync key for reading in a registry view (0: the program's
// own) and asks for InstalledDir's data size into *size. Returns 1 when the
// value is there. *key is the open key, or NULL when it could not be opened.
static int OpenInstalledDir(REGSAM view, HKEY* key, DWORD* size) {
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kActiveSyncKey, 0, KEY_READ | view,
                    key) != 0) {
    *key = NULL;
    return 0;
  }
  DWORD type;
  *size = 0;
  return RegQueryValueExA(*key, "InstalledDir", NULL, &type, NULL, size) == 0;
}

static void CloseKeys(HKEY own, HKEY other) {
  if (other != NULL) RegCloseKey(other);
  if (own != NULL) RegCloseKey(own);
}

// Reads InstalledDir, whose data size is size, into a new zeroed buffer of
// size plus kAppManagerExtraRoom bytes. Only size is offered to the read, so
// the data always ends in a zero inside the buffer, whatever type or
// terminator the value has. Returns null when the value cannot be read or is
// empty, else the buffer and its size in *room.
static char* ReadInstalledDir(HKEY key, DWORD size, unsigned* room) {
  if (size > 0x7FFFFFFF - kAppManagerExtraRoom) return NULL;
  char* buffer = (char*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                  size + kAppManagerExtraRoom);
  if (buffer == NULL) return NULL;
  DWORD type;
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

LaunchResult RunAppManager(const char* argument, LaunchReport report) {
  HKEY own;
  HKEY other = NULL;  // opened only when the own view lacks the value
  DWORD size;
  char* buffer = NULL;
  unsigned room;
  LaunchResult result = kLaunched;
  if (!OpenInstalledDir(0, &own, &size) &&
      !OpenInstalledDir(kOtherView, &other, &size)) {
    result = kActiveSyncNotSetUp;
  } else if ((buffer = ReadInstalledDir(other != NULL ? other : own, size,
                                        &room)) == NULL) {
    result = kActiveSyncNotSetUp;
  } else if (!AppendAppManagerName(buffer, room) ||
             GetFileAttributesA(buffer) == INVALID_FILE_ATTRIBUTES) {
    // The existence test runs on the path as it stands: no separator is
    // added or removed, and environment references stay unexpanded. A
    // folder of that name passes here and fails to start below.
    result = kActiveSyncNotSetUp;
  } else if (!MakeCommandLine(buffer, room, argument) || !RunAndWait(buffer)) {
    result = kCannotStart;
  }
  if (result != kLaunched) report(result);
  if (buffer != NULL) HeapFree(GetProcessHeap(), 0, buffer);
  CloseKeys(own, other);
  return result;
}
