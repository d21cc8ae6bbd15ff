// The setup layer of the automation driver.
#include "setup_driver.h"

#include "standin/standin_log.h"

static const char kActiveSyncKey[] = "SOFTWARE\\Microsoft\\Windows CE Services";
static const char kAppPathKey[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";

// ---------------------------------------------------------------------------
// The programs under test

const char* SetupExePath() {
  static char path[MAX_PATH + 16];
  wsprintfA(path, "%ssetup.exe", ExeFolder());
  return path;
}

const char* StandInExePath() {
  static char path[MAX_PATH + 16];
  wsprintfA(path, "%sCeAppMgr.exe", ExeFolder());
  return path;
}

// ---------------------------------------------------------------------------
// ActiveSync's registration and the stand-in

// RegDeleteTree takes no view; the key's values and sub-keys go through a
// handle opened in the view, the empty key through RegDeleteKeyEx.
static void RemoveKeyIn(const char* path, RegistryView view) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0,
                    DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE |
                        KEY_SET_VALUE | view,
                    &key) != ERROR_SUCCESS) {
    return;
  }
  RegDeleteTreeA(key, NULL);
  RegCloseKey(key);
  RegDeleteKeyExA(HKEY_LOCAL_MACHINE, path, view, 0);
}

static void RemoveActiveSyncKeyIn(RegistryView view) {
  RemoveKeyIn(kActiveSyncKey, view);
}

void RemoveActiveSyncKey() {
  RemoveActiveSyncKeyIn(kView64);
  RemoveActiveSyncKeyIn(kView32);
}

void MakeNoAppManager() {
  RemoveActiveSyncKey();
  RemoveAppPathKey();
}

static HKEY CreateActiveSyncKey(RegistryView view) {
  HKEY key = NULL;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kActiveSyncKey, 0, NULL, 0,
                      KEY_SET_VALUE | view, NULL, &key, NULL) != ERROR_SUCCESS) {
    return NULL;
  }
  return key;
}

void SetActiveSyncKeyWithoutValue(RegistryView view) {
  RemoveActiveSyncKeyIn(view);
  HKEY key = CreateActiveSyncKey(view);
  if (key != NULL) RegCloseKey(key);
}

void SetInstalledDirRaw(DWORD type, const void* data, DWORD size,
                        RegistryView view) {
  HKEY key = CreateActiveSyncKey(view);
  if (key == NULL) return;
  RegSetValueExA(key, "InstalledDir", 0, type, (const BYTE*)data, size);
  RegCloseKey(key);
}

void SetInstalledDir(const char* folder, RegistryView view) {
  SetInstalledDirRaw(REG_SZ, folder, (DWORD)lstrlenA(folder) + 1, view);
}

void SetInstalledDir(const wchar_t* folder) {
  HKEY key = CreateActiveSyncKey(kOwnView);
  if (key == NULL) return;
  RegSetValueExW(key, L"InstalledDir", 0, REG_SZ, (const BYTE*)folder,
                 (DWORD)((lstrlenW(folder) + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

bool CopyStandIn(const char* folder) {
  char path[MAX_PATH * 2];
  JoinPath(path, sizeof(path), folder, "CeAppMgr.exe");
  return CopyFileA(StandInExePath(), path, FALSE) != FALSE;
}

void InstallStandIn(const char* folder, RegistryView view) {
  CopyStandIn(folder);
  SetInstalledDir(folder, view);
}

void RemoveAppPathKey() {
  RemoveKeyIn(kAppPathKey, kView64);
  RemoveKeyIn(kAppPathKey, kView32);
}

void SetAppPath(DWORD type, const char* value, RegistryView view) {
  HKEY key = NULL;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppPathKey, 0, NULL, 0,
                      KEY_SET_VALUE | view, NULL, &key, NULL) != ERROR_SUCCESS) {
    return;
  }
  RegSetValueExA(key, NULL, 0, type, (const BYTE*)value,
                 (DWORD)lstrlenA(value) + 1);
  RegCloseKey(key);
}

std::string ReadAppPath(RegistryView view) {
  char value[MAX_PATH * 4] = "";
  DWORD size = sizeof(value) - 1;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAppPathKey, 0, KEY_QUERY_VALUE | view,
                    &key) != ERROR_SUCCESS) {
    return "";
  }
  if (RegQueryValueExA(key, NULL, NULL, NULL, (BYTE*)value, &size) !=
      ERROR_SUCCESS) {
    value[0] = '\0';
  }
  RegCloseKey(key);
  return value;
}

std::string WindowsMobileFolder() {
  char windows[MAX_PATH];
  UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return "";
  char path[MAX_PATH * 2];
  JoinPath(path, sizeof(path), windows, "WindowsMobile");
  return path;
}

void SetStandInControl(const char* folder, const char* text) {
  WriteTestFile(folder, "ceappmgr.ctl", text);
}

int ReadStandInLog(const char* folder, char* buffer, int size) {
  if (!ReadTestFile(folder, "ceappmgr.log", buffer, size)) return 0;
  return CountLoggedRuns(buffer);
}

// ---------------------------------------------------------------------------
// setup.exe and its windows

int PageOf(HWND window) {
  if (!HasClass(window, kDialogClass)) return 0;
  for (int marker = IDD_PAGE_LANGUAGE; marker <= IDD_PAGE_CONFIRM; ++marker) {
    if (ControlOf(window, marker) != NULL) return marker;
  }
  for (int marker : {IDD_COPY_FOLDER, IDD_COPY_PROGRESS, IDD_SERVICE_PROGRESS}) {
    if (ControlOf(window, marker) != NULL) return marker;
  }
  return 0;
}

// The hidden marker control of a page, or null when window is no page.
static HWND PageMarker(HWND window) {
  int page = PageOf(window);
  return page != 0 ? ControlOf(window, page) : NULL;
}

bool StartSetup(SetupRun* run, const char* folder, const char* arguments,
                WORD showCommand) {
  SetIdleProbe(PageMarker);
  return StartProcess(run, SetupExePath(), folder, arguments, showCommand);
}

bool StartSetup(SetupRun* run, const wchar_t* folder) {
  SetIdleProbe(PageMarker);
  return StartProcess(run, SetupExePath(), folder);
}

HWND WaitForBackdrop(SetupRun* run, DWORD timeoutMs) {
  return WaitForProcessWindow(run, timeoutMs, [](HWND window) {
    return HasClass(window, kBackdropClass);
  });
}

HWND WaitForPage(SetupRun* run, int marker, DWORD timeoutMs) {
  HWND page = WaitForProcessWindow(run, timeoutMs, [&](HWND window) {
    return HasClass(window, kDialogClass) && ControlOf(window, marker) != NULL;
  });
  if (page != NULL) WaitIdle(page);
  return page;
}

HWND WaitForMessageBox(SetupRun* run, const char* caption, DWORD timeoutMs) {
  return WaitForProcessWindow(run, timeoutMs, [&](HWND window) {
    // Visible still once its marker was looked for: a page or copy window
    // being destroyed was visible when the windows were listed and has lost
    // its marker since, but DestroyWindow hides a window before its children
    // go, and nothing shows it again.
    return HasClass(window, kDialogClass) && PageMarker(window) == NULL &&
           IsWindowVisible(window) &&
           (caption == NULL || HasCaption(window, caption));
  });
}

// ---------------------------------------------------------------------------
// setup.ini

void SetupIni::Set(const char* section, const char* key,
                   const std::string& value) {
  Keys* keys = NULL;
  for (auto& s : sections_) {
    if (s.first == section) keys = &s.second;
  }
  if (keys == NULL) {
    sections_.push_back(std::make_pair(std::string(section), Keys()));
    keys = &sections_.back().second;
  }
  for (auto& k : *keys) {
    if (k.first == key) {
      k.second = value;
      return;
    }
  }
  keys->push_back(std::make_pair(std::string(key), value));
}

void SetupIni::Set(const char* section, const char* key, int value) {
  Set(section, key, std::to_string(value));
}

void SetupIni::SetColour(const char* section, const char* prefix, int red,
                         int green, int blue) {
  Set(section, (std::string(prefix) + "red").c_str(), red);
  Set(section, (std::string(prefix) + "green").c_str(), green);
  Set(section, (std::string(prefix) + "blue").c_str(), blue);
}

std::string SetupIni::Text() const {
  std::string text;
  for (const auto& s : sections_) {
    text += "[" + s.first + "]\r\n";
    for (const auto& k : s.second) text += k.first + "=" + k.second + "\r\n";
  }
  return text;
}

std::wstring SetupIni::WideText() const { return Widen(Text()); }
