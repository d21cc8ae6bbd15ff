// Unix commands from a Wine test: Wine starts a Unix program like any
// other, and tells the Unix path of a file. On Windows neither is there.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The Unix path of a Windows path under Wine, else empty.
inline std::string UnixPath(const std::string& windowsPath) {
  typedef char*(CDECL * UnixNameFunction)(LPCWSTR);
  UnixNameFunction unixName = (UnixNameFunction)(void*)GetProcAddress(
      GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
  if (unixName == NULL) return std::string();
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide, MAX_PATH);
  char* name = unixName(wide);
  if (name == NULL) return std::string();
  std::string result(name);
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// Starts a shell command; Wine gives no handle for a Unix process, so the
// caller waits for its effect instead.
inline bool RunUnix(const std::string& command) {
  std::string line = "/bin/sh -c \"" + command + "\"";
  std::vector<char> buffer(line.begin(), line.end());
  buffer.push_back('\0');
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(NULL, buffer.data(), NULL, NULL, FALSE, 0, NULL, NULL,
                      &startup, &process))
    return false;
  if (process.hProcess) {
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hProcess);
  }
  if (process.hThread) CloseHandle(process.hThread);
  return true;
}
