// The setup.ini readers, called in-process against real files through the
// platform's profile functions. Each case works in its own folder whose name
// holds a blank, as product folders on a CD or a download usually do.
//
// A current directory too long for the path buffer cannot be reached here:
// Wine refuses a current directory of more than 258 characters. The host
// tests of FinishSetupPath cover it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "config/settings.h"
#include "automation.h"
#include "mapped_drive.h"

namespace {

// The readers give UTF-16; these cases write and expect ANSI text, which
// the ANSI code page turns back exactly.
std::string Narrow(wchar_t* text) {
  char value[2 * kSettingTextSize];
  WideCharToMultiByte(CP_ACP, 0, text, -1, value, sizeof value, NULL, NULL);
  ReleaseSettingText(text);
  return value;
}

std::string ReadText(const char* section, const char* key) {
  return Narrow(ReadSettingText(section, key));
}

std::string ReadName(const char* section, const char* key) {
  return Narrow(ReadSettingName(section, key));
}

class SetupFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetCurrentDirectoryA(MAX_PATH, savedDirectory_);
    const ::testing::TestInfo* test =
        ::testing::UnitTest::GetInstance()->current_test_info();
    char root[MAX_PATH];
    MakeTestFolder(("setup file " + std::string(test->name())).c_str(), root,
                   sizeof(root));
    root_ = root;
    ASSERT_TRUE(PathExists(root)) << root_;
  }

  void TearDown() override {
    SetCurrentDirectoryA(savedDirectory_);
    DeleteTree(root_.c_str());
    if (!extraFile_.empty()) DeleteFileA(extraFile_.c_str());
  }

  // A new folder under this case's root.
  std::string MakeFolder(const char* name) {
    std::string folder = root_ + "\\" + name;
    EXPECT_TRUE(CreateDirectoryA(folder.c_str(), NULL)) << folder;
    return folder;
  }

  static void WriteIni(const std::string& folder, const std::string& text) {
    ASSERT_TRUE(WriteTestFile(folder.c_str(), "setup.ini", text.c_str()))
        << folder;
  }

  static void Enter(const std::string& folder) {
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()))
        << folder << " error " << GetLastError();
  }

  // The key of row i of a table of cases: prefix and the row's index.
  static std::string Key(const char* prefix, size_t i) {
    return prefix + std::to_string(i);
  }

  // Writes one key a row of cases (each with its text `written`, or NULL for
  // a key left out) into [section] of setup.ini in a new folder, and enters
  // that folder.
  template <typename Case, size_t N>
  void EnterWithKeys(const char* folderName, const char* section,
                     const char* prefix, const Case (&cases)[N]) {
    std::string ini = std::string("[") + section + "]\r\n";
    for (size_t i = 0; i < N; ++i)
      if (cases[i].written != NULL)
        ini += Key(prefix, i) + "=" + cases[i].written + "\r\n";
    std::string folder = MakeFolder(folderName);
    WriteIni(folder, ini);
    Enter(folder);
  }

  char savedDirectory_[MAX_PATH];
  std::string root_;
  std::string extraFile_;  // written outside root_, removed too
};

TEST_F(SetupFileTest, ReadsTheFileOfTheCurrentDirectoryOnly) {
  const std::string besideExe = std::string(ExeFolder()) + "setup.ini";
  ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(besideExe.c_str()))
      << "a setup.ini left beside the test program: " << besideExe;
  extraFile_ = besideExe;
  ASSERT_TRUE(WriteTestFile(ExeFolder(), "setup.ini",
                            "[general]\r\ntitle=beside the exe\r\nnumber=7\r\n"));
  std::string other = MakeFolder("other folder");
  WriteIni(other, "[general]\r\ntitle=other folder\r\nnumber=8\r\n");
  std::string product = MakeFolder("product folder");

  Enter(product);
  EXPECT_EQ("", ReadText("general", "title"));
  EXPECT_EQ(0, ReadSettingInt("general", "number"));

  // The path is composed at every call: a file that appears is seen, and so
  // is a change of the current directory.
  WriteIni(product, "[general]\r\ntitle=product folder\r\nnumber=9\r\n");
  EXPECT_EQ("product folder", ReadText("general", "title"));
  EXPECT_EQ(9, ReadSettingInt("general", "number"));
  Enter(other);
  EXPECT_EQ("other folder", ReadText("general", "title"));
  EXPECT_EQ(8, ReadSettingInt("general", "number"));
}

TEST_F(SetupFileTest, MissingFileSectionOrKeyReadsZeroAndEmpty) {
  struct Case {
    const char* ini;  // NULL: no setup.ini at all
    const char* section;
    const char* key;
  } cases[] = {
      {NULL, "general", "title"},
      {NULL, "dialog", "dlgcorner"},
      {NULL, "selectiondlg", "ini1"},
      {"", "general", "title"},
      {"[general]\r\nversion=1.0\r\nnumber=5\r\n", "general", "title"},
      {"[general]\r\ntitle=x\r\nnumber=5\r\n", "dialog", "number"},
      {"title=outside any section\r\nnumber=5\r\n", "general", "title"},
      {"title=outside any section\r\nnumber=5\r\n", "general", "number"},
      {"[general]\r\ntitle=\r\nnumber=\r\n", "general", "title"},
      {"[general]\r\ntitle=\r\nnumber=\r\n", "general", "number"},
  };
  int index = 0;
  for (const Case& c : cases) {
    std::string folder = MakeFolder(("case " + std::to_string(index++)).c_str());
    if (c.ini != NULL) WriteIni(folder, c.ini);
    Enter(folder);
    SCOPED_TRACE(std::string(c.ini ? c.ini : "(no file)") + " [" + c.section +
                 "] " + c.key);
    EXPECT_EQ(0, ReadSettingInt(c.section, c.key));
    wchar_t* text = ReadSettingText(c.section, c.key);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(L"", text);
    ReleaseSettingText(text);
  }
}

TEST_F(SetupFileTest, TextsTurnBackslashNIntoLineBreaks) {
  struct Case {
    const char* written;
    const char* expected;
  } cases[] = {
      {"first\\nsecond", "first\r\nsecond"},
      {"first\\n\\nsecond", "first\r\n\r\nsecond"},
      {"\\nleading and trailing\\n", "\r\nleading and trailing\r\n"},
      {"back\\\\nslash", "back\\\r\nslash"},
      {"upper\\Ncase", "upper\\Ncase"},
      {"trailing backslash\\", "trailing backslash\\"},
      {"tab\\t stays", "tab\\t stays"},
      {"no escape at all", "no escape at all"},
  };
  EnterWithKeys("escape folder", "infodlg", "text", cases);
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    EXPECT_EQ(cases[i].expected, ReadText("infodlg", Key("text", i).c_str()))
        << "written: " << cases[i].written;
  }
}

TEST_F(SetupFileTest, FileNamesKeepBackslashNAsWritten) {
  std::string folder = MakeFolder("names folder");
  WriteIni(folder,
           "[selectiondlg]\r\nini1=new\\net.ini\r\n"
           "[dialog]\r\nbannericon=icons\\new.ico\r\n");
  Enter(folder);
  EXPECT_EQ("new\\net.ini", ReadName("selectiondlg", "ini1"));
  EXPECT_EQ("icons\\new.ico", ReadName("dialog", "bannericon"));
  // The same value read as a text is broken apart.
  EXPECT_EQ("new\r\net.ini", ReadText("selectiondlg", "ini1"));
}

TEST_F(SetupFileTest, TextsAreCutTo9999Characters) {
  struct Case {
    size_t written;
    size_t expected;
  } cases[] = {{9998, 9998}, {9999, 9999}, {10000, 9999}, {15000, 9999}};
  std::string folder = MakeFolder("long folder");
  Enter(folder);
  for (const Case& c : cases) {
    // Digits that change along the value, so a cut anywhere else shows.
    std::string value;
    for (size_t i = 0; i < c.written; ++i) value += char('0' + (i / 7) % 10);
    WriteIni(folder, "[euladlg]\r\ntext=" + value + "\r\nafter=1\r\n");
    std::string read = ReadText("euladlg", "text");
    EXPECT_EQ(c.expected, read.size()) << "written " << c.written;
    EXPECT_EQ(value.substr(0, c.expected), read) << "written " << c.written;
    EXPECT_EQ(1, ReadSettingInt("euladlg", "after")) << "written " << c.written;
  }
}

TEST_F(SetupFileTest, IntegersFollowTheProfileRules) {
  struct Case {
    const char* written;  // NULL: key absent
    int expected;
  } cases[] = {
      {"12", 12},       {"12abc", 12},           {"-5", -5},
      {" 42 ", 42},     {"abc", 0},              {"", 0},
      {"2147483647", 2147483647},                {NULL, 0},
  };
  EnterWithKeys("integer folder", "dialog", "value", cases);
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    EXPECT_EQ(cases[i].expected,
              ReadSettingInt("dialog", Key("value", i).c_str()))
        << "written: " << (cases[i].written ? cases[i].written : "(absent)");
  }
}

// A paint reads its settings with ReadSettingInts, from one read of the
// whole section where that says each value plainly. Whatever the section
// holds, each value must be what a read of that key alone gives
// (GetPrivateProfileIntW, here through ReadSettingInt): the table's files
// are those where the one read could mislead, and on Windows the case also
// holds the one read to the system's own way of listing a section.
TEST_F(SetupFileTest, SettingsReadTogetherMeanWhatEachReadAloneGives) {
  static const char* const kKeys[] = {"xlocation", "ylocation", "textred"};
  const struct {
    const char* name;
    const char* text;
    int unicode;  // 1: written as UTF-16 LE with its byte order mark
  } cases[] = {
      {"plain", "[b]\r\nxlocation=40\r\nylocation=30\r\ntextred=250\r\n", 0},
      {"comments and other keys",
       "; banner\r\n[b]\r\n; anchor\r\nxlocation=40\r\ntext=a=b\r\n"
       ";ylocation=9\r\nylocation=3\r\n", 0},
      {"blanks", "[b]\r\n  xlocation = 40 \r\nylocation\t=\t7\r\n", 0},
      {"quoted", "[b]\r\nxlocation=\"40\"\r\nylocation='3'\r\n", 0},
      {"signs and letters",
       "[b]\r\nxlocation=-40\r\nylocation=+3\r\ntextred=12abc\r\n", 0},
      {"too many digits", "[b]\r\nxlocation=99999999999\r\n", 0},
      {"repeated key", "[b]\r\nxlocation=1\r\nXLOCATION=2\r\n", 0},
      {"repeated section",
       "[b]\r\nxlocation=1\r\n[c]\r\n[B]\r\nxlocation=2\r\nylocation=5\r\n", 0},
      {"without values", "[b]\r\nxlocation\r\nylocation=\r\ntextred=4\r\n", 0},
      {"no section", "[c]\r\nxlocation=1\r\n", 0},
      {"key names in another case", "[B]\r\nXLocation=6\r\nYLOCATION=7\r\n", 0},
      {"long section",
       "[b]\r\nxlocation=1\r\n{filler}ylocation=2\r\ntextred=3\r\n", 0},
      {"unicode", "[b]\r\nxlocation=40\r\ntext=\xCE\x95\r\nylocation=8\r\n",
       1},
  };
  std::string filler;
  for (int i = 0; i < 600; ++i) filler += "k" + std::to_string(i) + "=1\r\n";
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    SCOPED_TRACE(cases[i].name);
    std::string text = cases[i].text;
    size_t at = text.find("{filler}");
    if (at != std::string::npos) text.replace(at, 8, filler);
    std::string folder = MakeFolder(Key("together ", i).c_str());
    Enter(folder);
    if (cases[i].unicode) {
      std::wstring wide = Widen(text);
      ASSERT_FALSE(wide.empty());
      ASSERT_TRUE(WriteUtf16File(L"setup.ini", wide.c_str()));
    } else {
      WriteIni(folder, text);
    }
    int together[3] = {-1, -1, -1};
    ReadSettingInts("b", kKeys, 3, together);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(ReadSettingInt("b", kKeys[k]), together[k]) << kKeys[k];
    }
  }
}

TEST_F(SetupFileTest, ReadsTheFileAtTheRootOfADrive) {
  std::string folder = MakeFolder("drive root");
  ASSERT_TRUE(WriteTestFile(folder.c_str(), "drive marker", ""));
  WriteIni(folder,
           "[general]\r\ntitle=at the root\r\n[dialog]\r\ndlgcorner=1\r\n");
  MappedDrive drive(folder);
  std::string root = drive.Root();
  ASSERT_NE("", root) << "no drive letter could be mapped to " << folder;
  Enter(root);
  char current[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, current);
  ASSERT_EQ(root, current) << "the current directory must end in a backslash";
  // The readers ask for "X:\\setup.ini", with the backslash doubled.
  EXPECT_NE(INVALID_FILE_ATTRIBUTES,
            GetFileAttributesA((root + "\\setup.ini").c_str()));
  EXPECT_EQ("at the root", ReadText("general", "title"));
  EXPECT_EQ(1, ReadSettingInt("dialog", "dlgcorner"));
  SetCurrentDirectoryA(savedDirectory_);
}

}  // namespace
