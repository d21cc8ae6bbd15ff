// The names of a description file's lists, as setup.exe and setupcheck both
// take them apart: the list, joining to the description file's folder, and
// a file's own name. Both character types, since setup.exe reads UTF-16 and
// setupcheck ANSI.
#include "config/file_names.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const char* list, int size = 64) {
  std::vector<std::string> names;
  const char* cursor = list;
  std::vector<char> name(size);
  while (NextListName(&cursor, name.data(), size)) {
    names.push_back(name.data());
    if (names.size() > 100) break;  // a loop that never ends fails here
  }
  return names;
}

// The same list read through the wide form, each name narrowed back (the
// cases are ASCII).
std::vector<std::string> WideNames(const char* list) {
  std::wstring wide(list, list + strlen(list));
  std::vector<std::string> names;
  const wchar_t* cursor = wide.c_str();
  wchar_t name[64];
  while (NextListName(&cursor, name, 64)) {
    std::wstring got(name);
    names.push_back(std::string(got.begin(), got.end()));
    if (names.size() > 100) break;
  }
  return names;
}

TEST(NextListName, SplitsAtCommasAndTrimsBlanks) {
  struct Case {
    const char* list;
    std::vector<std::string> names;
  } cases[] = {
      {"app.cab", {"app.cab"}},
      {"app.ARM.CAB,app.MIPS.CAB", {"app.ARM.CAB", "app.MIPS.CAB"}},
      {" SH3\\game.cab ,\tMIPS\\game.cab\t", {"SH3\\game.cab", "MIPS\\game.cab"}},
      {"My Files.cab", {"My Files.cab"}},
      {"a.cab,,b.cab", {"a.cab", "", "b.cab"}},
      {"a.cab,", {"a.cab", ""}},
      {",", {"", ""}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.names, Names(c.list)) << c.list;
    EXPECT_EQ(c.names, WideNames(c.list)) << c.list;
  }
  // A null cursor is an empty list; a long name is cut to the room given.
  const char* cursor = NULL;
  char out[8];
  EXPECT_EQ(0, NextListName(&cursor, out, sizeof out));
  EXPECT_EQ(std::vector<std::string>({"abcdefg", "b"}),
            Names("abcdefghijk,b", 8));
}

TEST(JoinToFolder, JoinsRelativeNamesAndKeepsFullPaths) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  } cases[] = {
      {"C:\\Product", "app.cab", "C:\\Product\\app.cab"},
      {"C:\\Product\\packs", "ARM\\app.cab", "C:\\Product\\packs\\ARM\\app.cab"},
      {"C:\\Product", "D:\\cabs\\app.cab", "D:\\cabs\\app.cab"},
      {"C:\\Product", "D:app.cab", "D:app.cab"},
      {"C:\\Product", "\\\\server\\share\\app.cab", "\\\\server\\share\\app.cab"},
      {"C:\\Product", "/cabs/app.cab", "/cabs/app.cab"},
      {"", "app.cab", "app.cab"},
  };
  for (const Case& c : cases) {
    char out[64];
    EXPECT_EQ(1, JoinToFolder(out, sizeof out, c.folder, c.name)) << c.name;
    EXPECT_STREQ(c.path, out);
    std::wstring folder(c.folder, c.folder + strlen(c.folder));
    std::wstring name(c.name, c.name + strlen(c.name));
    wchar_t wide[64];
    EXPECT_EQ(1, JoinToFolder(wide, 64, folder.c_str(), name.c_str())) << c.name;
    EXPECT_EQ(std::wstring(c.path, c.path + strlen(c.path)), wide);
  }
  // "C:\P" + "\" + "ab" needs 8 bytes with its NUL.
  char small[8] = "keep";
  EXPECT_EQ(1, JoinToFolder(small, 8, "C:\\P", "ab"));
  EXPECT_STREQ("C:\\P\\ab", small);
  EXPECT_EQ(0, JoinToFolder(small, 8, "C:\\P", "abc"));
  EXPECT_STREQ("", small);
}

TEST(FolderLength, EndsBeforeTheLastSeparator) {
  struct Case {
    const char* path;
    int length;
  } cases[] = {
      {"C:\\Product\\app.ini", 10},
      {"C:\\Product\\packs\\more.ini", 16},
      {"C:\\Product/packs/more.ini", 16},
      {"C:\\app.ini", 2},
      {"app.ini", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.length, FolderLength(c.path)) << c.path;
  }
}

// The name a copied file gets in the chosen folder: what follows the last
// separator, so that "..\x.CAB" and "ARM\x.CAB" land as x.CAB there and
// never outside it.
TEST(PlainName, IsTheLastPathElement) {
  struct Case {
    const wchar_t* path;
    const wchar_t* plain;
  } cases[] = {
      {L"app.cab", L"app.cab"},
      {L"ARM\\app.cab", L"app.cab"},
      {L"..\\x.CAB", L"x.CAB"},
      {L"..\\..\\up/x.CAB", L"x.CAB"},
      {L"C:\\cabs\\My App.cab", L"My App.cab"},
      {L"D:x.CAB", L"x.CAB"},
      {L"\\\\server\\share\\x.cab", L"x.cab"},
      {L"a:b.cab", L"b.cab"},
      {L"sub\\", L""},
      {L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.plain, PlainName(c.path));
  }
  EXPECT_STREQ("x.CAB", PlainName("..\\x.CAB"));
}

}  // namespace

namespace {

// A name is read only when it stays below the product folder: relative to
// its description file's folder, no drive, share, device path, stream or
// device name, and no ".." above the product folder.
TEST(IsTakenDeviceFileName, TakesOnlyNamesInsideTheProductFolder) {
  struct Case {
    const char* below;
    const char* name;
    int taken;
  } cases[] = {
      {"", "app.cab", 1},
      {"", "ARM\\app.cab", 1},
      {"", "ARM/./app.cab", 1},
      {"packs", "..\\common.CAB", 1},
      {"", "packs\\..\\common.CAB", 1},
      {"a\\b", "..\\..\\x.CAB", 1},
      {"", "CONSOLE.cab", 1},
      {"", "COM10.cab", 1},
      {"", "nullify\\LPT.cab", 1},
      {"", "", 0},
      {"", "..\\x.CAB", 0},
      {"packs", "..\\..\\x.CAB", 0},
      {"", "ARM\\..\\..\\x.CAB", 0},
      {"", "C:\\secret\\x.cab", 0},
      {"", "C:x.cab", 0},
      {"", "\\x.cab", 0},
      {"", "/x.cab", 0},
      {"", "\\\\server\\share\\x.cab", 0},
      {"", "\\\\?\\C:\\x.cab", 0},
      {"", "\\\\.\\PhysicalDrive0", 0},
      {"", "app.cab:hidden", 0},
      {"", "NUL", 0},
      {"", "com1", 0},
      {"", "CON.cab", 0},
      {"", "aux .cab", 0},
      {"", "ARM\\LPT9\\app.cab", 0},
      {"", "conout$", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.taken, IsTakenDeviceFileName(c.below, c.name))
        << c.below << " | " << c.name;
    std::wstring below(c.below, c.below + strlen(c.below));
    std::wstring name(c.name, c.name + strlen(c.name));
    EXPECT_EQ(c.taken, IsTakenDeviceFileName(below.c_str(), name.c_str()))
        << c.below << " | " << c.name << " (wide)";
  }
}

}  // namespace

namespace {

// The folder is refused where the file functions would fail: the temporary
// file's folder under 246 characters, each file's path under 260.
TEST(FolderFitsNames, LeavesRoomForTheTemporaryFileAndTheLongestName) {
  struct Case {
    int folder, name, fits;
  } cases[] = {
      {3, 12, 1},     {200, 58, 1},  {200, 59, 0}, {245, 13, 1},
      {245, 14, 0},   {246, 1, 0},   {260, 0, 0},  {998, 12, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.fits, FolderFitsNames(c.folder, c.name))
        << c.folder << " + " << c.name;
  }
}

}  // namespace
