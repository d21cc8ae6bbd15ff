// The parts of the description file check that need no Windows: what the
// file's bytes are, the names in CabFiles, where a named file is looked for
// and whether a file starts as a cabinet.
#include "description.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

TEST(ClassifyDescription, TakesTextAndRefusesBinaryOrHugeFiles) {
  struct Case {
    std::string bytes;
    unsigned long long fileSize;  // 0: the bytes' own size
    DescriptionText text;
    unsigned offset;  // of the first byte that is not text
  } cases[] = {
      {"[CEAppManager]\r\nVersion = 1.0\r\n", 0, kTextPlain, 0},
      {"\tIndented=1\n", 0, kTextPlain, 0},
      {"", 0, kTextPlain, 0},
      // UTF-8 and code page 1252 letters are text.
      {"\xEF\xBB\xBF[CEAppManager]\nDescription=Caf\xC3\xA9 \xE9\n", 0,
       kTextPlain, 0},
      {std::string("[CE\0AppManager]", 15), 0, kTextBinary, 3},
      // UTF-16: its second byte is a NUL.
      {std::string("\xFF\xFE[\0C\0", 6), 0, kTextBinary, 3},
      {"MSCF\x01\x02", 0, kTextBinary, 4},
      {"text\x7F", 0, kTextBinary, 4},
      {"a\x1A", 0, kTextBinary, 1},
      {std::string(kLargestDescription, 'x'), 0, kTextPlain, 0},
      {"", (unsigned long long)kLargestDescription + 1, kTextTooLarge, 0},
      {"", 1ULL << 40, kTextTooLarge, 0},
  };
  for (const Case& c : cases) {
    unsigned offset = 0;
    unsigned long long size = c.fileSize != 0 ? c.fileSize : c.bytes.size();
    unsigned length = c.fileSize != 0 ? 0 : (unsigned)c.bytes.size();
    EXPECT_EQ(c.text,
              ClassifyDescription(size, c.bytes.data(), length, &offset))
        << c.bytes.substr(0, 20);
    if (c.text == kTextBinary) {
      EXPECT_EQ(c.offset, offset) << c.bytes.substr(0, 20);
    }
  }
}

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
  }
  // A null cursor is an empty list; a long name is cut to the room given.
  const char* cursor = NULL;
  char out[8];
  EXPECT_EQ(0, NextListName(&cursor, out, sizeof out));
  EXPECT_EQ(std::vector<std::string>({"abcdefg", "b"}),
            Names("abcdefghijk,b", 8));
}

TEST(JoinPath, JoinsRelativeNamesAndKeepsFullPaths) {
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
    EXPECT_EQ(1, JoinPath(out, sizeof out, c.folder, c.name)) << c.name;
    EXPECT_STREQ(c.path, out);
  }
  // "C:\P" + "\" + "ab" needs 8 bytes with its NUL.
  char small[8] = "keep";
  EXPECT_EQ(1, JoinPath(small, 8, "C:\\P", "ab"));
  EXPECT_STREQ("C:\\P\\ab", small);
  EXPECT_EQ(0, JoinPath(small, 8, "C:\\P", "abc"));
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

// A cabinet header: "MSCF", four reserved bytes, then size (little-endian),
// padded to the header's length.
std::string Header(unsigned size) {
  std::string head = "MSCF";
  head.append(4, '\0');
  for (int i = 0; i < 4; ++i) head += (char)((size >> (8 * i)) & 0xFF);
  head.resize(kCabinetHeaderSize, '\0');
  return head;
}

TEST(JudgeCabinet, WantsTheSignatureAndTheWholeFile) {
  struct Case {
    std::string head;
    unsigned long long fileSize;
    CabinetCheck check;
    unsigned declared;
  } cases[] = {
      {Header(120), 120, kCabinetOk, 120},
      {Header(120), 200, kCabinetOk, 120},  // bytes after it are not judged
      {Header(120), 119, kCabinetCutShort, 120},
      {Header(0x01020304), 120, kCabinetCutShort, 0x01020304},
      {Header(0xFFFFFFFF), 0xFFFFFFFFULL, kCabinetOk, 0xFFFFFFFF},
      {Header(120).substr(0, 12), 12, kCabinetShortHeader, 120},
      {"MSCF", 4, kCabinetShortHeader, 0},
      {"MSC", 3, kCabinetNotCabinet, 0},
      {"", 0, kCabinetNotCabinet, 0},
      {"[CEAppManager]\r\nVersion=1.0\r\n", 40, kCabinetNotCabinet, 0},
      {"mscf" + Header(40).substr(4), 40, kCabinetNotCabinet, 0},
      {"PK\x03\x04" + Header(40).substr(4), 40, kCabinetNotCabinet, 0},
  };
  for (const Case& c : cases) {
    unsigned declared = 12345;
    EXPECT_EQ(c.check,
              JudgeCabinet((const unsigned char*)c.head.data(),
                           (int)c.head.size(), c.fileSize, &declared))
        << c.head.substr(0, 8) << " " << c.fileSize;
    EXPECT_EQ(c.declared, declared) << c.head.substr(0, 8) << " " << c.fileSize;
  }
}

}  // namespace
