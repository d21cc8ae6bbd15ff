#include "install/split_services.h"

const wchar_t* const kSplitServiceNames[kSplitServiceCount] = {L"RapiMgr",
                                                               L"WcesComm"};

static const wchar_t kServicesKey[] =
    L"SYSTEM\\CurrentControlSet\\Services\\";
// Read by the service control manager when it starts a service of a shared
// svchost group (Microsoft, "Changes to Service Host grouping in Windows
// 10"): 1 keeps the service in its group's process.
static const wchar_t kSplitDisable[] = L"SvcHostSplitDisable";

// Opens the service's key (HKLM\SYSTEM is one key for both registry views)
// with access; 0 or the system's error.
static LONG OpenServiceKey(int which, REGSAM access, HKEY* key) {
  wchar_t path[64];
  lstrcpyW(path, kServicesKey);
  lstrcatW(path, kSplitServiceNames[which]);
  return RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, access, key);
}

static int SplitDisabled(int which) {
  HKEY key;
  if (OpenServiceKey(which, KEY_QUERY_VALUE, &key) != 0) return 0;
  DWORD type;
  DWORD value = 0;
  DWORD size = sizeof(value);
  int set = RegQueryValueExW(key, kSplitDisable, NULL, &type, (BYTE*)&value,
                             &size) == 0 &&
            type == REG_DWORD && size == sizeof(value) && value == 1;
  RegCloseKey(key);
  return set;
}

// The manifest names Windows 10 among the supported systems, so
// GetVersionExW reports the version itself rather than Windows 8's.
static int ThisWindowsSplits() {
  OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExW(&version)) return 0;
  return SplitsServiceHosts(version.dwMajorVersion, version.dwBuildNumber);
}

int ReadSplitState(SplitService* services) {
  int splits = ThisWindowsSplits();
  ZeroMemory(services, kSplitServiceCount * sizeof(SplitService));
  SC_HANDLE manager = splits ? OpenSCManagerW(NULL, NULL, SC_MANAGER_CONNECT)
                             : NULL;
  if (manager == NULL) return 0;
  for (int i = 0; i < kSplitServiceCount; ++i) {
    SC_HANDLE service =
        OpenServiceW(manager, kSplitServiceNames[i], SERVICE_QUERY_STATUS);
    if (service == NULL) continue;  // ERROR_SERVICE_DOES_NOT_EXIST and so on
    services[i].exists = 1;
    services[i].splitDisabled = SplitDisabled(i);
    CloseServiceHandle(service);
  }
  CloseServiceHandle(manager);
  return OffersSplitMend(splits, services, kSplitServiceCount);
}

enum { kServicePollMs = 100 };

// Polls the service until it reaches state, at most kServiceWaitMs. Returns
// 0 or the reason it did not: the status query's error, the exit code of a
// service that stopped while it was to run, or the time-out.
static DWORD AwaitState(SC_HANDLE service, DWORD state) {
  for (int poll = 0; poll <= kServiceWaitMs / kServicePollMs; ++poll) {
    SERVICE_STATUS status;
    if (!QueryServiceStatus(service, &status)) return GetLastError();
    if (status.dwCurrentState == state) return 0;
    if (state == SERVICE_RUNNING &&
        status.dwCurrentState == SERVICE_STOPPED) {
      return status.dwWin32ExitCode != 0 ? status.dwWin32ExitCode
                                         : ERROR_SERVICE_NOT_ACTIVE;
    }
    Sleep(kServicePollMs);
  }
  return ERROR_SERVICE_REQUEST_TIMEOUT;
}

// Stops the service (one already stopped answers ERROR_SERVICE_NOT_ACTIVE),
// then starts it. A service that has services depending on it running
// refuses to stop (ERROR_DEPENDENT_SERVICES_RUNNING): those are not stopped
// here, the refusal is reported.
static DWORD Restart(SC_HANDLE service) {
  SERVICE_STATUS status;
  if (!ControlService(service, SERVICE_CONTROL_STOP, &status) &&
      GetLastError() != ERROR_SERVICE_NOT_ACTIVE) {
    return GetLastError();
  }
  DWORD error = AwaitState(service, SERVICE_STOPPED);
  if (error != 0) return error;
  if (!StartServiceW(service, 0, NULL)) return GetLastError();
  return AwaitState(service, SERVICE_RUNNING);
}

static DWORD Mend(SC_HANDLE manager, int which) {
  HKEY key;
  LONG error = OpenServiceKey(which, KEY_SET_VALUE, &key);
  if (error != 0) return (DWORD)error;
  DWORD one = 1;
  error = RegSetValueExW(key, kSplitDisable, 0, REG_DWORD, (const BYTE*)&one,
                         sizeof(one));
  RegCloseKey(key);
  if (error != 0) return (DWORD)error;
  SC_HANDLE service = OpenServiceW(
      manager, kSplitServiceNames[which],
      SERVICE_QUERY_STATUS | SERVICE_STOP | SERVICE_START);
  if (service == NULL) return GetLastError();
  DWORD result = Restart(service);
  CloseServiceHandle(service);
  return result;
}

int MendSplitServices(const SplitService* services, MendProgress progress,
                      MendFailure* failure) {
  failure->service = 0;
  SC_HANDLE manager = OpenSCManagerW(NULL, NULL, SC_MANAGER_CONNECT);
  failure->error = manager == NULL ? GetLastError() : 0;
  for (int i = 0; manager != NULL && i < kSplitServiceCount; ++i) {
    if (!services[i].exists) continue;
    progress(kSplitServiceNames[i]);
    failure->service = i;
    failure->error = Mend(manager, i);
    if (failure->error != 0) break;
  }
  if (manager != NULL) CloseServiceHandle(manager);
  return failure->error == 0;
}
