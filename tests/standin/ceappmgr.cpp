// Stands in for ActiveSync's application manager in the Wine tests. Each run
// appends what the setup handed it to ceappmgr.log beside the exe and then
// behaves as ceappmgr.ctl beside the exe asks:
//   exit=N      end with exit code N (default 0)
//   sleep=MS    wait MS milliseconds before ending
//   removeon=R  during run number R (1-based, counted from the log) delete
//               the InstalledDir registration, as an uninstall would
//   hold=NAME   wait until the named event NAME is set before ending, so
//               that a test decides when the run ends
//   crash       end with an access violation
// The log gets the run's start first, so a run that crashes or is killed
// still shows, and a line "end" when the run ends by itself: a test reads
// from it whether the application manager has ended.
#include <windows.h>

#include "standin_log.h"

static const char kActiveSyncKey[] = "SOFTWARE\\Microsoft\\Windows CE Services";

// Reads a whole small file into buffer, NUL-terminated; empty when missing.
static void ReadSmallFile(const char* path, char* buffer, DWORD size) {
  buffer[0] = '\0';
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL,
                            OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD got = 0;
  if (!ReadFile(file, buffer, size - 1, &got, NULL)) got = 0;
  buffer[got] = '\0';
  CloseHandle(file);
}

static void AppendText(HANDLE file, const char* text) {
  DWORD written;
  WriteFile(file, text, lstrlenA(text), &written, NULL);
}

// What follows "key=" at the start of a line of control, or null when the
// key is absent.
static const char* ControlEntry(const char* control, const char* key) {
  int keyLength = lstrlenA(key);
  for (const char* line = control; *line;) {
    if (CompareStringA(LOCALE_INVARIANT, 0, line, keyLength, key, keyLength) ==
            CSTR_EQUAL &&
        line[keyLength] == '=') {
      return line + keyLength + 1;
    }
    while (*line && *line != '\n') ++line;
    if (*line == '\n') ++line;
  }
  return NULL;
}

// The decimal value after "key=" at the start of a line of control, or
// fallback when the key is absent.
static int ControlValue(const char* control, const char* key, int fallback) {
  const char* p = ControlEntry(control, key);
  if (p == NULL) return fallback;
  int sign = 1;
  if (*p == '-') {
    sign = -1;
    ++p;
  }
  int value = 0;
  while (*p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
  return sign * value;
}

// The text after "key=" at the start of a line of control, up to the line's
// end, into value (size bytes); empty when the key is absent.
static void ControlText(const char* control, const char* key, char* value,
                        int size) {
  value[0] = '\0';
  const char* p = ControlEntry(control, key);
  if (p == NULL) return;
  int n = 0;
  while (n < size - 1 && p[n] && p[n] != '\r' && p[n] != '\n') {
    value[n] = p[n];
    ++n;
  }
  value[n] = '\0';
}

static int HasLine(const char* control, const char* word) {
  int length = lstrlenA(word);
  for (const char* line = control; *line;) {
    if (CompareStringA(LOCALE_INVARIANT, 0, line, length, word, length) ==
            CSTR_EQUAL &&
        (line[length] == '\0' || line[length] == '\r' || line[length] == '\n')) {
      return 1;
    }
    while (*line && *line != '\n') ++line;
    if (*line == '\n') ++line;
  }
  return 0;
}

// An uninstall takes ActiveSync's registration away wherever it is, so
// both registry views lose it, whichever view this build of the stand-in
// reads by default (32-bit Windows ignores the view flags).
static void RemoveInstalledDir() {
  static const REGSAM kViews[2] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};
  for (int i = 0; i < 2; ++i) {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kActiveSyncKey, 0,
                      KEY_SET_VALUE | kViews[i], &key) == ERROR_SUCCESS) {
      RegDeleteValueA(key, "InstalledDir");
      RegCloseKey(key);
    }
  }
}

// Appends the texts, joined, to the log in one write, so that a reader sees
// none or all of it.
static void AppendLog(const char* path, const char* a, const char* b,
                      const char* c, const char* d, const char* e) {
  static char entry[8192];
  entry[0] = '\0';
  const char* const parts[5] = {a, b, c, d, e};
  for (int i = 0; i < 5; ++i) {
    if (lstrlenA(entry) + lstrlenA(parts[i]) < (int)sizeof(entry)) {
      lstrcatA(entry, parts[i]);
    }
  }
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ, NULL,
                            OPEN_ALWAYS, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  AppendText(file, entry);
  CloseHandle(file);
}

// The folder of this exe with its trailing backslash, in a form the A file
// functions take: its short (8.3) form when the ANSI code page cannot write
// its name, as for a folder named in another script.
static void OwnFolder(char* folder, int size) {
  wchar_t wide[MAX_PATH];
  DWORD length = GetModuleFileNameW(NULL, wide, MAX_PATH);
  if (length >= MAX_PATH) length = 0;
  while (length > 0 && wide[length - 1] != L'\\') --length;
  wide[length] = 0;
  BOOL lossy = FALSE;
  if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, folder, size,
                          NULL, &lossy) == 0) {
    folder[0] = '\0';
  }
  wchar_t shortForm[MAX_PATH];
  if (lossy && GetShortPathNameW(wide, shortForm, MAX_PATH) != 0) {
    WideCharToMultiByte(CP_ACP, 0, shortForm, -1, folder, size, NULL, NULL);
  }
}

static LONG WINAPI EndAtFault(EXCEPTION_POINTERS* fault) {
  (void)fault;
  return EXCEPTION_EXECUTE_HANDLER;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                   int showCommand) {
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)showCommand;
  char folder[MAX_PATH];
  OwnFolder(folder, MAX_PATH);

  char path[MAX_PATH + 16];
  static char log[65536];
  wsprintfA(path, "%sceappmgr.log", folder);
  ReadSmallFile(path, log, sizeof(log));
  int run = CountLoggedRuns(log) + 1;

  char directory[MAX_PATH + 1];
  DWORD got = GetCurrentDirectoryA(sizeof(directory), directory);
  if (got == 0 || got >= sizeof(directory)) directory[0] = '\0';
  AppendLog(path, "cmd=", GetCommandLineA(), "\ncwd=", directory, "\n");

  static char control[4096];
  wsprintfA(path, "%sceappmgr.ctl", folder);
  ReadSmallFile(path, control, sizeof(control));
  if (ControlValue(control, "removeon", 0) == run) RemoveInstalledDir();
  int sleep = ControlValue(control, "sleep", 0);
  if (sleep > 0) Sleep((DWORD)sleep);
  char hold[MAX_PATH];
  ControlText(control, "hold", hold, sizeof(hold));
  if (hold[0] != '\0') {
    // Ended by the test's job if the event never comes.
    HANDLE release = CreateEventA(NULL, TRUE, FALSE, hold);
    if (release != NULL) {
      WaitForSingleObject(release, INFINITE);
      CloseHandle(release);
    }
  }
  if (HasLine(control, "crash")) {
    // Wine hands an unhandled fault to its debugger, whose dialog would wait
    // for a person; ending at the top-level filter ends the process with the
    // fault's code, as a crash without a debugger does.
    SetUnhandledExceptionFilter(EndAtFault);
    // Written through a volatile pointer so the compiler cannot turn the
    // null store into a trap instruction of its own: the fault must be a
    // real access violation.
    volatile int* volatile nowhere = NULL;
    *nowhere = 0;
  }
  wsprintfA(path, "%sceappmgr.log", folder);
  AppendLog(path, "end\n", "", "", "", "");
  return ControlValue(control, "exit", 0);
}
