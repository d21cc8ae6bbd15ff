// Hands one component to ActiveSync's application manager.
#include "install/command_line.h"
#include "install/install.h"

static const wchar_t kActiveSyncKey[] =
    L"SOFTWARE\\Microsoft\\Windows CE Services";
static const wchar_t kInstalledDir[] = L"InstalledDir";
// Where Windows keeps a program's path for starting it by name; Microsoft's
// guidance for device installers reads the application manager's here, and
// Windows Mobile Device Center registers it here.
static const wchar_t kAppPathKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";

// On 64-bit Windows HKLM\SOFTWARE has two views (WOW64 registry
// redirection): a 64-bit program reads the 64-bit view, a 32-bit program the
// 32-bit one under Wow6432Node. A 32-bit ActiveSync registers in the 32-bit
// view, and nothing documents where Windows Mobile Device Center writes, so
// the other view is read when the program's own lacks the key or the value.
// 32-bit Windows has one view and ignores the flag (Windows 2000 does not
// support it): there that read finds nothing the first did not. App Paths
// is read in both views likewise.
#ifdef _WIN64
static const REGSAM kOtherView = KEY_WOW64_32KEY;
#else
static const REGSAM kOtherView = KEY_WOW64_64KEY;
#endif

// Opens the ActiveSync key for reading in a registry view (0: the program's
// own) and asks for InstalledDir's data size into *size. Returns 1 when the
// value is there. *key is the open key, or NULL when it could not be opened.
static int OpenInstalledDir(REGSAM view, HKEY* key, DWORD* size) {
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kActiveSyncKey, 0, KEY_READ | view,
                    key) != 0) {
    *key = NULL;
    return 0;
  }
  DWORD type;
  *size = 0;
  return RegQueryValueExW(*key, kInstalledDir, NULL, &type, NULL, size) == 0;
}

static void CloseKeys(HKEY own, HKEY other) {
  if (other != NULL) RegCloseKey(other);
  if (own != NULL) RegCloseKey(own);
}

// The registry converts data between the A and W forms for the string
// types only; any other type comes as the bytes that were written, which
// the A form gave as text in the ANSI code page. So such data is read as
// ANSI text here too: buffer holds `length` bytes of it, in place of which
// it receives their characters (never more characters than bytes), within
// room characters, zero-filled behind them.
static void WidenRawData(wchar_t* buffer, DWORD length, unsigned room) {
  char* bytes = (char*)HeapAlloc(GetProcessHeap(), 0, length + 1);
  if (bytes == NULL) {
    buffer[0] = 0;
    return;
  }
  CopyMemory(bytes, buffer, length);
  ZeroMemory(buffer, room * sizeof(wchar_t));
  if (length > 0) {
    MultiByteToWideChar(CP_ACP, 0, bytes, (int)length, buffer, (int)room - 1);
  }
  HeapFree(GetProcessHeap(), 0, bytes);
}

// Reads InstalledDir, whose data size is size bytes, into a new zeroed
// buffer of size plus kAppManagerExtraRoom characters. Only size is offered
// to the read, so the data always ends in a zero inside the buffer, whatever
// type or terminator the value has. Returns null when the value cannot be
// read or is empty, else the buffer and its size in characters in *room.
static wchar_t* ReadInstalledDir(HKEY key, DWORD size, unsigned* room) {
  if (size > 0x7FFFFFFF / sizeof(wchar_t) - kAppManagerExtraRoom) return NULL;
  unsigned characters = size + kAppManagerExtraRoom;
  wchar_t* buffer = (wchar_t*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                        characters * sizeof(wchar_t));
  if (buffer == NULL) return NULL;
  DWORD type;
  DWORD offered = size;
  if (RegQueryValueExW(key, kInstalledDir, NULL, &type, (BYTE*)buffer,
                       &offered) != 0) {
    buffer[0] = 0;
  } else if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) {
    WidenRawData(buffer, offered, characters);
  }
  if (buffer[0] == 0) {
    HeapFree(GetProcessHeap(), 0, buffer);
    return NULL;
  }
  *room = characters;
  return buffer;
}

// Whether the ANSI code page writes path exactly: no character replaced by
// the default one ('?') or by a look-alike (WC_NO_BEST_FIT_CHARS). A system
// whose ANSI code page is UTF-8 writes every path, and refuses both flags.
static int AnsiWrites(const wchar_t* path) {
  if (GetACP() == CP_UTF8) return 1;
  BOOL usedDefault = FALSE;
  int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, -1,
                                   NULL, 0, NULL, &usedDefault);
  return length > 0 && !usedDefault;
}

// Whether CeAppMgr.exe reads its command line as ANSI or as Unicode cannot
// be asked of it. It comes from ActiveSync 3, which also ran on Windows 95,
// 98 and Me, where a program has no Unicode command line: it was made to
// read ANSI text (GetCommandLineA, or a C runtime's ANSI argv), and nothing
// suggests later versions changed that. Windows gives such a program the
// command line that CreateProcessW was given, converted to the ANSI code
// page, where a character the page lacks becomes '?' (or a look-alike) and
// the path names no file. So a path the ANSI code page cannot write is
// replaced, in place, by its short (8.3) form, which Windows forms from
// characters of the OEM code page (checked again here) and which names the
// same file whichever way it is read. Returns 1 when path can now be handed
// over, 0 when it cannot (no short names on the volume, none for this file,
// a short form that still cannot be written, or no room for it).
static int MakeAnsiReadable(wchar_t* path, unsigned size) {
  if (AnsiWrites(path)) return 1;
  wchar_t* shortPath = (wchar_t*)HeapAlloc(GetProcessHeap(), 0,
                                           size * sizeof(wchar_t));
  if (shortPath == NULL) return 0;
  DWORD length = GetShortPathNameW(path, shortPath, size);
  int readable = 0;
  if (length > 0 && length < size && AnsiWrites(shortPath)) {
    lstrcpyW(path, shortPath);
    readable = 1;
  }
  HeapFree(GetProcessHeap(), 0, shortPath);
  return readable;
}

// The quoted description file path of argument, made ANSI-readable as
// MakeAnsiReadable does, into quoted (kArgumentSize characters), quoted.
static LaunchResult ReadableArgument(const wchar_t* argument,
                                     wchar_t* quoted) {
  // Room for the path alone: the quotes stand outside it.
  wchar_t path[kArgumentSize];
  int length = lstrlenW(argument);
  if (length < 2 || length >= kArgumentSize) return kPathTooLong;
  lstrcpynW(path, argument + 1, length - 1);
  if (!MakeAnsiReadable(path, kArgumentSize - 2)) {
    return kFolderNameUnreadable;
  }
  quoted[0] = L'"';
  lstrcpyW(quoted + 1, path);
  length = lstrlenW(quoted);
  quoted[length] = L'"';
  quoted[length + 1] = 0;
  return kLaunched;
}

// Starts the command line in buffer from the current directory and waits
// for the process to end, whatever its exit code. Returns 0 when it could
// not be started.
static int RunAndWait(wchar_t* commandLine) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, 0, NULL, NULL,
                      &startup, &process)) {
    return 0;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return 1;
}

// Place 1, ActiveSync's own: InstalledDir's folder, from the own view or
// the other as OpenInstalledDir finds it, when something exists at its
// CeAppMgr.exe. The existence test runs on the path as it stands: no
// separator is added or removed, and environment references stay
// unexpanded. A folder of that name passes here and fails to start later.
// The keys stay open in *own and *other (each may be NULL) for the caller
// to close. Returns the path in a buffer of *room characters, or null.
static wchar_t* FromInstalledDir(HKEY* own, HKEY* other, unsigned* room) {
  DWORD size;
  *other = NULL;
  if (!OpenInstalledDir(0, own, &size) &&
      !OpenInstalledDir(kOtherView, other, &size)) {
    return NULL;
  }
  wchar_t* buffer =
      ReadInstalledDir(*other != NULL ? *other : *own, size, room);
  if (buffer != NULL && (!AppendAppManagerName(buffer, *room) ||
                         GetFileAttributesW(buffer) == INVALID_FILE_ATTRIBUTES)) {
    HeapFree(GetProcessHeap(), 0, buffer);
    buffer = NULL;
  }
  return buffer;
}

// A new zeroed buffer for a path of length characters (terminator
// included) and the command line built on it, its size in *room; null when
// the path is longer than any Windows takes.
static wchar_t* NewPathBuffer(DWORD length, unsigned* room) {
  if (length == 0 || length > kAppPathMax) return NULL;
  *room = length + kAppManagerExtraRoom;
  return (wchar_t*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                             *room * sizeof(wchar_t));
}

// Keeps buffer when it holds the path of an existing file (not a folder):
// the places after ActiveSync's own are taken only when they name the
// program itself. Else releases it and returns null.
static wchar_t* KeptWhenFile(wchar_t* buffer) {
  if (buffer == NULL) return NULL;
  DWORD attributes = IsPlainPath(buffer) ? GetFileAttributesW(buffer)
                                         : INVALID_FILE_ATTRIBUTES;
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return buffer;
  }
  HeapFree(GetProcessHeap(), 0, buffer);
  return NULL;
}

// Place 2, App Paths' registration of the program, read as Windows reads
// it for a program started by name: the key's default value, the full path,
// which may stand in double quotes and, as REG_EXPAND_SZ, hold environment
// references. Reads it in one registry view into a path buffer (*room
// characters); null when it is missing, of another type, longer than a
// path or no plain path, or names no file.
static wchar_t* FromAppPathIn(REGSAM view, unsigned* room) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kAppPathKey, 0, KEY_READ | view,
                    &key) != 0) {
    return NULL;
  }
  DWORD type;
  DWORD size = 0;
  wchar_t* value = NULL;
  if (RegQueryValueExW(key, NULL, NULL, &type, NULL, &size) == 0 &&
      size < kAppPathMax * sizeof(wchar_t)) {
    // Zeroed, with room for a terminator the data may lack, also behind an
    // odd byte; only size is offered, so a value grown since fails the read.
    value = (wchar_t*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                size + 2 * sizeof(wchar_t));
    DWORD offered = size;
    if (value != NULL &&
        (RegQueryValueExW(key, NULL, NULL, &type, (BYTE*)value, &offered) !=
             0 ||
         (type != REG_SZ && type != REG_EXPAND_SZ))) {
      value[0] = 0;
    }
  }
  RegCloseKey(key);
  if (value == NULL) return NULL;
  wchar_t* buffer = NULL;
  if (UnquotePath(value)) {
    int expand = type == REG_EXPAND_SZ;
#ifndef _WIN64
    // The 64-bit view's value names the 64-bit folders; 32-bit Windows
    // (and Vista) has no ProgramW6432, which then stays unexpanded.
    wchar_t probe[4];
    if (expand && view == kOtherView &&
        ExpandEnvironmentStringsW(L"%ProgramW6432%", probe, 4) > 0 &&
        probe[0] != '%') {
      UseNativeProgramFolders(value);
    }
#endif
    DWORD length = expand ? ExpandEnvironmentStringsW(value, NULL, 0)
                          : (DWORD)lstrlenW(value) + 1;
    buffer = NewPathBuffer(length, room);
    if (buffer != NULL && !expand) {
      lstrcpyW(buffer, value);
    } else if (buffer != NULL &&
               ExpandEnvironmentStringsW(value, buffer, length) > length) {
      buffer[0] = 0;  // grew between the two calls
    }
  }
  HeapFree(GetProcessHeap(), 0, value);
  return KeptWhenFile(buffer);
}

// Place 3: where Windows Mobile Device Center keeps the program, in the
// Windows folder (which need not be C:\Windows).
static wchar_t* FromWindowsFolder(unsigned* room) {
  UINT length = GetWindowsDirectoryW(NULL, 0);  // terminator included
  wchar_t* buffer = NewPathBuffer(length, room);
  if (buffer != NULL && (GetWindowsDirectoryW(buffer, length) >= length ||
                         !AppendWindowsMobileName(buffer, *room))) {
    buffer[0] = 0;
  }
  return KeptWhenFile(buffer);
}

// The first place that has the program: ActiveSync's InstalledDir, then
// App Paths in the own view and in the other, then the Windows folder. The
// keys stay open as FromInstalledDir leaves them.
static wchar_t* FindAppManager(HKEY* own, HKEY* other, unsigned* room) {
  wchar_t* buffer = FromInstalledDir(own, other, room);
  if (buffer == NULL) buffer = FromAppPathIn(0, room);
  if (buffer == NULL) buffer = FromAppPathIn(kOtherView, room);
  if (buffer == NULL) buffer = FromWindowsFolder(room);
  return buffer;
}

int AppManagerIsThere() {
  HKEY own;
  HKEY other;
  unsigned room = 0;
  wchar_t* buffer = FindAppManager(&own, &other, &room);
  if (buffer != NULL) HeapFree(GetProcessHeap(), 0, buffer);
  CloseKeys(own, other);
  return buffer != NULL;
}

LaunchResult RunAppManager(const wchar_t* const* arguments, int count,
                           LaunchReport report) {
  HKEY own;
  HKEY other;
  unsigned room = 0;
  wchar_t readable[kArgumentSize];
  LaunchResult result = kLaunched;
  wchar_t* buffer = FindAppManager(&own, &other, &room);
  if (buffer == NULL) {
    result = kActiveSyncNotSetUp;
  } else if (!MakeAnsiReadable(buffer, room)) {
    // ActiveSync's own folder is named so: moving the product's files
    // would not help, installing ActiveSync again (in its usual folder)
    // would.
    result = kAppManagerNameUnreadable;
  }
  // The path in quotes, then each description file after one blank.
  for (int i = 0; result == kLaunched && i < count; ++i) {
    result = ReadableArgument(arguments[i], readable);
    if (result == kLaunched &&
        !(i == 0 ? MakeCommandLine(buffer, room, readable)
                 : AppendArgument(buffer, room, readable))) {
      result = kCannotStart;
    }
  }
  if (result == kLaunched && !RunAndWait(buffer)) result = kCannotStart;
  if (result != kLaunched) report(result);
  if (buffer != NULL) HeapFree(GetProcessHeap(), 0, buffer);
  CloseKeys(own, other);
  return result;
}
