#include "device_center.h"

#include <stdlib.h>
#include <string.h>

#include "automation.h"

// The index parameters below pick from this array unchecked, so they must be 0 or 1.
const char* const kDeviceCenterServices[2] = {"RapiMgr", "WcesComm"};

// Wine's ntdll exports wine_get_version and Windows' own does not. The module is loaded in every
// process, so its handle can be had without loading it.
bool RunsOnWine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") !=
         NULL;
}

// The values `winecfg -v` writes for a Windows version (in both registry
// views, which may be one key).
struct VersionValue {
  HKEY root;
  const char* key;
  const char* name;
  DWORD type;         // REG_SZ or REG_DWORD
  // Numbers are kept as decimal text too, and SetWindowsVersion converts them for REG_DWORD rows.
  const char* win10;  // null: removed
  const char* win7;
};
static const char kNtKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion";
static const VersionValue kVersionValues[] = {
    {HKEY_LOCAL_MACHINE, kNtKey, "CurrentVersion", REG_SZ, "10.0", "6.1"},
    {HKEY_LOCAL_MACHINE, kNtKey, "CurrentMajorVersionNumber", REG_DWORD, "10",
     nullptr},
    {HKEY_LOCAL_MACHINE, kNtKey, "CurrentMinorVersionNumber", REG_DWORD, "0",
     nullptr},
    {HKEY_LOCAL_MACHINE, kNtKey, "CSDVersion", REG_SZ, "", "Service Pack 1"},
    {HKEY_LOCAL_MACHINE, kNtKey, "CurrentBuild", REG_SZ, "19043", "7601"},
    {HKEY_LOCAL_MACHINE, kNtKey, "CurrentBuildNumber", REG_SZ, "19043",
     "7601"},
    {HKEY_LOCAL_MACHINE, kNtKey, "ProductName", REG_SZ, "Windows 10 Pro",
     "Windows 7"},
    {HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Windows",
     "CSDVersion", REG_DWORD, "0", "256"},
    {HKEY_CURRENT_USER, "Software\\Wine", "Version", REG_SZ, nullptr,
     nullptr},
};

// Creates the key when it is missing, even for a removal. Removing a value that is already absent
// counts as success, so a value that never existed can be "put back".
static bool PutValue(HKEY root, const char* path, REGSAM view,
                     const char* name, DWORD type, const BYTE* data,
                     DWORD size, bool present) {
  HKEY key;
  if (RegCreateKeyExA(root, path, 0, NULL, 0, KEY_SET_VALUE | view, NULL,
                      &key, NULL) != 0) {
    return false;
  }
  LONG result = present ? RegSetValueExA(key, name, 0, type, data, size)
                        : RegDeleteValueA(key, name);
  RegCloseKey(key);
  return result == 0 || (!present && result == ERROR_FILE_NOT_FOUND);
}

bool BeginDeviceCenter(DeviceCenterStage* stage, const std::string& log,
                       const char** which) {
  stage->log = log;
  *which = NULL;
  stage->manager = OpenSCManagerA(NULL, NULL, SC_MANAGER_ALL_ACCESS);
  if (stage->manager == NULL) return false;
  for (const char* name : kDeviceCenterServices) {
    SC_HANDLE service =
        OpenServiceA(stage->manager, name, SERVICE_QUERY_STATUS);
    // The manager stays open in the stage on this return, and EndDeviceCenter closes it. A set
    // *which tells this failure from a manager that could not be opened.
    if (service != NULL) {
      CloseServiceHandle(service);
      *which = name;
      return false;
    }
  }
  return true;
}

bool SetWindowsVersion(DeviceCenterStage* stage, WindowsVersion version) {
  bool ok = true;
  for (const VersionValue& value : kVersionValues) {
    for (REGSAM view : {(REGSAM)KEY_WOW64_64KEY, (REGSAM)KEY_WOW64_32KEY}) {
      // Only the pointers to key and name are copied; they point at the table's string literals,
      // which outlive any stage. present stays false when the key or value is missing, which makes
      // EndDeviceCenter delete the value.
      SavedValue saved = {value.root, value.key, value.name, view,
                          false,      0,         {}};
      HKEY key;
      if (RegOpenKeyExA(value.root, value.key, 0, KEY_QUERY_VALUE | view,
                        &key) == 0) {
        DWORD size = 0;
        // The first query gives the type and size, the second fills the buffer made to that size.
        if (RegQueryValueExA(key, value.name, NULL, &saved.type, NULL,
                             &size) == 0) {
          saved.data.resize(size);
          saved.present = RegQueryValueExA(key, value.name, NULL, &saved.type,
                                           saved.data.data(), &size) == 0;
        }
        RegCloseKey(key);
      }
      // Saved before the write, so the old value is on record whatever the write does. A second
      // call appends its own set, and undoing backwards still ends at the first originals.
      stage->saved.push_back(saved);
      const char* text = version == kWindows10 ? value.win10 : value.win7;
      DWORD number = text != nullptr ? (DWORD)atoi(text) : 0;
      if (value.type == REG_DWORD) {
        ok &= PutValue(value.root, value.key, view, value.name, REG_DWORD,
                       (const BYTE*)&number, sizeof(number), text != nullptr);
      } else {
        // The size counts the terminating null: "7601" is written as 5 bytes.
        ok &= PutValue(value.root, value.key, view, value.name, REG_SZ,
                       (const BYTE*)(text != nullptr ? text : ""),
                       text != nullptr ? (DWORD)strlen(text) + 1 : 0,
                       text != nullptr);
      }
    }
  }
  return ok;
}

bool MakeDeviceCenterService(DeviceCenterStage* stage, int index, bool refuse,
                             bool preset, bool running, const char* hold,
                             DWORD* error) {
  const char* name = kDeviceCenterServices[index];
  std::string command = "\"" + std::string(ExeFolder()) +
                        "SplitService.exe\" \"" + stage->log + "\"";
  if (refuse) command += " refuse";
  if (hold != NULL) command += std::string(" hold=") + hold;
  SC_HANDLE service = CreateServiceA(
      stage->manager, name, name, SERVICE_ALL_ACCESS,
      SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
      command.c_str(), NULL, NULL, NULL, NULL, NULL);
  *error = service == NULL ? GetLastError() : 0;
  if (service == NULL) return false;
  // Recorded before the steps that can still fail, so EndDeviceCenter removes the service even
  // when this function returns false.
  stage->made.push_back(service);
  if (preset) {
    DWORD one = 1;
    // The service's key exists once CreateServiceA has succeeded, and the value goes in before the
    // start so that it is there when the service runs. PutValue gives no error code, so a fixed
    // one is reported.
    if (!PutValue(HKEY_LOCAL_MACHINE,
                  (std::string(kServicesKey) + name).c_str(), 0,
                  kSplitDisable, REG_DWORD, (const BYTE*)&one, sizeof(one),
                  true)) {
      *error = ERROR_ACCESS_DENIED;
      return false;
    }
  }
  if (!running) return true;
  if (!StartServiceA(service, 0, NULL)) {
    *error = GetLastError();
    return false;
  }
  SERVICE_STATUS status;
  // StartServiceA can return while the service is still starting, so success waits for the running
  // state.
  bool runs = PollUntil(10000, [&] {
    return QueryServiceStatus(service, &status) &&
           status.dwCurrentState == SERVICE_RUNNING;
  });
  *error = runs ? 0 : ERROR_SERVICE_REQUEST_TIMEOUT;
  return runs;
}

bool HoldsSplitDisable(int index) {
  HKEY key;
  std::string path = std::string(kServicesKey) + kDeviceCenterServices[index];
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE,
                    &key) != 0) {
    return false;
  }
  // A missing value, another type, or data larger than a DWORD, which makes the query fail, all
  // give false.
  DWORD type = 0, value = 0, size = sizeof(value);
  bool set = RegQueryValueExA(key, kSplitDisable, NULL, &type, (BYTE*)&value,
                              &size) == 0 &&
             type == REG_DWORD && value == 1;
  RegCloseKey(key);
  return set;
}

std::string ReadDeviceCenterLog(const DeviceCenterStage* stage) {
  std::string text;
  // Sharing for writing lets the log be read while a service has it open. At most its first 4096
  // bytes are returned.
  HANDLE file = CreateFileA(stage->log.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return text;
  char buffer[4096];
  DWORD read = 0;
  if (ReadFile(file, buffer, sizeof(buffer), &read, NULL)) {
    text.assign(buffer, read);
  }
  CloseHandle(file);
  return text;
}

bool EndDeviceCenter(DeviceCenterStage* stage) {
  bool ok = true;
  for (SC_HANDLE service : stage->made) {
    SERVICE_STATUS status;
    // The result is ignored because a service that was never started cannot be stopped; the poll
    // then finds it stopped already. The wait comes before the deletion, since a service still
    // running is only marked for removal.
    ControlService(service, SERVICE_CONTROL_STOP, &status);
    PollUntil(10000, [&] {
      return QueryServiceStatus(service, &status) &&
             status.dwCurrentState == SERVICE_STOPPED;
    });
    ok &= DeleteService(service) != 0;
    CloseServiceHandle(service);
  }
  stage->made.clear();
  // Last saved first: where both views are one key, the second view's
  // saved value is the first one's written value.
  for (auto saved = stage->saved.rbegin(); saved != stage->saved.rend();
       ++saved) {
    // With one key behind both views, an original "A" overwritten by "B" was saved as "A", then
    // "B". Backwards, "B" is written first and "A" last, so "A" remains.
    ok &= PutValue(saved->root, saved->key, saved->view, saved->name,
                   saved->type, saved->data.data(), (DWORD)saved->data.size(),
                   saved->present);
  }
  stage->saved.clear();
  if (stage->manager != NULL) CloseServiceHandle(stage->manager);
  // With both lists empty and the manager null, a second call has nothing to undo and returns
  // true.
  stage->manager = NULL;
  return ok;
}
