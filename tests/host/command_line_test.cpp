#include "install/command_line.h"

#include <gtest/gtest.h>
#include <string.h>

#include <string>

namespace {

TEST(BuildArgument, QuotesTheJoinedPathUnchanged) {
  struct Case {
    const char* directory;
    const char* name;
    const char* expected;
  } cases[] = {
      {"C:\\Setup", "App.ini", "\"C:\\Setup\\App.ini\""},
      {"C:\\", "App.ini", "\"C:\\\\App.ini\""},  // nothing is collapsed
      {"C:\\My Setup", "sub\\My App.ini", "\"C:\\My Setup\\sub\\My App.ini\""},
      {"C:\\S", "D:\\abs.ini", "\"C:\\S\\D:\\abs.ini\""},
      {"C:\\S", "..\\up.ini", "\"C:\\S\\..\\up.ini\""},
      {"C:\\S", "caf\xe9.ini", "\"C:\\S\\caf\xe9.ini\""},
  };
  for (const Case& c : cases) {
    char argument[kArgumentSize];
    EXPECT_EQ(kNameOk, BuildArgument(argument, sizeof argument, c.directory,
                                     c.name));
    EXPECT_STREQ(c.expected, argument);
  }
}

TEST(BuildArgument, FailsWholeWhenItDoesNotFit) {
  // Quotes and backslash take 3 characters: 996 fit, 997 do not.
  std::string directory = "C:\\" + std::string(793, 'd');
  std::string name(200, 'n');
  char argument[kArgumentSize];
  ASSERT_EQ(996u, directory.size() + name.size());
  EXPECT_EQ(kNameOk, BuildArgument(argument, sizeof argument,
                                   directory.c_str(), name.c_str()));
  EXPECT_EQ(999u, strlen(argument));
  name += "x";
  EXPECT_EQ(kNameTooLong, BuildArgument(argument, sizeof argument,
                                        directory.c_str(), name.c_str()));
  EXPECT_STREQ("", argument);
}

TEST(BuildArgument, RefusesNamesThatCouldAddArguments) {
  const char* unsafe[] = {"a\" /evil \"b.ini", "a\rb.ini", "a\nb.ini",
                          "a\tb.ini", "\x7f.ini"};
  for (const char* name : unsafe) {
    char argument[kArgumentSize] = "untouched";
    EXPECT_EQ(kNameUnsafe,
              BuildArgument(argument, sizeof argument, "C:\\S", name));
    EXPECT_STREQ("", argument);
  }
}

TEST(AppManagerPath, AppendsWithoutTouchingTheSeparator) {
  char buffer[64] = "C:\\Program Files\\AS\\";
  ASSERT_TRUE(AppendAppManagerName(buffer, sizeof buffer));
  EXPECT_STREQ("C:\\Program Files\\AS\\\\CeAppMgr.exe", buffer);
  char tight[16] = "C:\\AB";  // 5 + 13 + 1 > 16
  EXPECT_FALSE(AppendAppManagerName(tight, sizeof tight));
  EXPECT_STREQ("C:\\AB", tight);
}

// append, on a buffer of size characters holding start, takes fits exactly
// (giving result), and refuses fits and one character more, leaving the
// buffer as it was.
void ExpectExactFit(int (*append)(char*, unsigned, const char*), unsigned size,
                    const char* start, const char* fits, const char* result) {
  char buffer[64];
  ASSERT_LE(size, sizeof buffer);
  strcpy(buffer, start);
  ASSERT_TRUE(append(buffer, size, fits));
  EXPECT_STREQ(result, buffer);
  strcpy(buffer, start);
  EXPECT_FALSE(append(buffer, size, (std::string(fits) + "9").c_str()));
  EXPECT_STREQ(start, buffer);
}

TEST(MakeCommandLine, QuotesThePathAndAddsOneBlank) {
  char buffer[128] = "C:\\Program Files\\AS\\CeAppMgr.exe";
  ASSERT_TRUE(MakeCommandLine(buffer, sizeof buffer, "\"C:\\S\\a.ini\""));
  EXPECT_STREQ("\"C:\\Program Files\\AS\\CeAppMgr.exe\" \"C:\\S\\a.ini\"",
               buffer);
  // Exactly full: two quotes, a blank, 4 + 8 characters and the terminator.
  ExpectExactFit(MakeCommandLine, 16, "C:\\x", "12345678",
                 "\"C:\\x\" 12345678");
}

// setup.exe builds the command line in UTF-16: the same rules on characters
// of any script, which are never taken for a quote or a control character.
TEST(WideCommandLine, FollowsTheByteRulesOnAnyScript) {
  wchar_t argument[kArgumentSize];
  EXPECT_EQ(kNameOk,
            BuildArgument(argument, kArgumentSize,
                          L"C:\\\u0423\u0441\u0442\u0430\u043D\u043E\u0432\u043A\u0430",
                          L"\u4EA7\u54C1.ini"));
  EXPECT_EQ(std::wstring(L"\"C:\\\u0423\u0441\u0442\u0430\u043D\u043E\u0432\u043A\u0430\\\u4EA7\u54C1.ini\""),
            argument);
  const wchar_t* unsafe[] = {L"a\"b.ini", L"a\rb.ini", L"\x7F.ini", L"\t"};
  for (const wchar_t* name : unsafe) {
    EXPECT_EQ(kNameUnsafe, CheckDescriptionName(name));
    EXPECT_EQ(kNameUnsafe, BuildArgument(argument, kArgumentSize, L"C:\\S", name));
    EXPECT_EQ(std::wstring(), argument);
  }
  // Characters whose low byte is a quote, a control character or 127.
  const wchar_t* safe[] = {L"\u0122.ini", L"\u010D.ini", L"\u017F.ini",
                           L"caf\u00E9.ini"};
  for (const wchar_t* name : safe) EXPECT_EQ(kNameOk, CheckDescriptionName(name));

  // 996 characters fit with the quotes and the backslash, 997 do not.
  std::wstring directory = L"C:\\" + std::wstring(793, L'\u0434');
  std::wstring name(200, L'\u540D');
  EXPECT_EQ(kNameOk, BuildArgument(argument, kArgumentSize, directory.c_str(),
                                   name.c_str()));
  EXPECT_EQ(999u, std::wstring(argument).size());
  name += L"x";
  EXPECT_EQ(kNameTooLong, BuildArgument(argument, kArgumentSize,
                                        directory.c_str(), name.c_str()));

  wchar_t line[64] = L"C:\\\u0410\u0421";
  ASSERT_TRUE(AppendAppManagerName(line, 64));
  ASSERT_TRUE(MakeCommandLine(line, 64, L"\"C:\\S\\a.ini\""));
  EXPECT_EQ(std::wstring(L"\"C:\\\u0410\u0421\\CeAppMgr.exe\" \"C:\\S\\a.ini\""),
            line);
  wchar_t tight[16] = L"C:\\x";
  EXPECT_FALSE(MakeCommandLine(tight, 16, L"123456789"));
  EXPECT_EQ(std::wstring(L"C:\\x"), tight);
}

// App Paths' default value: the path alone, or in one pair of quotes.
TEST(UnquotePath, TakesThePathOutOfItsQuotesAndRefusesTheRest) {
  struct Case {
    const char* value;
    const char* path;  // null: refused
  } cases[] = {
      {"C:\\W\\CeAppMgr.exe", "C:\\W\\CeAppMgr.exe"},
      {"\"C:\\Program Files\\AS\\CeAppMgr.exe\"",
       "C:\\Program Files\\AS\\CeAppMgr.exe"},
      {"%windir%\\WindowsMobile\\CeAppMgr.exe",
       "%windir%\\WindowsMobile\\CeAppMgr.exe"},  // expanded after
      {"", NULL},
      {"\"\"", NULL},                    // quotes around nothing
      {"\"", NULL},                      // a lone quote
      {"\"C:\\a.exe", NULL},            // opened, never closed
      {"C:\\a.exe\"", NULL},
      {"\"C:\\a.exe\" /report", NULL},  // more than a path
      {"\"C:\\a\"b.exe\"", NULL},
      {"C:\\a.exe\r\n", NULL},
      {"\tC:\\a.exe", NULL},
  };
  for (const Case& c : cases) {
    char text[64];
    strcpy(text, c.value);
    EXPECT_EQ(c.path != NULL, UnquotePath(text) != 0) << c.value;
    if (c.path != NULL) {
      EXPECT_STREQ(c.path, text);
    }
  }
  // The longest path Windows takes, and one character more.
  std::wstring longest(kAppPathMax - 1, L'\u0434');
  EXPECT_TRUE(UnquotePath(&longest[0]));
  std::wstring quoted = L"\"" + std::wstring(kAppPathMax, L'p') + L"\"";
  EXPECT_FALSE(UnquotePath(&quoted[0]));
  EXPECT_TRUE(IsPlainPath(L"C:\\\u4EA7\\CeAppMgr.exe"));
  EXPECT_FALSE(IsPlainPath(L""));
  EXPECT_FALSE(IsPlainPath(L"C:\\a\"b"));
}

TEST(WindowsMobilePath, JoinsTheWindowsFolderWithOneBackslash) {
  char windows[64] = "C:\\WINDOWS";
  ASSERT_TRUE(AppendWindowsMobileName(windows, sizeof windows));
  EXPECT_STREQ("C:\\WINDOWS\\WindowsMobile\\CeAppMgr.exe", windows);
  wchar_t root[64] = L"D:\\";
  ASSERT_TRUE(AppendWindowsMobileName(root, 64));
  EXPECT_EQ(std::wstring(L"D:\\WindowsMobile\\CeAppMgr.exe"), root);
  // 10 + 27 + 1 = 38 fit exactly; one less does not, and changes nothing.
  char exact[38] = "C:\\WINDOWS";
  ASSERT_TRUE(AppendWindowsMobileName(exact, sizeof exact));
  char tight[37] = "C:\\WINDOWS";
  EXPECT_FALSE(AppendWindowsMobileName(tight, sizeof tight));
  EXPECT_STREQ("C:\\WINDOWS", tight);
}

// One run for every component: the path in quotes, then each argument
// after one blank.
TEST(AppendArgument, AddsEachDescriptionFileAfterOneBlank) {
  char line[128] = "C:\\AS\\CeAppMgr.exe";
  ASSERT_TRUE(MakeCommandLine(line, sizeof line, "\"C:\\S\\a.ini\""));
  ASSERT_TRUE(AppendArgument(line, sizeof line, "\"C:\\S\\b c.ini\""));
  ASSERT_TRUE(AppendArgument(line, sizeof line, "\"C:\\S\\d.ini\""));
  EXPECT_STREQ(
      "\"C:\\AS\\CeAppMgr.exe\" \"C:\\S\\a.ini\" \"C:\\S\\b c.ini\" "
      "\"C:\\S\\d.ini\"",
      line);
  ExpectExactFit(AppendArgument, 12, "\"x\" 12", "1234", "\"x\" 12 1234");
}

// The least room a found path is given: InstalledDir's data as bytes
// without a terminator, one byte a character. Five arguments of the
// longest kind still fit behind its CeAppMgr.exe.
TEST(AppendArgument, FiveLongestArgumentsFitBehindAnyFoundPath) {
  for (size_t folder : {size_t(3), size_t(259), size_t(32000)}) {
    std::wstring buffer(folder + kAppManagerExtraRoom, L'\0');
    for (size_t i = 0; i < folder; ++i) buffer[i] = L'f';
    unsigned room = (unsigned)buffer.size();
    ASSERT_TRUE(AppendAppManagerName(&buffer[0], room));
    std::wstring argument = L"\"" + std::wstring(kArgumentSize - 3, L'a') + L"\"";
    ASSERT_EQ((size_t)kArgumentSize - 1, argument.size());
    ASSERT_TRUE(MakeCommandLine(&buffer[0], room, argument.c_str()));
    for (int i = 1; i < kArgumentsMax; ++i) {
      ASSERT_TRUE(AppendArgument(&buffer[0], room, argument.c_str())) << i;
    }
    EXPECT_EQ(folder + 13 + 2 + kArgumentsMax * kArgumentSize,
              std::wstring(buffer.c_str()).size());
  }
}

}  // namespace

namespace {

// A 64-bit program's folders, as a 32-bit process must expand them.
TEST(UseNativeProgramFolders, NamesThe64BitFoldersInPlace) {
  struct Case {
    const wchar_t* value;
    const wchar_t* native;
  } cases[] = {
      {L"%ProgramFiles%\\Sync\\CeAppMgr.exe", L"%ProgramW6432%\\Sync\\CeAppMgr.exe"},
      {L"\"%programfiles%\\A\"", L"\"%programW6432%\\A\""},
      {L"%CommonProgramFiles%\\x;%ProgramFiles%",
       L"%CommonProgramW6432%\\x;%ProgramW6432%"},
      {L"%ProgramFiles(x86)%\\A", L"%ProgramFiles(x86)%\\A"},
      {L"C:\\ProgramFiles%\\A", L"C:\\ProgramFiles%\\A"},
      {L"%SystemRoot%\\A", L"%SystemRoot%\\A"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    std::wstring value = c.value;
    UseNativeProgramFolders(&value[0]);
    EXPECT_TRUE(value == c.native)
        << std::string(value.begin(), value.end()) << " from "
        << std::wstring(c.value).size();
  }
}

}  // namespace
