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

TEST(MakeCommandLine, QuotesThePathAndAddsOneBlank) {
  char buffer[128] = "C:\\Program Files\\AS\\CeAppMgr.exe";
  ASSERT_TRUE(MakeCommandLine(buffer, sizeof buffer, "\"C:\\S\\a.ini\""));
  EXPECT_STREQ("\"C:\\Program Files\\AS\\CeAppMgr.exe\" \"C:\\S\\a.ini\"",
               buffer);
  // Exactly full: two quotes, a blank, 4 + 8 characters and the terminator.
  char exact[16] = "C:\\x";
  ASSERT_TRUE(MakeCommandLine(exact, sizeof exact, "12345678"));
  EXPECT_STREQ("\"C:\\x\" 12345678", exact);
  char tight[16] = "C:\\x";
  EXPECT_FALSE(MakeCommandLine(tight, sizeof tight, "123456789"));
  EXPECT_STREQ("C:\\x", tight);
}

}  // namespace
