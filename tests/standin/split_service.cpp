// A service of its own process, for the tests of Windows Mobile Device
// Center's connection services: installed under their names with the
// command line
//   "SplitService.exe" LOG [refuse | hold=EVENT]
// it appends "start NAME" to LOG when it runs and "stop NAME" when it is
// stopped, or, with refuse, "refused NAME" and stops at once with
// ERROR_DEVICE_NOT_CONNECTED as its exit code: a service that will not
// start. A stop takes a second, so that a test sees the setup wait for it;
// with hold, it first waits for the named event EVENT to be set (at most a
// minute), so that a picture can be taken of the setup while it waits.
#include <windows.h>

static const wchar_t* logPath;
static bool refuse;
static const wchar_t* holdEvent;
static SERVICE_STATUS_HANDLE statusHandle;
static SERVICE_STATUS status;
static HANDLE stopEvent;

static void Log(const char* what, const wchar_t* name) {
  char line[128];
  wsprintfA(line, "%s %ls\n", what, name);
  HANDLE file = CreateFileW(logPath, FILE_APPEND_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written;
  WriteFile(file, line, lstrlenA(line), &written, NULL);
  CloseHandle(file);
}

static void Report(DWORD state, DWORD exitCode) {
  status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  status.dwCurrentState = state;
  status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
  status.dwWin32ExitCode = exitCode;
  SetServiceStatus(statusHandle, &status);
}

static DWORD WINAPI Control(DWORD control, DWORD, LPVOID, LPVOID) {
  if (control == SERVICE_CONTROL_STOP) {
    Report(SERVICE_STOP_PENDING, 0);
    SetEvent(stopEvent);
  }
  return NO_ERROR;
}

static void WINAPI ServiceMain(DWORD argc, LPWSTR* argv) {
  const wchar_t* name = argc > 0 ? argv[0] : L"?";
  statusHandle = RegisterServiceCtrlHandlerExW(name, Control, NULL);
  if (refuse) {
    Log("refused", name);
    Report(SERVICE_STOPPED, ERROR_DEVICE_NOT_CONNECTED);
    return;
  }
  Log("start", name);
  Report(SERVICE_RUNNING, 0);
  WaitForSingleObject(stopEvent, INFINITE);
  HANDLE hold = holdEvent != NULL ? OpenEventW(SYNCHRONIZE, FALSE, holdEvent)
                                  : NULL;
  if (hold != NULL) {
    WaitForSingleObject(hold, 60000);
    CloseHandle(hold);
  }
  Sleep(1000);
  Log("stop", name);
  Report(SERVICE_STOPPED, 0);
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  logPath = argv[1];
  refuse = argc > 2 && lstrcmpW(argv[2], L"refuse") == 0;
  if (argc > 2 && lstrlenW(argv[2]) > 5 &&
      CompareStringW(LOCALE_INVARIANT, 0, argv[2], 5, L"hold=", 5) ==
          CSTR_EQUAL) {
    holdEvent = argv[2] + 5;
  }
  stopEvent = CreateEventW(NULL, TRUE, FALSE, NULL);
  SERVICE_TABLE_ENTRYW table[] = {{(LPWSTR)L"", ServiceMain}, {NULL, NULL}};
  return StartServiceCtrlDispatcherW(table) ? 0 : 1;
}
