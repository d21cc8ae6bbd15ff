// End-to-end runs of the installation: the wizard is walked to Install, the
// application manager stand-in records what it was handed, and the final
// page reports the outcome; Close must end the setup with exit code 0.
//
// Not reachable from here: a description file path too long for the
// 1000-byte argument. That takes a current directory and a name of more
// than 996 characters together, but Wine refuses a current directory of
// more than 258 characters, and a name of more than 254 already fails at
// start-up (row NameOf255Chars). tests/host/command_line_test.cpp covers
// that limit of BuildArgument.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "driver.h"
#include "install_run.h"
#include "paint_check.h"

namespace {

using namespace install_run;

// ---------------------------------------------------------------------------
// Success

TEST_F(InstallRun, HandsEachSelectedDescriptionFileOverInSlotOrder) {
  components_ = {
      {"Application", "one.ini", true},
      {"Read me", "", true},  // selected, but nothing to install
      {"Samples", "three part.ini", true},
      {"Tools", "sub\\four.ini", true},
      {"Extras", "five.ini", false},  // named, but the user unticked it
  };
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(kSuccessShown, CloseFinalPage());
  int runs = 0;
  std::string log = ReadLog(activeSync_, &runs);
  EXPECT_EQ(3, runs);
  EXPECT_EQ(LoggedRun("one.ini") + LoggedRun("three part.ini") +
                LoggedRun("sub\\four.ini"),
            log);
}

TEST_F(InstallRun, OnlyUnnamedComponentsSelectedInstallsNothingAndSucceeds) {
  components_ = {
      {"Read me", "", true},
      {"Manual", "", true},
      {"Application", "app.ini", false},
  };
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(kSuccessShown, CloseFinalPage());
  int runs = -1;
  ReadLog(activeSync_, &runs);
  EXPECT_EQ(0, runs);
}

// However the application manager ends, its end means the component was
// handed over, and the next one follows.
struct StandInEnding {
  const char* name;
  const char* control;
};

void PrintTo(const StandInEnding& row, std::ostream* out) { *out << row.name; }

class InstallStandInEnding : public InstallRun,
                             public testing::WithParamInterface<StandInEnding> {
};

TEST_P(InstallStandInEnding, CountsAsHandedOver) {
  components_ = {{"Application", "one.ini", true},
                 {"Samples", "two.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  SetStandInControl(activeSync_.c_str(), GetParam().control);
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(kSuccessShown, CloseFinalPage());
  EXPECT_EQ(LoggedRun("one.ini") + LoggedRun("two.ini"), ReadLog(activeSync_));
}

const StandInEnding kStandInEndings[] = {
    {"ExitCode5", "exit=5"},
    {"Crash", "crash"},
};

INSTANTIATE_TEST_SUITE_P(Endings, InstallStandInEnding,
                         testing::ValuesIn(kStandInEndings),
                         RowName<StandInEnding>);

// ---------------------------------------------------------------------------
// InstalledDir forms that name the stand-in's folder

struct DirForm {
  const char* name;
  DWORD type;
  const char* suffix;     // written after the ActiveSync folder's path
  const char* standInAt;  // sub-folder that holds the stand-in; "" itself
  enum Ending { kNul, kNoNul, kNulThenMore } ending;
};

void PrintTo(const DirForm& row, std::ostream* out) { *out << row.name; }

class InstalledDirForm : public InstallRun,
                         public testing::WithParamInterface<DirForm> {
 protected:
  void TearDown() override {
    SetEnvironmentVariableA("QV_ACTIVESYNC", NULL);
    InstallRun::TearDown();
  }
};

TEST_P(InstalledDirForm, StartsTheAppManagerNamedByIt) {
  const DirForm& form = GetParam();
  std::string standIn = activeSync_;
  if (form.standInAt[0] != '\0') {
    standIn += std::string("\\") + form.standInAt;
    ASSERT_TRUE(CreateDirectoryA(standIn.c_str(), NULL));
    InstallStandIn(standIn.c_str());
  }
  // Were a reference expanded, the path would name a folder that does not
  // exist and the set-up message would show.
  SetEnvironmentVariableA("QV_ACTIVESYNC", "Expanded");
  std::string value = activeSync_ + form.suffix;
  std::string data = value;
  if (form.ending != DirForm::kNoNul) data += '\0';
  if (form.ending == DirForm::kNulThenMore) {
    data += std::string("C:\\Elsewhere") + '\0' + '\0';
  }
  SetInstalledDirRaw(form.type, data.data(), (DWORD)data.size());

  components_ = {{"Application", "one.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(kSuccessShown, CloseFinalPage());
  // The path is used as written: a trailing backslash gives two in a row.
  EXPECT_EQ(LoggedRun(value + "\\CeAppMgr.exe", "one.ini"), ReadLog(standIn));
}

const DirForm kDirForms[] = {
    {"TextWithTerminator", REG_SZ, "", "", DirForm::kNul},
    {"TextWithoutTerminator", REG_SZ, "", "", DirForm::kNoNul},
    {"BinaryWithoutTerminator", REG_BINARY, "", "", DirForm::kNoNul},
    {"MultiTextUpToFirstNul", REG_MULTI_SZ, "", "", DirForm::kNulThenMore},
    {"TrailingBackslashKept", REG_SZ, "\\", "", DirForm::kNul},
    {"ReferenceNotExpanded", REG_EXPAND_SZ, "\\%QV_ACTIVESYNC%",
     "%QV_ACTIVESYNC%", DirForm::kNul},
};

INSTANTIATE_TEST_SUITE_P(Forms, InstalledDirForm, testing::ValuesIn(kDirForms),
                         RowName<DirForm>);

// ---------------------------------------------------------------------------
// ActiveSync missing or broken: the first component fails, the second is
// never tried, nothing runs

struct ActiveSyncFault {
  const char* name;
  void (*prepare)(const std::string& activeSync);
  const char* message;
};

void PrintTo(const ActiveSyncFault& row, std::ostream* out) {
  *out << row.name;
}

class ActiveSyncFaulty : public InstallRun,
                         public testing::WithParamInterface<ActiveSyncFault> {};

TEST_P(ActiveSyncFaulty, FailsWithItsMessage) {
  GetParam().prepare(activeSync_);
  components_ = {{"Application", "one.ini", true},
                 {"Samples", "two.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(GetParam().message, DismissFailureBox());
  EXPECT_EQ(kFailureShown, CloseFinalPage());
  int runs = -1;
  ReadLog(activeSync_, &runs);
  EXPECT_EQ(0, runs);
}

const ActiveSyncFault kActiveSyncFaults[] = {
    {"NoKey", [](const std::string&) { RemoveActiveSyncKey(); }, kSetUpMessage},
    {"KeyWithoutValue",
     [](const std::string&) { SetActiveSyncKeyWithoutValue(); }, kSetUpMessage},
    {"EmptyValue",
     [](const std::string&) { SetInstalledDirRaw(REG_SZ, "", 1); },
     kSetUpMessage},
    // Read as text it is the single byte 1, which names nothing.
    {"DwordValue",
     [](const std::string&) {
       DWORD one = 1;
       SetInstalledDirRaw(REG_DWORD, &one, sizeof(one));
     },
     kSetUpMessage},
    {"FolderWithoutAppManager",
     [](const std::string& activeSync) {
       std::string empty = activeSync + "\\Empty Folder";
       CreateDirectoryA(empty.c_str(), NULL);
       SetInstalledDir(empty.c_str());
     },
     kSetUpMessage},
    // Something exists at the path, so ActiveSync counts as set up, but it
    // cannot be started.
    {"AppManagerIsAFolder",
     [](const std::string& activeSync) {
       std::string broken = activeSync + "\\Broken";
       CreateDirectoryA(broken.c_str(), NULL);
       CreateDirectoryA((broken + "\\CeAppMgr.exe").c_str(), NULL);
       SetInstalledDir(broken.c_str());
     },
     kReinstallMessage},
};

INSTANTIATE_TEST_SUITE_P(Faults, ActiveSyncFaulty,
                         testing::ValuesIn(kActiveSyncFaults),
                         RowName<ActiveSyncFault>);

TEST_F(InstallRun, UninstalledDuringTheFirstRunStopsAtTheSecond) {
  components_ = {{"Application", "one.ini", true},
                 {"Samples", "two.ini", true},
                 {"Tools", "three.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  SetStandInControl(activeSync_.c_str(), "removeon=1");
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(kSetUpMessage, DismissFailureBox());
  EXPECT_EQ(kFailureShown, CloseFinalPage());
  // The first component stays handed over; the third is never tried.
  EXPECT_EQ(LoggedRun("one.ini"), ReadLog(activeSync_));
}

// ---------------------------------------------------------------------------
// Description file names. The second of three components carries the name;
// a refused name fails that component before anything starts for it, keeps
// the first one handed over and stops before the third.

struct NameRow {
  const char* name;
  std::string ini;
  const char* refusal;  // part of the failure message; null: launched
};

void PrintTo(const NameRow& row, std::ostream* out) { *out << row.name; }

class DescriptionName : public InstallRun,
                        public testing::WithParamInterface<NameRow> {};

TEST_P(DescriptionName, IsLaunchedOrRefused) {
  const NameRow& row = GetParam();
  components_ = {{"Application", "first.ini", true},
                 {"Samples", row.ini, true},
                 {"Tools", "third.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  if (row.refusal == NULL) {
    EXPECT_EQ(kSuccessShown, CloseFinalPage());
    EXPECT_EQ(
        LoggedRun("first.ini") + LoggedRun(row.ini) + LoggedRun("third.ini"),
        ReadLog(activeSync_));
  } else {
    EXPECT_NE(std::string::npos, DismissFailureBox().find(row.refusal));
    EXPECT_EQ(kFailureShown, CloseFinalPage());
    EXPECT_EQ(LoggedRun("first.ini"), ReadLog(activeSync_));
  }
}

const NameRow kNameRows[] = {
    // A quote would close the argument's quotes and add arguments of its
    // own to the application manager's command line.
    {"QuoteRefused", "a\" /evil \"b.ini", kNotValid},
    {"TabRefused", "a\tb.ini", kNotValid},
    // Did not fit its 255-byte slot at start-up.
    {"NameOf255CharsRefused", std::string(251, 'n') + ".ini", kTooLong},
    {"NameOf254CharsLaunched", std::string(250, 'n') + ".ini", NULL},
    // Bytes above 127 are letters of the code page, not control characters.
    {"AccentedLaunched", "caf\xE9 cr\xE8me.ini", NULL},
    // A folder whose name starts with n: names are not line-break escaped.
    {"BackslashNKept", "notes\\new.ini", NULL},
    {"FullPathJoinedAfterTheFolder", "C:\\Other\\app.ini", NULL},
};

INSTANTIATE_TEST_SUITE_P(Names, DescriptionName, testing::ValuesIn(kNameRows),
                         RowName<NameRow>);

// ---------------------------------------------------------------------------
// The install phase's pump while the application manager runs

TEST_F(InstallRun, BackdropLivesAndPaintsWhileTheAppManagerRuns) {
  SKIP_UNLESS_PIXELS_EXACT();
  const DWORD kStandInMs = 5000;
  components_ = {{"Application", "one.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup(kBarsBefore));
  SetStandInControl(activeSync_.c_str(),
                    ("sleep=" + std::to_string(kStandInMs)).c_str());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  DWORD started = WaitForRuns(1);
  ASSERT_NE(0u, started) << "the stand-in did not start";
  POINT bar = ClientToScreenPoint(backdrop_, kBannerX, kBannerY);
  EXPECT_EQ(kBarsBefore, ScreenPixel(bar.x, bar.y));

  // Requests that would take the backdrop away or end the pump early.
  EXPECT_TRUE(PostMessageA(backdrop_, WM_CLOSE, 0, 0));
  EXPECT_TRUE(PostThreadMessageA(GetWindowThreadProcessId(backdrop_, NULL),
                                 WM_QUIT, 0, 0));
  Sleep(300);
  EXPECT_TRUE(IsWindow(backdrop_));
  EXPECT_TRUE(IsWindowVisible(backdrop_));
  EXPECT_TRUE(WaitForPage(&run_, 104, 0) == NULL) << "final page too early";

  // The backdrop reads its settings on every paint; a repaint now must be
  // served by the install phase's pump and show the new colour.
  ASSERT_NO_FATAL_FAILURE(WriteSetup(kBarsAfter));
  EXPECT_TRUE(RepaintNow(backdrop_));
  COLORREF seen = CLR_INVALID;
  for (DWORD t = GetTickCount(); GetTickCount() - t < 2000; Sleep(20)) {
    seen = ScreenPixel(bar.x, bar.y);
    if (seen == kBarsAfter) break;
  }
  EXPECT_EQ(kBarsAfter, seen);
  EXPECT_TRUE(IsWindowVisible(backdrop_));
  // All of the above must have happened while the stand-in still ran.
  ASSERT_LT(GetTickCount() - started, kStandInMs - 500);

  HWND page = WaitForFinalPage();
  DWORD waited = GetTickCount() - started;
  // Not before the stand-in ended, and promptly after: nothing else wakes
  // the main thread by then.
  EXPECT_GE(waited, kStandInMs - 200);
  EXPECT_LT(waited, kStandInMs + 3000);
  EXPECT_TRUE(IsWindowVisible(backdrop_));
  EXPECT_EQ(kSuccessShown, CloseFinalPage(page));
  EXPECT_EQ(LoggedRun("one.ini"), ReadLog(activeSync_));
}

}  // namespace
