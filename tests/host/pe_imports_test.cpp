// The setup is started from a download folder, where any DLL it imports
// beyond the system's own could be planted beside it. These checks read the
// built exes and allow only the DLLs that every Windows loads from System32;
// comctl32 in particular must never be imported, not even delay-loaded,
// because the setup loads it itself by full path.
#include <gtest/gtest.h>
#include <ctype.h>
#include <stdint.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

#include "pe_file.h"

namespace {

bool IsAllowedDll(const std::string& name) {
  static const char* const kAllowed[] = {"kernel32.dll", "user32.dll",
                                         "gdi32.dll", "advapi32.dll",
                                         "msvcrt.dll"};
  for (const char* allowed : kAllowed)
    if (strcasecmp(name.c_str(), allowed) == 0) return true;
  return false;
}

// Every function setup.exe imports, on either target. Windows resolves
// imports before any of the program's code runs: one that a Windows lacks
// stops the exe from starting there at all. Each of these is documented by
// Microsoft from Windows XP at the latest (the user32, gdi32 and advapi32
// ones, GetUserDefaultUILanguage and the profile and string functions from
// Windows 2000; the kernel32 process, file, heap and module functions from
// Windows XP, as far back as the pages go), so the shipped exe runs on
// Windows XP and later and never on 95, 98 or Me, which lack the wide
// functions. A function that is not here fails the test: look up its
// documented minimum, and call anything newer than Windows XP through
// GetProcAddress, as setup.exe does SetDefaultDllDirectories.
struct AllowedImports {
  const char* dll;
  const char* functions[80];
};
const AllowedImports kAllowedImports[] = {
    {"kernel32.dll",
     "CloseHandle", "CreateDirectoryW", "CreateFileW", "CreateProcessW",
     "CreateThread", "DeleteFileW", "ExitProcess", "ExpandEnvironmentStringsW",
     "FindResourceW", "FlushFileBuffers", "FormatMessageW", "GetACP",
     "GetCommandLineW", "GetCurrentDirectoryW", "GetDiskFreeSpaceExW",
     "GetDriveTypeW",
     "GetFileAttributesExW", "GetFileAttributesW",
     "GetFileInformationByHandle", "GetFileSizeEx",
     "GetFullPathNameW", "GetLastError", "GetLocaleInfoW", "GetLogicalDrives",
     "GetModuleHandleA", "GetModuleHandleW", "GetNumberFormatW",
     "GetPrivateProfileIntW",
     "GetPrivateProfileSectionNamesW", "GetPrivateProfileSectionW",
     "GetPrivateProfileStringW", "GetProcAddress", "GetProcessHeap",
     "GetShortPathNameW", "GetSystemDirectoryW", "GetTempFileNameW",
     "GetTickCount",
     "GetUserDefaultUILanguage", "GetVersionExW", "GetVolumeInformationW",
     "GetVolumePathNameW",
     "GetWindowsDirectoryW", "HeapAlloc", "HeapFree", "LoadLibraryW",
     "LoadResource", "LockResource", "MoveFileExW", "MultiByteToWideChar",
     "ReadFile", "ResumeThread", "SetErrorMode", "SetFileAttributesW",
     "SetLastError", "SizeofResource", "Sleep",
     "WaitForSingleObject", "WideCharToMultiByte", "WriteFile", "lstrcatW",
     "lstrcmpW", "lstrcmpiW", "lstrcpyW", "lstrcpynW", "lstrlenW",
     nullptr},
    {"user32.dll",
     "BeginPaint", "CharUpperW", "CheckDlgButton", "CreateDialogIndirectParamW",
     "CreateWindowExW", "DefWindowProcW", "DestroyIcon", "DestroyWindow",
     "DialogBoxIndirectParamW", "DispatchMessageW", "DrawIconEx",
     "EnableWindow", "EndDialog", "EndPaint", "FillRect", "GetClientRect",
     "GetDC", "GetDesktopWindow", "GetDlgItem", "GetDlgItemTextW",
     "GetIconInfo", "GetSysColor", "GetUpdateRect", "GetWindow",
     "GetWindowLongW", "GetWindowRect", "InvalidateRect", "IsDialogMessageW",
     "IsDlgButtonChecked",
     "LoadCursorW", "LoadIconW", "LoadImageW", "LoadStringW", "MapWindowPoints",
     "MessageBoxW",
     "MsgWaitForMultipleObjectsEx", "PeekMessageW", "PostMessageW",
     "RegisterClassExW", "ReleaseDC", "ScreenToClient", "SendDlgItemMessageW",
     "SetDlgItemTextW", "SetFocus", "SetProcessDefaultLayout",
     "SetWindowLongPtrW", "SetWindowLongW",
     "SetWindowPos", "SetWindowTextW", "ShowWindow", "SystemParametersInfoW",
     "UpdateWindow", "wsprintfA", "wsprintfW",
     nullptr},
    {"gdi32.dll",
     "BitBlt", "CreateCompatibleDC", "CreateDIBSection", "CreateFontIndirectW",
     "CreateSolidBrush", "DeleteDC", "DeleteObject", "ExtTextOutW", "GdiFlush",
     "GetBkMode", "GetDeviceCaps", "GetLayout", "GetObjectW", "GetTextColor",
     "GetTextExtentPoint32W", "SelectObject", "SetBkMode", "SetDIBitsToDevice",
     "SetLayout", "SetTextAlign", "SetTextColor",
     nullptr},
    {"advapi32.dll",
     "CloseServiceHandle", "ControlService", "OpenSCManagerW", "OpenServiceW",
     "QueryServiceStatus", "RegCloseKey", "RegOpenKeyExW", "RegQueryValueExW",
     "RegSetValueExW", "StartServiceW",
     nullptr},
    {"msvcrt.dll",
     "__setusermatherr", "_errno", "memmove", "strlen",
     nullptr},
};

// Functions newer than Windows XP that setup.exe uses where Windows has
// them, looked up at run time: importing one would lock out older Windows.
const char* const kLookedUpAtRunTime[] = {
    "SetDefaultDllDirectories",  // Windows 8, or 7 and Vista with KB2533623
    "GetDpiForWindow",           // Windows 10 1607
    "GetLocaleInfoEx",           // Windows Vista
    "SHCreateItemFromParsingName",  // Windows Vista
    "ShutdownBlockReasonCreate",   // Windows Vista
    "ShutdownBlockReasonDestroy",  // Windows Vista
};

bool IsAllowedFunction(const PeImportedFunction& f) {
  for (const AllowedImports& row : kAllowedImports) {
    if (strcasecmp(row.dll, f.dll.c_str()) != 0) continue;
    for (int i = 0; row.functions[i] != nullptr; ++i)
      if (f.name == row.functions[i]) return true;
  }
  return false;
}

bool MentionsComctl32(const std::string& name) {
  std::string lower;
  for (char c : name) lower.push_back(char(tolower((unsigned char)c)));
  return lower.find("comctl32") != std::string::npos;
}

struct BuiltExe {
  const char* label;
  const char* path;
  const char* option;  // the CMake option that gives the path
  uint16_t machine;
  uint16_t magic;
};

const BuiltExe kSetupExes[] = {
    {"x86_64", SETUP_EXE_X64, "SETUP_EXE_X64", kMachineAmd64, kMagicPe32Plus},
    {"i686", SETUP_EXE_X86, "SETUP_EXE_X86", kMachineI386, kMagicPe32},
};

// Reads and parses the built exe into pe; false, the failure reported, when
// it cannot.
bool ParseBuiltExe(const BuiltExe& exe, PeImage* pe) {
  std::vector<uint8_t> file;
  if (!ReadBuiltExe(exe.path, exe.option, &file)) return false;
  std::string error = PeReader(file).Parse(pe);
  EXPECT_EQ("", error);
  return error.empty();
}

TEST(SetupExeImports, OnlySystemDllsAndAGuiSubsystem) {
  for (const BuiltExe& exe : kSetupExes) {
    SCOPED_TRACE(std::string(exe.label) + " setup.exe at \"" + exe.path + "\"");
    PeImage pe;
    if (!ParseBuiltExe(exe, &pe)) continue;
    EXPECT_EQ(exe.machine, pe.machine);
    EXPECT_EQ(exe.magic, pe.magic);
    EXPECT_EQ(kGuiSubsystem, pe.subsystem) << "a console window would open";
    // The i686 code is built without stack probes (CMakeLists.txt): a frame
    // larger than a page must find its pages committed, not a guard page.
    if (exe.machine == kMachineI386) {
      EXPECT_EQ(pe.stackReserve, pe.stackCommit)
          << "the stack must be committed whole";
    }

    // Something must have been found, or the walk itself is broken.
    bool kernel32 = false;
    for (const std::string& name : pe.imports)
      kernel32 |= strcasecmp(name.c_str(), "kernel32.dll") == 0;
    EXPECT_TRUE(kernel32) << "kernel32.dll not among the imports";

    for (const std::string& name : pe.imports) {
      EXPECT_TRUE(IsAllowedDll(name)) << "imports " << name;
      EXPECT_FALSE(MentionsComctl32(name)) << "imports " << name;
    }
    for (const std::string& name : pe.delayImports) {
      EXPECT_TRUE(IsAllowedDll(name)) << "delay-loads " << name;
      EXPECT_FALSE(MentionsComctl32(name)) << "delay-loads " << name;
    }
  }
}

TEST(SetupExeImports, OnlyFunctionsOfWindowsXp) {
  for (const BuiltExe& exe : kSetupExes) {
    SCOPED_TRACE(std::string(exe.label) + " setup.exe at \"" + exe.path + "\"");
    PeImage pe;
    if (!ParseBuiltExe(exe, &pe)) continue;
    // The walk must find names, or a broken walk would pass everything.
    bool getProcAddress = false;
    for (const PeImportedFunction& f : pe.functions)
      getProcAddress |= f.name == "GetProcAddress";
    EXPECT_TRUE(getProcAddress) << "GetProcAddress not among "
                                << pe.functions.size() << " functions";
    for (const PeImportedFunction& f : pe.functions) {
      EXPECT_TRUE(IsAllowedFunction(f))
          << "imports " << f.dll << "!" << f.name
          << ", which is not in the table of imports checked against "
             "Microsoft's documented minimum (kAllowedImports)";
      for (const char* later : kLookedUpAtRunTime)
        EXPECT_NE(later, f.name) << "newer than Windows XP: look it up at run time";
    }
  }
}

// A minimal image with one section holding one import and one delay import,
// so that the reader is seen to find delay imports in both of their forms;
// the real exes have none to show it.
std::vector<uint8_t> SyntheticImage(bool pe32Plus, uint32_t delayAttributes) {
  std::vector<uint8_t> image(0x400, 0);
  auto put16 = [&](size_t at, uint16_t v) { memcpy(&image[at], &v, 2); };
  auto put32 = [&](size_t at, uint32_t v) { memcpy(&image[at], &v, 4); };
  auto put64 = [&](size_t at, uint64_t v) { memcpy(&image[at], &v, 8); };
  const uint64_t base = 0x400000;
  image[0] = 'M';
  image[1] = 'Z';
  put32(0x3C, 0x40);
  put32(0x40, 0x00004550);
  CoffHeader coff = {};
  coff.machine = pe32Plus ? kMachineAmd64 : kMachineI386;
  coff.numberOfSections = 1;
  coff.sizeOfOptionalHeader = pe32Plus ? 240 : 224;
  memcpy(&image[0x44], &coff, sizeof coff);
  const size_t optional = 0x58;
  put16(optional, pe32Plus ? kMagicPe32Plus : kMagicPe32);
  if (pe32Plus) put64(optional + 24, base); else put32(optional + 28, uint32_t(base));
  put16(optional + kSubsystemOffset, kGuiSubsystem);
  const size_t directories = optional + (pe32Plus ? 112 : 96);
  put32(optional + (pe32Plus ? 108 : 92), 16);
  put32(directories + kImportDirectory * 8, 0x1000);
  put32(directories + kDelayImportDirectory * 8, 0x1100);
  SectionHeader section = {};
  memcpy(section.name, ".idata", 6);
  section.virtualSize = 0x200;
  section.virtualAddress = 0x1000;
  section.sizeOfRawData = 0x200;
  section.pointerToRawData = 0x200;
  memcpy(&image[optional + coff.sizeOfOptionalHeader], &section, sizeof section);
  // RVA 0x1000 lies at file offset 0x200.
  put32(0x200 + 12, 0x1080);  // import descriptor: name
  put32(0x200 + 16, 0x1040);  // first thunk
  memcpy(&image[0x280], "KERNEL32.dll", 13);
  put32(0x300, delayAttributes);
  put32(0x304, (delayAttributes & 1) ? 0x1180 : uint32_t(base + 0x1180));
  memcpy(&image[0x380], "COMCTL32.dll", 13);
  return image;
}

TEST(PeReader, FindsImportsAndDelayImportsOfBothForms) {
  struct Case {
    bool pe32Plus;
    uint32_t delayAttributes;
  } cases[] = {{true, 1}, {false, 1}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pe32Plus ? "PE32+" : "PE32") + " attributes " +
                 std::to_string(c.delayAttributes));
    std::vector<uint8_t> image = SyntheticImage(c.pe32Plus, c.delayAttributes);
    PeImage pe;
    ASSERT_EQ("", PeReader(image).Parse(&pe));
    EXPECT_EQ(std::vector<std::string>{"KERNEL32.dll"}, pe.imports);
    ASSERT_EQ(std::vector<std::string>{"COMCTL32.dll"}, pe.delayImports);
    EXPECT_FALSE(IsAllowedDll(pe.delayImports[0]));
    EXPECT_TRUE(MentionsComctl32(pe.delayImports[0]));
  }
}

TEST(PeReader, RejectsWhatIsNotAnImage) {
  std::vector<uint8_t> text(200, 'x');
  PeImage pe;
  EXPECT_NE("", PeReader(text).Parse(&pe));
  std::vector<uint8_t> cut = SyntheticImage(true, 1);
  cut.resize(0x280);  // the import's name is gone
  EXPECT_NE("", PeReader(cut).Parse(&pe));
}

}  // namespace
