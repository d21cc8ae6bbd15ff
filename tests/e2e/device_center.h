// The stage for Windows Mobile Device Center's connection services, shared
// by their Wine tests and the preview's walk: the tests' own logging
// service (SplitService.exe) installed as RapiMgr and WcesComm, and the
// Windows version the next process sees, set as `winecfg -v` sets it; all
// of it taken down again by EndDeviceCenter. Wine's service manager is
// real; its Windows version is a setting of the prefix.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The services' names, as the service manager and their keys know them,
// their key's parent and the value that sets them to run together.
extern const char* const kDeviceCenterServices[2];  // RapiMgr, WcesComm
const char kServicesKey[] = "SYSTEM\\CurrentControlSet\\Services\\";
const char kSplitDisable[] = "SvcHostSplitDisable";

// The Windows versions the tests set: Windows 10 build 19043 (the services
// split apart) and Windows 7 SP1 (before any split).
enum WindowsVersion { kWindows10, kWindows7 };

// A registry value as it was before the stage wrote it.
struct SavedValue {
  HKEY root;
  const char* key;
  const char* name;
  REGSAM view;
  bool present;
  DWORD type;
  std::vector<BYTE> data;
};

struct DeviceCenterStage {
  SC_HANDLE manager;
  std::vector<SC_HANDLE> made;  // the services this stage installed
  std::vector<SavedValue> saved;
  std::string log;              // the services' log file
};

// Whether this runs under Wine, where the Windows version can be set.
bool RunsOnWine();

// Opens the service manager into stage, the services to log to log. False
// when it cannot be opened, or when this Windows has a RapiMgr or WcesComm
// of its own (Device Center's, never touched): *which names it then.
bool BeginDeviceCenter(DeviceCenterStage* stage, const std::string& log,
                       const char** which);
// Sets the Windows version processes started from now on see, saving what
// it overwrites. False when a value could not be written.
bool SetWindowsVersion(DeviceCenterStage* stage, WindowsVersion version);
// Installs SplitService.exe (beside this program) as service index of
// kDeviceCenterServices: refusing to start (refuse), with its value already
// written (preset), running (running), and with hold an event's name, a
// stop waiting for that event (at most a minute) before it ends. False,
// with GetLastError's code in *error, when it could not be made or run.
bool MakeDeviceCenterService(DeviceCenterStage* stage, int index, bool refuse,
                             bool preset, bool running, const char* hold,
                             DWORD* error);
// Whether service index's key holds SvcHostSplitDisable = 1.
bool HoldsSplitDisable(int index);
// What the services wrote to their log ("start NAME", "stop NAME",
// "refused NAME", one a line); empty when there is none.
std::string ReadDeviceCenterLog(const DeviceCenterStage* stage);
// Stops and removes the services the stage made (their keys, with any value
// written in them, go with them) and puts the Windows version back, last
// saved first. False when a service could not be removed or a value not
// put back.
bool EndDeviceCenter(DeviceCenterStage* stage);
