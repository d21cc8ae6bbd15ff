// Folders whose paths are longer than MAX_PATH allows the "A" file calls:
// made, written and removed through the wide calls and the \\?\ form.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace deep_folder {

inline std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  int count = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0],
                                  (int)wide.size());
  wide.resize(count > 0 ? count - 1 : 0);
  return wide;
}

inline std::wstring LongForm(const std::string& path) {
  return L"\\\\?\\" + Wide(path);
}

inline bool WriteLongPathFile(const std::string& path,
                              const std::string& bytes) {
  HANDLE file = CreateFileW(LongForm(path).c_str(), GENERIC_WRITE, 0, NULL,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL);
  CloseHandle(file);
  return ok && written == bytes.size();
}

// Nested folders of long names under base, making a path of `length`
// characters. Returns the deepest folder.
inline std::string MakeDeepFolder(const std::string& base, size_t length) {
  std::string path = base;
  for (int n = 0; path.size() < length; ++n) {
    size_t room = length - path.size() - 1;
    size_t part = room > 60 ? 50 : room;
    std::string name = "deep " + std::to_string(n) + " ";
    name += std::string(part > name.size() ? part - name.size() : 0, 'd');
    name.resize(part);
    path += "\\" + name;
    EXPECT_TRUE(CreateDirectoryW(LongForm(path).c_str(), NULL))
        << path.size() << " error " << GetLastError();
  }
  return path;
}

// Removes deep's file `name` and the folders from deep up to, not
// including, base: too long for the driver's clean-up of the test folders.
inline void RemoveDeepFolder(const std::string& base, const std::string& deep,
                             const char* name) {
  DeleteFileW(LongForm(deep + "\\" + name).c_str());
  for (std::string dir = deep; dir.size() > base.size();
       dir.resize(dir.rfind('\\'))) {
    RemoveDirectoryW(LongForm(dir).c_str());
  }
}

}  // namespace deep_folder
