#include "config/escape.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

struct EscapeCase {
  const char* written;   // as it stands in setup.ini
  const char* expected;  // as the page shows it
};

TEST(ApplyLineBreakEscape, TurnsBackslashNIntoCrLfAndNothingElse) {
  const EscapeCase cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"\\n", "\r\n"},
      {"one\\ntwo", "one\r\ntwo"},
      {"one\\n\\ntwo", "one\r\n\r\ntwo"},             // two breaks in a row
      {"a\\nb\\nc", "a\r\nb\r\nc"},
      {"a\\\\nb", "a\\\r\nb"},                       // no escape for backslash
      {"a\\\\\\nb", "a\\\\\r\nb"},
      {"a\\Nb", "a\\Nb"},                            // upper case is not a break
      {"trailing\\", "trailing\\"},
      {"\\", "\\"},
      {"n\\", "n\\"},
      {"\\\\", "\\\\"},
      {"\\t\\r", "\\t\\r"},                          // no other escapes
      {"C:\\new\\net.ini", "C:\r\new\r\net.ini"},
      {"\\nn", "\r\nn"},
  };
  for (const EscapeCase& c : cases) {
    std::vector<char> text(c.written, c.written + strlen(c.written) + 1);
    ApplyLineBreakEscape(text.data());
    EXPECT_STREQ(c.expected, text.data()) << "written: " << c.written;
    // Each pair becomes two characters, so the length never changes.
    EXPECT_EQ(strlen(c.written), strlen(text.data())) << c.written;
  }
}

TEST(ApplyLineBreakEscape, StopsAtTheTerminator) {
  // A backslash just before the NUL must not pair with a stale 'n' behind it.
  char text[] = {'x', '\\', '\0', 'n', '\0'};
  ApplyLineBreakEscape(text);
  EXPECT_EQ('\\', text[1]);
  EXPECT_EQ('\0', text[2]);
  EXPECT_EQ('n', text[3]);
}

struct PathCase {
  unsigned dirLength;
  bool fits;
};

// Fills path with a directory of the given length the way GetCurrentDirectoryA
// leaves it (text then NUL, rest of the buffer garbage).
std::vector<char> DirectoryBuffer(unsigned dirLength, unsigned size) {
  std::vector<char> path(size, '#');
  if (dirLength < size) {
    path[0] = 'C';
    if (dirLength > 1) path[1] = ':';
    for (unsigned i = 2; i < dirLength; ++i) path[i] = (i % 10 == 2) ? '\\' : 'd';
    path[dirLength] = '\0';
  }
  return path;
}

// Long directories are checked here rather than under Wine, which refuses a
// current directory of more than 258 characters.
TEST(FinishSetupPath, FitsADirectoryOfUpTo989CharactersIn1000Bytes) {
  const PathCase cases[] = {
      {0, false},      // GetCurrentDirectoryA failed
      {2, true},
      {200, true},
      {988, true},
      {989, true},     // path of exactly 999 characters
      {990, false},    // one more and the NUL would not fit
      {995, false},
      {999, false},
      {1000, false},   // reported size needed: the text was not written
      {5000, false},
  };
  for (const PathCase& c : cases) {
    std::vector<char> path = DirectoryBuffer(c.dirLength, kSetupPathSize);
    std::string directory =
        c.dirLength < kSetupPathSize ? std::string(path.data()) : std::string();
    int result = FinishSetupPath(path.data(), c.dirLength, kSetupPathSize);
    if (c.fits) {
      EXPECT_EQ(1, result) << c.dirLength;
      EXPECT_EQ(directory + "\\setup.ini", std::string(path.data()))
          << c.dirLength;
      EXPECT_EQ(c.dirLength + 10, strlen(path.data())) << c.dirLength;
    } else {
      EXPECT_EQ(0, result) << c.dirLength;
      EXPECT_EQ('\0', path[0]) << "a refused path must read as no file, "
                               << c.dirLength;
    }
  }
}

TEST(FinishSetupPath, WritesNothingPastTheBuffer) {
  // Heap buffers of exactly the given size, so AddressSanitizer stops a write
  // past the end, including the terminator of a path that only just fits.
  for (unsigned size : {11u, 12u, 20u}) {
    for (unsigned dirLength = 1; dirLength < size; ++dirLength) {
      std::vector<char> path = DirectoryBuffer(dirLength, size);
      int result = FinishSetupPath(path.data(), dirLength, size);
      EXPECT_EQ(dirLength + 11 <= size ? 1 : 0, result)
          << "size " << size << " dir " << dirLength;
    }
  }
}

TEST(FinishSetupPath, DoublesTheBackslashAfterADriveRoot) {
  char path[kSetupPathSize] = "C:\\";
  ASSERT_EQ(1, FinishSetupPath(path, 3, sizeof path));
  EXPECT_STREQ("C:\\\\setup.ini", path);
}

}  // namespace
