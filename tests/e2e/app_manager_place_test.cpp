// Where the setup finds the application manager, and [general] onerun.
//
// CeAppMgr.exe is taken from the first of three places that has it:
// InstalledDir's folder under ActiveSync's key, the default value of
// App Paths\CEAPPMGR.EXE (own registry view, then the other), and the
// Windows folder's WindowsMobile, where Windows Mobile Device Center keeps
// it. The stand-in stands in each place in a folder of its own, so its log
// tells which place was taken.
//
// Wine's 32-bit view of App Paths is a link to the 64-bit key: a value
// written through either view shows in both. The rows that need the views
// apart skip there, after checking that the other view shows the value.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "install_run.h"
#include "setup_driver.h"

namespace {

using namespace install_run;

// Replaces every "{folder}" in text by folder.
std::string WithFolder(std::string text, const std::string& folder) {
  for (size_t at; (at = text.find("{folder}")) != std::string::npos;) {
    text.replace(at, 8, folder);
  }
  return text;
}

// Where the run found the stand-in.
enum Place { kInstalledDir, kAppPath, kWindowsMobile, kNowhere };

class AppManagerPlaces : public InstallRun {
 protected:
  void SetUp() override {
    InstallRun::SetUp();
    RemoveActiveSyncKey();  // each test registers what it needs
    appPathFolder_ = activeSync_ + "\\App Path Folder";
    ASSERT_TRUE(CreateDirectoryA(appPathFolder_.c_str(), NULL));
    ASSERT_TRUE(CopyStandIn(appPathFolder_.c_str()));
    // Something of the name that is no file.
    ASSERT_TRUE(CreateDirectoryA((appPathFolder_ + "\\Dir").c_str(), NULL));
    ASSERT_TRUE(
        CreateDirectoryA((appPathFolder_ + "\\Dir\\CeAppMgr.exe").c_str(), NULL));
    SetEnvironmentVariableA("QV_APPPATH", appPathFolder_.c_str());
  }

  void TearDown() override {
    SetEnvironmentVariableA("QV_APPPATH", NULL);
    InstallRun::TearDown();
    RemoveWindowsMobileStandIn();
  }

  // Puts the stand-in into the Windows folder's WindowsMobile. Only what
  // this makes is removed after; where CeAppMgr.exe was there before the
  // test, the test skips (windowsKeepsOne_).
  void AddWindowsMobileStandIn() {
    mobileFolder_ = WindowsMobileFolder();
    ASSERT_FALSE(mobileFolder_.empty());
    madeMobileFolder_ = CreateDirectoryA(mobileFolder_.c_str(), NULL) != FALSE;
    madeMobileStandIn_ = CopyStandIn(mobileFolder_.c_str());
    ASSERT_TRUE(madeMobileStandIn_) << mobileFolder_;
  }

  // Also after a failed test: TearDown calls it.
  void RemoveWindowsMobileStandIn() {
    if (madeMobileStandIn_) {
      const char* const kFiles[] = {"CeAppMgr.exe", "ceappmgr.log",
                                    "ceappmgr.ctl"};
      for (const char* file : kFiles) {
        DeleteFileA((mobileFolder_ + "\\" + file).c_str());
      }
      EXPECT_EQ(INVALID_FILE_ATTRIBUTES,
                GetFileAttributesA((mobileFolder_ + "\\CeAppMgr.exe").c_str()));
    }
    if (madeMobileFolder_) RemoveDirectoryA(mobileFolder_.c_str());
    madeMobileStandIn_ = madeMobileFolder_ = false;
  }

  // Each place's stand-in has run as expected: the one that was found with
  // the command line for the description files, the others not at all.
  void ExpectRanFrom(Place place, const std::string& expected) {
    EXPECT_EQ(place == kInstalledDir ? expected : "", ReadLog(activeSync_))
        << "InstalledDir's stand-in";
    EXPECT_EQ(place == kAppPath ? expected : "", ReadLog(appPathFolder_))
        << "App Paths' stand-in";
    if (!mobileFolder_.empty()) {
      EXPECT_EQ(place == kWindowsMobile ? expected : "", ReadLog(mobileFolder_))
          << "WindowsMobile's stand-in";
    }
  }

  std::string PathAt(Place place) {
    if (place == kInstalledDir) return activeSync_ + "\\CeAppMgr.exe";
    if (place == kAppPath) return appPathFolder_ + "\\CeAppMgr.exe";
    return mobileFolder_ + "\\CeAppMgr.exe";
  }

  std::string appPathFolder_;  // holds a stand-in that only App Paths names
  std::string mobileFolder_;   // the Windows folder's WindowsMobile, once used
  bool madeMobileFolder_ = false;
  bool madeMobileStandIn_ = false;
};

// ---------------------------------------------------------------------------
// Which place is taken

struct PlaceRow {
  const char* name;
  enum Dir { kNoKey, kNamesTheStandIn, kNamesNoAppManager } installedDir;
  DWORD appPathType;
  const char* appPathOwn;    // written in the own view; null: none
  const char* appPathOther;  // written in the other view; null: none
  bool windowsMobile;        // the stand-in in WindowsMobile
  Place found;
};

void PrintTo(const PlaceRow& row, std::ostream* out) { *out << row.name; }

class AppManagerPlace : public AppManagerPlaces,
                        public testing::WithParamInterface<PlaceRow> {};

TEST_P(AppManagerPlace, TakesTheFirstThatHasIt) {
  const PlaceRow& row = GetParam();
  if (row.found == kNowhere && windowsKeepsOne_) GTEST_SKIP() << kWindowsKeepsOne;
  if (row.windowsMobile) {
    if (windowsKeepsOne_) GTEST_SKIP() << kWindowsKeepsOne;
    ASSERT_NO_FATAL_FAILURE(AddWindowsMobileStandIn());
  }
  if (row.installedDir == PlaceRow::kNamesTheStandIn) {
    SetInstalledDir(activeSync_.c_str());
  } else if (row.installedDir == PlaceRow::kNamesNoAppManager) {
    SetInstalledDir((activeSync_ + "\\No Such Folder").c_str());
  }
  std::string own, other;
  if (row.appPathOwn != NULL) {
    own = WithFolder(row.appPathOwn, appPathFolder_);
    SetAppPath(row.appPathType, own.c_str(), kOwnView);
  }
  if (row.appPathOther != NULL) {
    other = WithFolder(row.appPathOther, appPathFolder_);
    SetAppPath(row.appPathType, other.c_str(), kOtherView);
    // Written through the other view; Wine's link shows it in the own view
    // too, in place of what the own view held.
    bool linked = ReadAppPath(kOwnView) == other;
    RecordProperty("AppPathViewsLinked", linked ? "yes" : "no");
    if (row.appPathOwn != NULL && linked) {
      GTEST_SKIP() << "the App Paths key is one in both views here (Wine links "
                      "the 32-bit view to the 64-bit key)";
    }
    if (!linked) {
      EXPECT_EQ(own, ReadAppPath(kOwnView));
    }
  }

  components_ = {{"Application", "one.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  if (row.found == kNowhere) {
    EXPECT_EQ(kSetUpMessage, DismissFailureBox());
    EXPECT_EQ(kFailureShown, CloseFinalPage());
    ExpectRanFrom(kNowhere, "");
  } else {
    EXPECT_EQ(kSuccessShown, CloseFinalPage());
    ExpectRanFrom(row.found, LoggedRun(PathAt(row.found), "one.ini"));
  }
}

const char kStandInPath[] = "{folder}\\CeAppMgr.exe";

const PlaceRow kPlaceRows[] = {
    {"AppPathInOwnView", PlaceRow::kNoKey, REG_SZ, kStandInPath, NULL, false,
     kAppPath},
    {"AppPathInOtherView", PlaceRow::kNoKey, REG_SZ, NULL, kStandInPath, false,
     kAppPath},
    // The own view's value names nothing: the other view's is taken.
    {"AppPathOwnViewNamesNoFile", PlaceRow::kNoKey, REG_SZ,
     "{folder}\\Missing\\CeAppMgr.exe", kStandInPath, false, kAppPath},
    {"AppPathQuoted", PlaceRow::kNoKey, REG_SZ, "\"{folder}\\CeAppMgr.exe\"",
     NULL, false, kAppPath},
    {"AppPathExpanded", PlaceRow::kNoKey, REG_EXPAND_SZ,
     "%QV_APPPATH%\\CeAppMgr.exe", NULL, false, kAppPath},
    {"AppPathQuotedAndExpanded", PlaceRow::kNoKey, REG_EXPAND_SZ,
     "\"%QV_APPPATH%\\CeAppMgr.exe\"", NULL, false, kAppPath},
    // Only REG_EXPAND_SZ is expanded, as Windows does.
    {"AppPathReferenceInPlainTextNamesNothing", PlaceRow::kNoKey, REG_SZ,
     "%QV_APPPATH%\\CeAppMgr.exe", NULL, false, kNowhere},
    {"AppPathNamesMissingFile", PlaceRow::kNoKey, REG_SZ,
     "{folder}\\Missing\\CeAppMgr.exe", NULL, false, kNowhere},
    // Unlike InstalledDir's folder, App Paths must name the file itself.
    {"AppPathNamesAFolder", PlaceRow::kNoKey, REG_SZ,
     "{folder}\\Dir\\CeAppMgr.exe", NULL, false, kNowhere},
    {"AppPathWithArguments", PlaceRow::kNoKey, REG_SZ,
     "\"{folder}\\CeAppMgr.exe\" /report", NULL, false, kNowhere},
    {"InstalledDirWinsOverAppPath", PlaceRow::kNamesTheStandIn, REG_SZ,
     kStandInPath, NULL, false, kInstalledDir},
    {"InstalledDirWithoutAppManagerGivesWayToAppPath",
     PlaceRow::kNamesNoAppManager, REG_SZ, kStandInPath, NULL, false, kAppPath},
    {"WindowsMobileFolder", PlaceRow::kNoKey, REG_SZ, NULL, NULL, true,
     kWindowsMobile},
    {"AppPathWinsOverWindowsMobile", PlaceRow::kNoKey, REG_SZ, kStandInPath,
     NULL, true, kAppPath},
    {"AppPathNamingNoFileGivesWayToWindowsMobile", PlaceRow::kNamesNoAppManager,
     REG_SZ, "{folder}\\Missing\\CeAppMgr.exe", NULL, true, kWindowsMobile},
};

INSTANTIATE_TEST_SUITE_P(Places, AppManagerPlace, testing::ValuesIn(kPlaceRows),
                         RowName<PlaceRow>);

// A 64-bit installer's App Paths value in the 64-bit view names the 64-bit
// program folder by %ProgramFiles%; a 32-bit setup.exe, whose own
// %ProgramFiles% is the "(x86)" folder, expands it with the 64-bit one.
// (Wine's link shows the value in the own view too, where it names no
// file.) The stand-in stands in the 64-bit program folder for the run.
TEST_F(AppManagerPlaces, OtherViewsProgramFilesIsThe64BitFolder) {
#ifdef _WIN64
  GTEST_SKIP() << "a 64-bit setup.exe reads the 64-bit view as its own";
#endif
  char native[MAX_PATH];
  DWORD length = ExpandEnvironmentStringsA("%ProgramW6432%", native, MAX_PATH);
  if (length == 0 || length > MAX_PATH || native[0] == '%') {
    GTEST_SKIP() << "32-bit Windows has one registry view";
  }
  const std::string name = "Quorvane Test Sync";
  const std::string folder = std::string(native) + "\\" + name;
  struct Made {
    std::string folder;
    ~Made() {
      for (const char* file : {"CeAppMgr.exe", "ceappmgr.log", "ceappmgr.ctl"}) {
        DeleteFileA((folder + "\\" + file).c_str());
      }
      RemoveDirectoryA(folder.c_str());
    }
  } made{folder};
  CreateDirectoryA(folder.c_str(), NULL);
  ASSERT_TRUE(CopyStandIn(folder.c_str())) << folder;
  SetAppPath(REG_EXPAND_SZ, ("%ProgramFiles%\\" + name + "\\CeAppMgr.exe").c_str(),
             kOtherView);
  components_ = {{"Application", "one.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(kSuccessShown, CloseFinalPage());
  EXPECT_EQ(LoggedRun(folder + "\\CeAppMgr.exe", "one.ini"), ReadLog(folder));
}

// ---------------------------------------------------------------------------
// [general] onerun

struct OneRunRow {
  const char* name;
  const char* onerun;  // the value written; null: none
  bool oneRun;
};

void PrintTo(const OneRunRow& row, std::ostream* out) { *out << row.name; }

class OneRunFlag : public InstallRun,
                   public testing::WithParamInterface<OneRunRow> {};

// Slots 1, 3 and 4 to install: slot 2 is ticked but names nothing, slot 5
// is named but unticked.
TEST_P(OneRunFlag, DecidesHowManyRuns) {
  const OneRunRow& row = GetParam();
  if (row.onerun != NULL) generalIni_ = std::string("onerun=") + row.onerun + "\r\n";
  components_ = {
      {"Application", "one.ini", true},
      {"Read me", "", true},
      {"Samples", "three part.ini", true},
      {"Tools", "sub\\four.ini", true},
      {"Extras", "five.ini", false},
  };
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(kSuccessShown, CloseFinalPage());
  std::string appPath = activeSync_ + "\\CeAppMgr.exe";
  if (row.oneRun) {
    EXPECT_EQ("cmd=\"" + appPath + "\" \"" + current_ + "\\one.ini\" \"" +
                  current_ + "\\three part.ini\" \"" + current_ +
                  "\\sub\\four.ini\"\ncwd=" + current_ + "\n" + kLoggedEnd,
              ReadLog(activeSync_));
  } else {
    EXPECT_EQ(LoggedRun("one.ini") + LoggedRun("three part.ini") +
                  LoggedRun("sub\\four.ini"),
              ReadLog(activeSync_));
  }
}

const OneRunRow kOneRunRows[] = {
    {"Set", "1", true},
    {"Unset", NULL, false},
    {"Zero", "0", false},
    {"OtherThanOne", "2", false},  // only 1 counts, as for dlgcorner
};

INSTANTIATE_TEST_SUITE_P(Values, OneRunFlag, testing::ValuesIn(kOneRunRows),
                         RowName<OneRunRow>);

class OneRun : public AppManagerPlaces {
 protected:
  void SetUp() override {
    AppManagerPlaces::SetUp();
    generalIni_ = "onerun=1\r\n";
  }
};

// All five, the longest command line a run gets, found through App Paths.
TEST_F(OneRun, HandsAllFiveOverInSlotOrder) {
  SetAppPath(REG_SZ, (appPathFolder_ + "\\CeAppMgr.exe").c_str());
  const char* const kNames[] = {"e.ini", "d.ini", "c c.ini", "b\\b.ini",
                                "a.ini"};
  std::string line = "cmd=\"" + PathAt(kAppPath) + "\"";
  for (const char* name : kNames) {
    components_.push_back({std::string("Part ") + name, name, true});
    line += " \"" + current_ + "\\" + name + "\"";
  }
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(kSuccessShown, CloseFinalPage());
  ExpectRanFrom(kAppPath, line + "\ncwd=" + current_ + "\n" + kLoggedEnd);
}

// The worker waits for the one run: the final page comes after its end.
TEST_F(OneRun, FinalPageFollowsTheRunsEnd) {
  SetInstalledDir(activeSync_.c_str());
  components_ = {{"Application", "one.ini", true},
                 {"Samples", "two.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(HoldStandIn());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  ASSERT_NE(0u, WaitForRuns(1)) << "the stand-in did not start";
  EXPECT_TRUE(WaitForPage(&run_, IDD_PAGE_FINAL, 0) == NULL)
      << "final page while the application manager runs";
  ASSERT_NO_FATAL_FAILURE(ReleaseStandIn());
  EXPECT_EQ(kSuccessShown, CloseFinalPage());
  int runs = 0;
  ReadLog(activeSync_, &runs);
  EXPECT_EQ(1, runs);
}

// No application manager anywhere: one message for all components.
TEST_F(OneRun, WithoutAppManagerTellsOnce) {
  if (windowsKeepsOne_) GTEST_SKIP() << kWindowsKeepsOne;
  components_ = {{"Application", "one.ini", true},
                 {"Samples", "two.ini", true},
                 {"Tools", "three.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(kSetUpMessage, DismissFailureBox());
  // A second box would be reported here as unexpected.
  EXPECT_EQ(kFailureShown, CloseFinalPage());
  ExpectRanFrom(kNowhere, "");
}

// A refused name of any component fails the run before anything starts,
// also when the components before it were fine.
TEST_F(OneRun, RefusedNameStartsNothing) {
  SetInstalledDir(activeSync_.c_str());
  components_ = {{"Application", "one.ini", true},
                 {"Samples", "two.ini", true},
                 {"Tools", "a\" /evil \"b.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  std::string message = DismissFailureBox();
  EXPECT_NE(std::string::npos, message.find(kNotValid)) << message;
  EXPECT_EQ(kFailureShown, CloseFinalPage());
  ExpectRanFrom(kInstalledDir, "");
}

}  // namespace
