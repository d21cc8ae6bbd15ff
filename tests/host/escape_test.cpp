#include "config/escape.h"

#include <gtest/gtest.h>
#include <string.h>
#include <wchar.h>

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

// The wide form, which setup.exe uses, sees the same pairs in the same
// cases, and works on characters: a character of another script is never
// half of a pair. The classic case is code page 932, where many double-byte
// characters end in 0x5C, the backslash byte: U+30BD (katakana SO) is 0x83
// 0x5C there, so a byte scan of "SOn" would break the line after 0x83. In
// UTF-16 it is one character, 0x30BD, and stays.
TEST(ApplyLineBreakEscape, WideTextSeesThePairsOfTheByteTextAndOnlyThose) {
  struct WideCase {
    const wchar_t* written;
    const wchar_t* expected;
  } cases[] = {
      {L"", L""},
      {L"one\\ntwo", L"one\r\ntwo"},
      {L"a\\\\nb", L"a\\\r\nb"},
      {L"a\\Nb", L"a\\Nb"},
      {L"trailing\\", L"trailing\\"},
      {L"\u30BDn", L"\u30BDn"},                    // SO before n: no break
      {L"\u30BD\u8868n\u80FD", L"\u30BD\u8868n\u80FD"},  // 0x5C-ending ones
      {L"\u30BD\\n\u30BD", L"\u30BD\r\n\u30BD"},  // a real escape after it
      {L"\u041F\u0440\u0438\\n\u03B1", L"\u041F\u0440\u0438\r\n\u03B1"},
      {L"\uFF3Cn", L"\uFF3Cn"},                    // the full-width backslash
      {L"\u00A5n", L"\u00A5n"},                    // the yen sign
  };
  for (const WideCase& c : cases) {
    std::wstring text(c.written);
    ApplyLineBreakEscape(&text[0]);
    EXPECT_EQ(std::wstring(c.expected), text.c_str());
    EXPECT_EQ(wcslen(c.written), wcslen(text.c_str()));
  }
  // Each case of the byte form, widened, gives its result widened.
  const char* narrow[] = {"\\n", "a\\nb\\nc", "\\nn", "n\\", "\\t\\r",
                          "C:\\new\\net.ini"};
  for (const char* written : narrow) {
    std::vector<char> bytes(written, written + strlen(written) + 1);
    ApplyLineBreakEscape(bytes.data());
    std::wstring wide(written, written + strlen(written));
    ApplyLineBreakEscape(&wide[0]);
    EXPECT_EQ(std::wstring(bytes.data(), bytes.data() + strlen(bytes.data())),
              wide)
        << written;
  }
}

TEST(FinishSetupPath, WideFormFitsAndRefusesAsTheByteForm) {
  for (unsigned dirLength : {0u, 2u, 989u, 990u, 1000u}) {
    std::vector<char> bytes = DirectoryBuffer(dirLength, kSetupPathSize);
    std::vector<wchar_t> wide(bytes.begin(), bytes.end());
    int byteResult = FinishSetupPath(bytes.data(), dirLength, kSetupPathSize);
    int wideResult = FinishSetupPath(wide.data(), dirLength, kSetupPathSize);
    EXPECT_EQ(byteResult, wideResult) << dirLength;
    std::string narrowed(wide.begin(), wide.begin() + wcslen(wide.data()));
    EXPECT_EQ(std::string(bytes.data()), narrowed) << dirLength;
  }
  // Exactly sized heap buffers, for AddressSanitizer.
  for (unsigned size : {11u, 12u}) {
    for (unsigned dirLength = 1; dirLength < size; ++dirLength) {
      std::vector<wchar_t> path(size, L'd');
      path[dirLength] = 0;
      EXPECT_EQ(dirLength + 11 <= size ? 1 : 0,
                FinishSetupPath(path.data(), dirLength, size));
    }
  }
}

struct MarkerCase {
  const wchar_t* pattern;
  int size;
  const wchar_t* expected;
};

// Three values, as the progress window gives them: a number, a count, a name.
TEST(FillMarkers, PutsEachValueWhereItsMarkerStands) {
  const wchar_t* values[] = {L"2", L"13", L"Viewer.ARM.CAB"};
  const MarkerCase cases[] = {
      {L"File %1 of %2: %3", 64, L"File 2 of 13: Viewer.ARM.CAB"},
      {L"%3 (%2/%1)", 64, L"Viewer.ARM.CAB (13/2)"},  // its own order
      {L"%1%1", 64, L"22"},
      {L"no markers", 64, L"no markers"},
      {L"", 64, L""},
      {L"100% %4 %0 %", 64, L"100% %4 %0 %"},  // not markers: as written
      {L"File %1 of %2: %3", 9, L"File 2 o"},  // cut at the buffer's end
      {L"%3", 5, L"View"},                     // inside a value too
      {L"%2", 1, L""},
  };
  for (const MarkerCase& c : cases) {
    wchar_t out[65];
    wmemset(out, L'#', 65);
    FillMarkers(out, c.size, c.pattern, values, 3);
    EXPECT_EQ(std::wstring(c.expected), std::wstring(out))
        << "pattern \"" << std::string(c.pattern, c.pattern + wcslen(c.pattern))
        << "\" size " << c.size;
    EXPECT_EQ(L'#', out[c.size]) << "written past its size";
  }
}

}  // namespace
