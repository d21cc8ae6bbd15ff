// runbundle.exe: runs the bundled Wine test programs on a real Windows (or
// under Wine) between a save and a restore of ActiveSync's registry key and
// the application manager's App Paths registration (key_views.h), and
// ends with the line "N passed, N failed" that scripts/test prints too.
//   runbundle [x86_64|i686]... [--gtest_ARG]...   run (default: every target
//                                                 this Windows can run)
//   runbundle save                                save the key (by hand)
//   runbundle restore                             put the saved key back
// The bundle's layout: run-tests.cmd, and per target a folder with
// wine_tests.exe, setup.exe, setupcheck.exe, CeAppMgr.exe, SplitService.exe
// and this program.
// The saved key is <bundle>\saved-key.txt until it has been put back; the
// test programs' output goes to <bundle>\logs\<target>.log.
#include <windows.h>
#include <shlwapi.h>

#include "automation.h"
#include "key_views.h"

static const char* const kTargets[] = {"x86_64", "i686"};
enum { kTargetCount = 2, kLine = 4096 };

struct Counts {
  int passed;
  int failed;
  int skipped;
  bool summary;  // GoogleTest's "[==========] N tests ... ran." line came
};

// The process-wide record: the bundle's paths, the running test program and
// whether the key still waits to be put back.
static struct {
  char bundle[MAX_PATH];     // with a trailing backslash
  char savedKey[MAX_PATH + 32];
  HANDLE child;              // the test program while it runs
  HANDLE job;                // holds it: killing this program ends the tests
  volatile LONG restoring;   // 1 once a restore has begun
  HANDLE restoreEnded;       // set when that restore has ended
  volatile LONG interrupted; // Ctrl+C or Ctrl+Break seen
  HANDLE log;
} g;

// ---------------------------------------------------------------------------
// Output

static void WriteOut(const char* text, DWORD length) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, NULL);
  if (g.log != NULL) WriteFile(g.log, text, length, &written, NULL);
}

// Prints one line (wsprintfA format, at most 1024 characters) to the console
// and the open log.
static void Say(const char* format, ...) {
  char line[1100];
  va_list args;
  va_start(args, format);
  int length = wvsprintfA(line, format, args);
  va_end(args);
  lstrcpyA(line + length, "\r\n");
  WriteOut(line, (DWORD)length + 2);
}

// ---------------------------------------------------------------------------
// The saved key

static bool Exists(const char* path) {
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// Rebuilds both views from the saved file and deletes it; says how it went.
static bool PutSavedKeyBack() {
  if (!Exists(g.savedKey)) return true;
  char error[300];
  if (!RestoreKeyViews(g.savedKey, error, sizeof(error))) {
    Say("runbundle: the registry key was NOT restored: %s.", error);
    Say("runbundle: restore it with: runbundle restore (the saved key is %s)",
        g.savedKey);
    return false;
  }
  DeleteFileA(g.savedKey);
  Say("runbundle: HKLM\\SOFTWARE\\Microsoft\\Windows CE Services and App "
      "Paths\\CEAPPMGR.EXE restored (both views).");
  return true;
}

// The split services tests install SplitService.exe as RapiMgr and
// WcesComm and remove them after each test; a test program ended half way
// (Ctrl+C, a time-out) leaves them. Only a service of those names whose
// program is SplitService.exe is removed here: never Windows Mobile Device
// Center's own, which runs from svchost.exe.
static void RemoveLeftTestServices() {
  SC_HANDLE manager = OpenSCManagerA(NULL, NULL, SC_MANAGER_CONNECT);
  if (manager == NULL) return;
  for (const char* name : {"RapiMgr", "WcesComm"}) {
    SC_HANDLE service = OpenServiceA(
        manager, name, SERVICE_QUERY_CONFIG | SERVICE_STOP | DELETE);
    if (service == NULL) continue;
    static BYTE buffer[8192];
    QUERY_SERVICE_CONFIGA* config = (QUERY_SERVICE_CONFIGA*)buffer;
    DWORD needed;
    if (QueryServiceConfigA(service, config, sizeof(buffer), &needed) &&
        config->lpBinaryPathName != NULL &&
        StrStrIA(config->lpBinaryPathName, "SplitService.exe") != NULL) {
      SERVICE_STATUS status;
      ControlService(service, SERVICE_CONTROL_STOP, &status);
      if (DeleteService(service)) {
        Say("runbundle: the tests' service %s, left by an ended test, removed.",
            name);
      }
    }
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
}

// Puts the saved key back once, whoever asks first (the run's end or a
// console close); the file goes only when that worked. Whoever asks second
// waits a while for the first: a console close must not end the process
// in the middle of a restore.
static bool RestoreSavedKey() {
  if (InterlockedExchange(&g.restoring, 1) != 0) {
    if (g.restoreEnded != NULL) WaitForSingleObject(g.restoreEnded, 4000);
    return true;
  }
  RemoveLeftTestServices();
  bool ok = PutSavedKeyBack();
  if (g.restoreEnded != NULL) SetEvent(g.restoreEnded);
  return ok;
}

// Ctrl+C and Ctrl+Break end the test program (it has the same console) and
// this program carries on to the restore. Closing the console, logging off
// or shutting down leave a few seconds: restore then and there.
static BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    InterlockedExchange(&g.interrupted, 1);
    return TRUE;
  }
  if (g.child != NULL) {
    if (g.job != NULL) TerminateJobObject(g.job, 0xDEAD);
    TerminateProcess(g.child, 0xDEAD);
    WaitForSingleObject(g.child, 2000);
  }
  RestoreSavedKey();
  return FALSE;
}

// ---------------------------------------------------------------------------
// Counting GoogleTest's summary

static bool StartsWith(const char* text, const char* prefix) {
  int length = lstrlenA(prefix);
  return lstrlenA(text) >= length &&
         CompareStringA(LOCALE_INVARIANT, 0, text, length, prefix, length) ==
             CSTR_EQUAL;
}

// The number that follows prefix at the start of line, or -1.
static int NumberAfter(const char* line, const char* prefix) {
  if (!StartsWith(line, prefix)) return -1;
  const char* p = line + lstrlenA(prefix);
  if (*p < '0' || *p > '9') return -1;
  int n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) n = n * 10 + (*p - '0');
  return n;
}

// GoogleTest's summary: "[==========] N tests from M test suites ran.",
// then "[  PASSED  ] N tests." and, when there are any, "[  SKIPPED ] N
// tests, listed below:" and "[  FAILED  ] N tests, listed below:". The
// lines of single tests ("[  FAILED  ] Suite.Name (5 ms)") hold no number
// where the count stands.
static void CountLine(const char* line, Counts* counts) {
  int n = NumberAfter(line, "[==========] ");
  if (n >= 0 && StrStrA(line, " ran.") != NULL) counts->summary = true;
  if (!counts->summary) return;
  n = NumberAfter(line, "[  PASSED  ] ");
  if (n >= 0) counts->passed = n;
  n = NumberAfter(line, "[  FAILED  ] ");
  if (n >= 0) counts->failed = n;
  n = NumberAfter(line, "[  SKIPPED ] ");
  if (n >= 0) counts->skipped = n;
}

// ---------------------------------------------------------------------------
// Running one target

// Runs folder\wine_tests.exe with the extra arguments, copies its output to
// the console and the log as it comes, and counts its summary.
static bool RunTestProgram(const char* folder, const char* extra,
                           Counts* counts) {
  char exe[MAX_PATH + 32];
  wsprintfA(exe, "%swine_tests.exe", folder);
  static char commandLine[8192];
  if (lstrlenA(exe) + lstrlenA(extra) + 8 > (int)sizeof(commandLine)) return false;
  wsprintfA(commandLine, "\"%s\"%s", exe, extra);

  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
  HANDLE readEnd = NULL;
  HANDLE writeEnd = NULL;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process = {};
  BOOL started = CreateProcessA(exe, commandLine, NULL, NULL, TRUE,
                                CREATE_SUSPENDED, NULL, folder, &startup,
                                &process);
  CloseHandle(writeEnd);
  if (!started) {
    Say("runbundle: cannot start %s (error %lu)", exe, GetLastError());
    CloseHandle(readEnd);
    return false;
  }
  // Should this program be killed, the job's last handle closes and the
  // tests end with it instead of rewriting the key after its restore. Where
  // jobs cannot nest (before Windows 8, inside a job) the tests run without.
  if (g.job != NULL) AssignProcessToJobObject(g.job, process.hProcess);
  ResumeThread(process.hThread);
  g.child = process.hProcess;

  char line[kLine];
  int length = 0;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(readEnd, chunk, sizeof(chunk), &got, NULL) && got > 0) {
    WriteOut(chunk, got);
    for (DWORD i = 0; i < got; ++i) {
      char c = chunk[i];
      if (c == '\n' || length == kLine - 1) {
        while (length > 0 && line[length - 1] == '\r') --length;
        line[length] = '\0';
        CountLine(line, counts);
        length = 0;
      }
      if (c != '\n') line[length++] = c;
    }
  }
  line[length] = '\0';
  CountLine(line, counts);
  CloseHandle(readEnd);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  g.child = NULL;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!counts->summary) Say("runbundle: the test program ended (exit code 0x%lx) before its summary", code);
  return counts->summary;
}

// ---------------------------------------------------------------------------
// What a failure report needs about this machine

// The face a font name really draws with: Windows may substitute another
// face, and Wine answers GetTextFace with the name asked for even where its
// font replacements draw a Liberation face (its family name too), so the
// outline metrics' full name is shown beside the family name.
static void DescribeFont(const char* face) {
  HDC screen = GetDC(NULL);
  LOGFONTA wanted = {};
  wanted.lfHeight = -20;
  lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
  HFONT font = CreateFontIndirectA(&wanted);
  HGDIOBJ kept = SelectObject(screen, font);
  static char metrics[4096];
  OUTLINETEXTMETRICA* outline = (OUTLINETEXTMETRICA*)metrics;
  const char* familyName = "(no outline metrics)";
  const char* fullName = "";
  if (GetOutlineTextMetricsA(screen, 0, NULL) <= sizeof(metrics) &&
      GetOutlineTextMetricsA(screen, sizeof(metrics), outline) != 0) {
    familyName = metrics + (UINT_PTR)outline->otmpFamilyName;
    fullName = metrics + (UINT_PTR)outline->otmpFullName;
  }
  SelectObject(screen, kept);
  DeleteObject(font);
  ReleaseDC(NULL, screen);
  Say("  font \"%s\" draws as \"%s\" (full name \"%s\")", face, familyName,
      fullName);
}

static void DescribeMachine() {
  typedef LONG(WINAPI * GetVersionFn)(OSVERSIONINFOW*);
  // GetVersionEx reports what the manifest admits to; ntdll tells the truth.
  GetVersionFn getVersion = (GetVersionFn)(void*)GetProcAddress(
      GetModuleHandleA("ntdll.dll"), "RtlGetVersion");
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  if (getVersion != NULL) getVersion(&version);
  const char* wine = GetProcAddress(GetModuleHandleA("ntdll.dll"),
                                    "wine_get_version") != NULL ? " (Wine)" : "";
  Say("runbundle: Windows %lu.%lu.%lu%s", version.dwMajorVersion,
      version.dwMinorVersion, version.dwBuildNumber, wine);
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  HDC screen = GetDC(NULL);
  int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(NULL, screen);
  Say("  screen %dx%d, work area (%ld, %ld)-(%ld, %ld), %d dpi",
      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), work.left,
      work.top, work.right, work.bottom, dpi);
  typedef HRESULT(WINAPI * IsEnabled)(BOOL*);
  HMODULE dwm = LoadLibraryA("dwmapi.dll");
  IsEnabled isEnabled = dwm == NULL ? NULL
      : (IsEnabled)(void*)GetProcAddress(dwm, "DwmIsCompositionEnabled");
  BOOL composed = FALSE;
  if (isEnabled != NULL && FAILED(isEnabled(&composed))) composed = FALSE;
  Say("  desktop composition %s", composed ? "on (window shadows)" : "off");
  if (dwm != NULL) FreeLibrary(dwm);
  DescribeFont("Arial");
  DescribeFont("Times New Roman");
}

// ---------------------------------------------------------------------------
// The run

// Whether this Windows runs 64-bit programs: always for this program's
// x86_64 build; for the i686 build only under WOW64.
static bool Runs64Bit() {
  if (sizeof(void*) == 8) return true;
  BOOL wow64 = FALSE;
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

static bool IsTarget(const char* word) {
  for (const char* target : kTargets) {
    if (lstrcmpiA(word, target) == 0) return true;
  }
  return false;
}

static void FindBundle() {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
  path[length < MAX_PATH ? length : MAX_PATH - 1] = '\0';
  // <bundle>\<target>\runbundle.exe: two levels up.
  for (int cut = 0; cut < 2; ++cut) {
    char* slash = NULL;
    for (char* p = path; *p; ++p) {
      if (*p == '\\') slash = p;
    }
    if (slash != NULL) *slash = '\0';
  }
  wsprintfA(g.bundle, "%s\\", path);
  wsprintfA(g.savedKey, "%ssaved-key.txt", g.bundle);
}

static int Run(int argc, char** argv) {
  const char* targets[kTargetCount];
  int count = 0;
  static char extra[4096];
  extra[0] = '\0';
  for (int i = 1; i < argc; ++i) {
    if (IsTarget(argv[i]) && count < kTargetCount) {
      targets[count++] = argv[i];
    } else if (argv[i][0] == '-' && argv[i][1] == '-' &&
               lstrlenA(extra) + lstrlenA(argv[i]) + 4 < (int)sizeof(extra)) {
      lstrcatA(extra, " \"");
      lstrcatA(extra, argv[i]);
      lstrcatA(extra, "\"");
    } else {
      Say("runbundle: unknown argument \"%s\"", argv[i]);
      Say("0 passed, 1 failed");
      return 2;
    }
  }
  if (count == 0) {
    if (Runs64Bit()) targets[count++] = "x86_64";
    targets[count++] = "i686";
  }
  if (!CanWriteMachineKeys()) {
    Say("runbundle: cannot write under HKEY_LOCAL_MACHINE: run run-tests.cmd "
        "from an administrator prompt.");
    Say("0 passed, 1 failed");
    return 2;
  }
  char error[300];
  // A run that was killed left its saved key: that one holds the key as it
  // was before any test, so it is put back rather than saved over.
  if (Exists(g.savedKey)) {
    Say("runbundle: an earlier run did not finish; restoring its saved key first.");
    if (!RestoreSavedKey()) {
      Say("0 passed, 1 failed");
      return 2;
    }
    InterlockedExchange(&g.restoring, 0);
    ResetEvent(g.restoreEnded);
  }
  if (!SaveKeyViews(g.savedKey, error, sizeof(error))) {
    DeleteFileA(g.savedKey);
    Say("runbundle: %s; no test was run.", error);
    Say("0 passed, 1 failed");
    return 2;
  }
  Say("runbundle: HKLM\\SOFTWARE\\Microsoft\\Windows CE Services and App "
      "Paths\\CEAPPMGR.EXE saved (both views) to %s", g.savedKey);
  DescribeMachine();

  g.job = CreateKillingJob();
  int passed = 0;
  int failed = 0;
  char logs[MAX_PATH + 16];
  wsprintfA(logs, "%slogs", g.bundle);
  CreateDirectoryA(logs, NULL);
  for (int t = 0; t < count; ++t) {
    char folder[MAX_PATH + 16];
    wsprintfA(folder, "%s%s\\", g.bundle, targets[t]);
    if (g.interrupted) {
      Say("runbundle: interrupted; %s not run", targets[t]);
      ++failed;
      continue;
    }
    char logPath[MAX_PATH + 32];
    wsprintfA(logPath, "%s\\%s.log", logs, targets[t]);
    g.log = CreateFileA(logPath, GENERIC_WRITE, FILE_SHARE_READ, NULL,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (g.log == INVALID_HANDLE_VALUE) g.log = NULL;
    Say("== %s tests", targets[t]);
    Counts counts = {};
    bool complete = RunTestProgram(folder, extra, &counts);
    // A program that crashed or hung before its summary counts as one failure.
    passed += counts.passed;
    failed += counts.failed + (complete ? 0 : 1);
    Say("runbundle: %s: %d passed, %d failed, %d skipped%s", targets[t],
        counts.passed, counts.failed, counts.skipped,
        complete ? "" : ", no summary");
    if (g.log != NULL) CloseHandle(g.log);
    g.log = NULL;
  }
  if (!RestoreSavedKey()) ++failed;
  Say("%d passed, %d failed", passed, failed);
  return failed == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  FindBundle();
  g.restoreEnded = CreateEventA(NULL, TRUE, FALSE, NULL);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  if (argc == 2 && lstrcmpiA(argv[1], "save") == 0) {
    char error[300];
    if (!SaveKeyViews(g.savedKey, error, sizeof(error))) {
      Say("runbundle: %s", error);
      return 1;
    }
    Say("runbundle: saved to %s", g.savedKey);
    return 0;
  }
  if (argc == 2 && lstrcmpiA(argv[1], "restore") == 0) {
    if (!Exists(g.savedKey)) {
      Say("runbundle: nothing to restore (no %s)", g.savedKey);
      return 0;
    }
    return RestoreSavedKey() ? 0 : 1;
  }
  return Run(argc, argv);
}
