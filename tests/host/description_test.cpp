// The parts of the description file check that need no Windows: what the
// file's bytes are and whether a file starts as a cabinet (the names in
// CabFiles: file_names_test.cpp).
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
