// End-to-end runs of the installation: the wizard is walked to Install, the
// application manager stand-in records what it was handed, and the final
// page reports the outcome; Close must end the setup with exit code 0.
//
// The product folder and the ActiveSync folder both have blanks in their
// names, as "Program Files" and product CDs do, so that a quoting fault
// shows in the logged command line instead of passing by luck.
//
// Not reachable from here: a description file path too long for the
// 1000-byte argument. That takes a current directory and a name of more
// than 996 characters together, but Wine refuses a current directory of
// more than 258 characters, and a name of more than 254 already fails at
// start-up (row NameOf255Chars). tests/host/command_line_test.cpp covers
// that limit of BuildArgument.
#include <ctype.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "driver.h"

namespace {

const char kFailCaption[] = "Installation Failed";
const char kSetUpMessage[] =
    "Please set up Active Sync on this computer and then re-start this "
    "installation";
const char kReinstallMessage[] =
    "Please re-install Active Sync on this computer and then re-start this "
    "installation";
// Only the gist of the worker's own messages is pinned down, so that their
// wording can still be polished.
const char kNotValid[] = "not valid";
const char kTooLong[] = "too long";

// setup.ini writes a line break as backslash-n; the page must show CR LF.
const char kSuccessIni[] = "Handed over to ActiveSync.\\nThank you";
const char kSuccessShown[] = "Handed over to ActiveSync.\r\nThank you";
const char kFailureIni[] = "The installation did not finish.\\nSorry";
const char kFailureShown[] = "The installation did not finish.\r\nSorry";

// Check box of each slot on the selection page (not in ascending order).
const int kBoxOfSlot[5] = {1006, 1005, 1007, 1008, 1009};

// The first brand bar of the backdrop's top row starts at the banner anchor
// and is filled with [background] text* exactly, without the gradient's
// colour noise, and no page ever covers it here: a pixel that tells whether
// the backdrop has painted with the current settings.
const int kBannerX = 40;
const int kBannerY = 40;
const COLORREF kBarsBefore = RGB(10, 200, 30);
const COLORREF kBarsAfter = RGB(250, 20, 140);

const DWORD kFinalPageMs = 30000;

struct Component {
  std::string label;  // empty: not offered
  std::string ini;    // empty: nothing to install
  bool ticked;        // how the walk leaves its box
};

std::string Sanitized(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    out += (isalnum((unsigned char)*p) ? *p : '-');
  }
  return out;
}

std::string ReadLog(const std::string& folder, int* runs = NULL) {
  static char buffer[65536];
  int count = ReadStandInLog(folder.c_str(), buffer, sizeof(buffer));
  if (runs != NULL) *runs = count;
  return buffer;
}

// Test names from the rows of a table.
template <typename Row>
std::string RowName(const testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

class InstallRun : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo* test =
        testing::UnitTest::GetInstance()->current_test_info();
    std::string suite = test->test_suite_name();
    std::string base = Sanitized(
        (suite.substr(suite.rfind('/') + 1) + "-" + test->name()).c_str());
    char path[MAX_PATH];
    MakeTestFolder((base + " Product").c_str(), path, sizeof(path));
    product_ = path;
    MakeTestFolder((base + " Active Sync").c_str(), path, sizeof(path));
    activeSync_ = path;
    RemoveActiveSyncKey();
    InstallStandIn(activeSync_.c_str());
    ZeroMemory(&run_, sizeof(run_));
  }

  void TearDown() override {
    EndSetup(&run_);
    RemoveActiveSyncKey();
  }

  // setup.ini for components_, with the brand bars in barColour.
  void WriteSetup(COLORREF barColour = kBarsBefore) {
    std::string ini =
        "[general]\r\ntitle=Quorvane Test\r\nversion=1.0\r\n"
        "[selectiondlg]\r\n";
    for (size_t i = 0; i < components_.size(); ++i) {
      std::string n = std::to_string(i + 1);
      ini += "text" + n + "=" + components_[i].label + "\r\n";
      ini += "ini" + n + "=" + components_[i].ini + "\r\n";
    }
    // Read and released on the main thread right before Install: its heap
    // blocks are then full of letters, not zeros, when the worker takes its
    // buffers.
    ini += "[confirmdlg]\r\ntext=Ready to install." + std::string(3000, 'x') +
           "\r\n";
    ini += std::string("[donedlg]\r\ntextsuccess=") + kSuccessIni +
           "\r\ntextfailure=" + kFailureIni + "\r\n";
    ini += "[background]\r\nxlocation=" + std::to_string(kBannerX) +
           "\r\nylocation=" + std::to_string(kBannerY) +
           "\r\ntextred=" + std::to_string(GetRValue(barColour)) +
           "\r\ntextgreen=" + std::to_string(GetGValue(barColour)) +
           "\r\ntextblue=" + std::to_string(GetBValue(barColour)) + "\r\n";
    ASSERT_TRUE(WriteTestFile(product_.c_str(), "setup.ini", ini.c_str()));
  }

  // Starts the setup in the product folder and walks the wizard up to and
  // including Install, leaving the boxes ticked as components_ says.
  void WalkToInstall() {
    ASSERT_TRUE(StartSetup(&run_, product_.c_str()));
    backdrop_ = WaitForBackdrop(&run_);
    ASSERT_TRUE(backdrop_ != NULL);
    HWND page = WaitForPage(&run_, 102);
    ASSERT_TRUE(page != NULL);
    ASSERT_TRUE(ClickControl(page, IDOK));
    page = WaitForPage(&run_, 103);
    ASSERT_TRUE(page != NULL);
    ASSERT_TRUE(ClickControl(page, 1004));
    ASSERT_TRUE(ClickControl(page, IDOK));
    page = WaitForPage(&run_, 105);
    ASSERT_TRUE(page != NULL);
    for (size_t i = 0; i < components_.size(); ++i) {
      int box = kBoxOfSlot[i];
      if (!ControlVisible(page, box)) continue;
      if (ControlChecked(page, box) != components_[i].ticked) {
        ASSERT_TRUE(ClickControl(page, box));
      }
      ASSERT_EQ(components_[i].ticked, ControlChecked(page, box))
          << "slot " << i;
    }
    ASSERT_TRUE(ClickControl(page, IDOK));
    page = WaitForPage(&run_, 106);
    ASSERT_TRUE(page != NULL);
    ASSERT_TRUE(ClickControl(page, IDOK));
  }

  bool SetupEnded() {
    return WaitForSingleObject(run_.process.hProcess, 0) == WAIT_OBJECT_0;
  }

  // Waits for the worker's failure box, checks what every such box must be,
  // answers OK and returns its message.
  std::string DismissFailureBox() {
    DWORD start = GetTickCount();
    HWND box;
    while ((box = WaitForMessageBox(&run_, kFailCaption, 0)) == NULL) {
      // The final page or the setup's end means no box is coming.
      if (WaitForPage(&run_, 104, 0) != NULL || SetupEnded() ||
          GetTickCount() - start >= kFinalPageMs) {
        ADD_FAILURE() << "no \"" << kFailCaption << "\" box";
        return "";
      }
      Sleep(10);
    }
    // Owned by nobody: it blocks the worker only, and the backdrop, which
    // an owner would disable, keeps working.
    EXPECT_TRUE(GetWindow(box, GW_OWNER) == NULL);
    char text[1024];
    MessageBoxText(box, text, sizeof(text));
    EXPECT_TRUE(AnswerMessageBox(box, IDOK));
    return text;
  }

  // Waits for the final page. A failure box nobody expected is reported
  // with its text and answered, so that the run goes on to its end instead
  // of waiting out the time-out behind the box.
  HWND WaitForFinalPage() {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kFinalPageMs) {
      HWND page = WaitForPage(&run_, 104, 0);
      if (page != NULL) return page;
      HWND box = WaitForMessageBox(&run_, kFailCaption, 0);
      if (box != NULL) {
        char text[1024];
        MessageBoxText(box, text, sizeof(text));
        ADD_FAILURE() << "unexpected failure box: " << text;
        AnswerMessageBox(box, IDOK);
      }
      if (SetupEnded()) break;
      Sleep(10);
    }
    ADD_FAILURE() << "the final page did not appear";
    return NULL;
  }

  // Reads the final page's text, closes it and checks that the setup ends
  // with exit code 0.
  std::string CloseFinalPage(HWND page) {
    if (page == NULL) return "";
    char text[1024];
    ControlText(page, 1009, text, sizeof(text));
    EXPECT_TRUE(ClickControl(page, IDCANCEL));
    EXPECT_TRUE(WaitForExit(&run_));
    EXPECT_EQ(0u, run_.exitCode);
    return text;
  }

  std::string CloseFinalPage() { return CloseFinalPage(WaitForFinalPage()); }

  // What the stand-in logs for one run handed the description file ini.
  std::string LoggedRun(const std::string& appPath, const std::string& ini) {
    return "cmd=\"" + appPath + "\" \"" + product_ + "\\" + ini +
           "\"\ncwd=" + product_ + "\n";
  }
  std::string LoggedRun(const std::string& ini) {
    return LoggedRun(activeSync_ + "\\CeAppMgr.exe", ini);
  }

  // Polls the stand-in's log until it shows `runs` runs; returns the tick
  // at which it did, or 0 on time-out.
  DWORD WaitForRuns(int runs) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kFinalPageMs) {
      int logged = 0;
      ReadLog(activeSync_, &logged);
      if (logged >= runs) return GetTickCount() | 1;
      Sleep(5);
    }
    return 0;
  }

  std::string product_;     // the folder of setup.ini, the current directory
  std::string activeSync_;  // registered InstalledDir, holds the stand-in
  std::vector<Component> components_;
  SetupRun run_;
  HWND backdrop_ = NULL;
};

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
