// Languages one setup.ini carries: which of them the user's Windows display
// language gets, on every page, in the boxes and in what the application
// manager is given; and the chooser that lets the user pick one.
//
// Wine takes the display language from the Unix locale of the first Wine
// process of a session, and a program cannot change it for the processes it
// starts. So each row of DisplayLanguages runs only where the display
// language is the row's: tests/bundle/run-languages runs the rows once per
// locale, the locale being the start of the row's name (de_AT). Elsewhere
// they skip.
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "install_run.h"

namespace {

// A text of the test's setup.ini, marked with the language it is written
// for: "Welcome de"; the base sections' has no mark.
std::string Word(const char* what, const std::string& tag) {
  return tag.empty() ? what : std::string(what) + " " + tag;
}

// One language's sections: [infodlg.de] and the rest, or the base ones for
// an empty tag. Every text a user meets on the way through the wizard.
std::string LanguageSections(const std::string& tag) {
  std::string dot = tag.empty() ? "" : "." + tag;
  return "[infodlg" + dot + "]\r\ntext=" + Word("Welcome", tag) +
         "\r\n[selectiondlg" + dot + "]\r\ntext1=" + Word("Viewer", tag) +
         "\r\nini1=" + Word("viewer", tag) + ".ini\r\n[donedlg" + dot +
         "]\r\ntextsuccess=" + Word("Done", tag) + "\r\n[texts" + dot +
         "]\r\ntitle=" + Word("Setup", tag) + "\r\nnext=" +
         Word("&Next", tag) + "\r\ncanceltext=" + Word("Stop", tag) +
         "\r\n";
}

// A setup.ini with the base sections, a variant of each for every tag of
// `carried` (blank-separated) and the [general] keys given.
std::string CarryingIni(const std::string& carried,
                        const std::string& general) {
  std::string ini = "[general]\r\ntitle=Widgets\r\nversion=1\r\n" + general +
                    "[background]\r\nxlocation=-5000\r\nylocation=-5000\r\n" +
                    LanguageSections("");
  std::istringstream tags(carried);
  std::string tag;
  while (tags >> tag) ini += LanguageSections(tag);
  return ini;
}

std::string Text(HWND dialog, int id) {
  wchar_t text[1024];
  ControlTextW(dialog, id, text, 1024);
  return Narrow(text);
}

std::string Caption(HWND window) {
  wchar_t text[1024];
  WindowTextW(window, text, 1024);
  return Narrow(text);
}

struct DisplayLanguage {
  const char* name;     // the Unix locale of its run, then what it shows
  LANGID language;      // the display language Wine takes from that locale
  const char* carried;  // the variants' tags
  const char* general;  // more [general] keys
  const char* shown;    // the tag whose words the user gets; "" the base's
};

void PrintTo(const DisplayLanguage& row, std::ostream* out) {
  *out << row.name;
}

const DisplayLanguage kDisplayLanguages[] = {
    {"de_DE", 0x0407, "fr de fr-CA zh-CN", "", "de"},
    // A variant without a region serves every region of its language.
    {"de_AT", 0x0C07, "de", "", "de"},
    {"de_AT_RegionOfItsOwn", 0x0C07, "de-DE de-AT", "", "de-AT"},
    {"fr_CA", 0x0C0C, "fr fr-CA", "", "fr-CA"},
    {"fr_FR", 0x040C, "fr-CA fr", "", "fr"},
    // Traditional Chinese never gets the Simplified words.
    {"zh_TW", 0x0404, "zh-CN de", "", ""},
    {"zh_CN", 0x0804, "zh-TW zh-CN", "", "zh-CN"},
    {"ja_JP", 0x0411, "de fr", "", ""},
    {"ja_JP_VendorDefault", 0x0411, "de fr", "language=fr\r\n", "fr"},
    // The base's own language, when named, comes before the default.
    {"en_GB", 0x0809, "de", "language=de\r\nbaselanguage=en\r\n", ""},
};

class DisplayLanguages
    : public install_run::InstallRun,
      public testing::WithParamInterface<DisplayLanguage> {
 protected:
  void SetUp() override {
    InstallRun::SetUp();
    if (GetUserDefaultUILanguage() != GetParam().language) {
      GTEST_SKIP() << "the display language is not this row's; "
                      "tests/bundle/run-languages runs it in its locale";
    }
  }

  void OnPage(HWND page) override {
    if (PageOf(page) != IDD_PAGE_SELECTION) return;
    EXPECT_EQ(Word("Viewer", GetParam().shown),
              Text(page, kComponentBoxes[0]));
  }
};

// The words of the shown language on every page (the selection page's label
// in OnPage), in the cancel question and the caption of backdrop and pages;
// its description file to the application manager.
TEST_P(DisplayLanguages, EveryPageBoxAndCommandLineSpeakIt) {
  const DisplayLanguage& row = GetParam();
  const std::string shown = row.shown;
  ASSERT_TRUE(WriteTestFile(product_.c_str(), "setup.ini",
                            CarryingIni(row.carried, row.general).c_str()));
  HWND page = StartAtInfoPage(current_);
  ASSERT_TRUE(page != NULL);
  EXPECT_EQ(Word("Setup", shown), Caption(backdrop_));
  EXPECT_EQ(Word("Setup", shown), Caption(page));
  EXPECT_EQ(Word("Welcome", shown), Text(page, IDC_BODY_TEXT));
  EXPECT_EQ(Word("&Next", shown), Text(page, IDOK));

  ASSERT_TRUE(ClickControl(page, IDCANCEL));
  HWND box = WaitForMessageBox(&run_, kCancelCaption);
  ASSERT_TRUE(box != NULL);
  wchar_t question[256];
  MessageBoxTextW(box, question, 256);
  EXPECT_EQ(Word("Stop", shown), Narrow(question));
  ASSERT_TRUE(AnswerMessageBox(box, IDNO));
  page = WaitForPage(&run_, IDD_PAGE_INFO);

  components_ = {{Word("Viewer", shown), Word("viewer", shown) + ".ini",
                  true}};
  ASSERT_NO_FATAL_FAILURE(WalkFromInfoPage(page));
  EXPECT_EQ(Word("Done", shown), CloseFinalPage());
  EXPECT_EQ(LoggedRun(Word("viewer", shown) + ".ini"),
            install_run::ReadLog(activeSync_));
}

INSTANTIATE_TEST_SUITE_P(Rows, DisplayLanguages,
                         testing::ValuesIn(kDisplayLanguages),
                         install_run::RowName<DisplayLanguage>);

// ---------------------------------------------------------------------------
// The chooser

struct ChooserCase {
  const char* name;
  const char* general;  // [general] keys
  bool shown;           // whether the chooser comes before the first page
};

void PrintTo(const ChooserCase& row, std::ostream* out) { *out << row.name; }

// Under the tests' own display language, English (United States).
const ChooserCase kChooserCases[] = {
    {"Always", "chooselanguage=1\r\nbaselanguage=en\r\n", true},
    {"AutoWithAMatch", "chooselanguage=auto\r\nbaselanguage=en\r\n", false},
    {"AutoWithoutAMatch", "chooselanguage=auto\r\n", true},
    {"AutoWithADefault", "chooselanguage=AUTO\r\nlanguage=de\r\n", true},
    {"Never", "chooselanguage=0\r\n", false},
    {"NotAsked", "", false},
};

class Chooser : public SetupTest,
                public testing::WithParamInterface<ChooserCase> {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    folder_ = NewTestFolder();
  }

  // Starts the setup on a setup.ini carrying de, fr and ja; the first page
  // to come, chooser or information page, or null.
  HWND StartCarrying(const std::string& general) {
    EndProcess(&run_);
    if (!WriteTestFile(folder_.c_str(), "setup.ini",
                       CarryingIni("de fr ja", general).c_str()) ||
        !StartSetup(&run_, folder_.c_str())) {
      return NULL;
    }
    backdrop_ = WaitForBackdrop(&run_);
    HWND page = NULL;
    PollUntil(15000, [&] {
      page = WaitForPage(&run_, IDD_PAGE_LANGUAGE, 0);
      if (page == NULL) page = WaitForPage(&run_, IDD_PAGE_INFO, 0);
      return page != NULL || ProcessEnded(&run_);
    });
    return page;
  }

  std::vector<std::string> Items(HWND chooser) {
    HWND list = ControlOf(chooser, IDC_LANGUAGE_LIST);
    std::vector<std::string> items;
    int count = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
      wchar_t item[256] = L"";
      if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 256) {
        SendMessageW(list, LB_GETTEXT, i, (LPARAM)item);
      }
      items.push_back(Narrow(item));
    }
    return items;
  }

  int Selected(HWND chooser) {
    return (int)SendMessageW(ControlOf(chooser, IDC_LANGUAGE_LIST),
                             LB_GETCURSEL, 0, 0);
  }

  std::string folder_;
};

TEST_P(Chooser, ComesWhenSetupIniAsksForIt) {
  HWND page = StartCarrying(GetParam().general);
  ASSERT_TRUE(page != NULL);
  EXPECT_EQ(GetParam().shown ? IDD_PAGE_LANGUAGE : IDD_PAGE_INFO,
            PageOf(page));
}

INSTANTIATE_TEST_SUITE_P(Keys, Chooser, testing::ValuesIn(kChooserCases),
                         install_run::RowName<ChooserCase>);

class LanguageChooser : public Chooser {};

// The base first, by the name of the language it says it is, then each
// variant by its own name; the language found is selected. Keys alone pick
// another, and every page follows it.
TEST_F(LanguageChooser, ListsTheLanguagesByTheirOwnNamesAndKeysPickOne) {
  HWND chooser =
      StartCarrying("chooselanguage=1\r\nbaselanguage=en\r\nlanguage=fr\r\n");
  ASSERT_EQ(IDD_PAGE_LANGUAGE, PageOf(chooser));
  EXPECT_EQ((std::vector<std::string>{"English", "Deutsch", "fran\xc3\xa7" "ais",
                                      "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"}),
            Items(chooser));
  EXPECT_EQ(0, Selected(chooser)) << "English matches the user's en-US";
  // The chooser speaks the language found, as the pages would.
  EXPECT_EQ(Word("Setup", ""), Caption(chooser));
  HWND list = ControlOf(chooser, IDC_LANGUAGE_LIST);
  ASSERT_TRUE(list != NULL);
  ASSERT_EQ(list, FocusedControl(chooser)) << "the list has the focus";
  PressKey(chooser, VK_DOWN);
  EXPECT_EQ(1, Selected(chooser));
  PressKey(chooser, VK_RETURN);
  ASSERT_TRUE(WaitForWindowGone(chooser));
  HWND page = WaitForPage(&run_, IDD_PAGE_INFO);
  ASSERT_TRUE(page != NULL);
  EXPECT_EQ("Welcome de", Text(page, IDC_BODY_TEXT));
  EXPECT_EQ("Setup de", Caption(page));
  EXPECT_EQ("Setup de", Caption(backdrop_));
  ASSERT_TRUE(ClickControl(page, IDCANCEL));
  HWND box = WaitForMessageBox(&run_, kCancelCaption);
  ASSERT_TRUE(box != NULL);
  ASSERT_TRUE(AnswerMessageBox(box, IDYES));
  EXPECT_TRUE(WaitForExit(&run_));
}

// Cancel on the chooser ends the setup at once, with exit code 0, before
// any page; so does its close request (Escape).
TEST_F(LanguageChooser, CancelEndsTheSetupWithExitCodeZero) {
  for (UINT key : {0u, (UINT)VK_ESCAPE}) {
    SCOPED_TRACE(key == 0 ? "Cancel" : "Escape");
    HWND chooser = StartCarrying("chooselanguage=1\r\n");
    ASSERT_EQ(IDD_PAGE_LANGUAGE, PageOf(chooser));
    if (key == 0) {
      ASSERT_TRUE(ClickControl(chooser, IDCANCEL));
    } else {
      PressKey(chooser, key);
    }
    ASSERT_TRUE(WaitForExit(&run_));
    EXPECT_EQ(0u, run_.exitCode);
    EXPECT_EQ(nullptr, WaitForPage(&run_, IDD_PAGE_INFO, 0));
  }
}

}  // namespace
