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
#include <vector>

#include "setup_driver.h"
#include "driver/driver.h"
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

// A required component and one that starts unticked, left as they start:
// the application manager gets the required one alone.
TEST_F(InstallRun, RequiredIsHandedOverAndDefaultZeroIsNot) {
  components_ = {
      {"Application", "app.ini", true},
      {"Language pack", "pack.ini", false},
  };
  selectionIni_ = "required1=1\r\ndefault2=0\r\n";
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(kSuccessShown, CloseFinalPage());
  int runs = 0;
  EXPECT_EQ(LoggedRun("app.ini"), ReadLog(activeSync_, &runs));
  EXPECT_EQ(1, runs);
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
  bool logsItsEnd;  // false: it dies before it can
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
  if (GetParam().logsItsEnd) {
    EXPECT_EQ(LoggedRun("one.ini") + LoggedRun("two.ini"), ReadLog(activeSync_));
  } else {
    EXPECT_EQ(LoggedStart("one.ini") + LoggedStart("two.ini"),
              ReadLog(activeSync_));
  }
}

const StandInEnding kStandInEndings[] = {
    {"ExitCode5", "exit=5", true},
    {"Crash", "crash", false},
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
  if (GetParam().message == kSetUpMessage && windowsKeepsOne_) {
    GTEST_SKIP() << kWindowsKeepsOne;
  }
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
  if (windowsKeepsOne_) GTEST_SKIP() << kWindowsKeepsOne;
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
    std::string message = DismissFailureBox();
    EXPECT_NE(std::string::npos, message.find(row.refusal)) << message;
    EXPECT_EQ(kFailureShown, CloseFinalPage());
    EXPECT_EQ(LoggedRun("first.ini"), ReadLog(activeSync_));
  }
}

const NameRow kNameRows[] = {
    // A quote would close the argument's quotes and add arguments of its
    // own to the application manager's command line.
    {"QuoteRefused", "a\" /evil \"b.ini", kNotValid},
    {"TabRefused", "a\tb.ini", kNotValid},
    // Did not fit its 255-byte slot at start-up: only the vendor can mend
    // that, so the message names setup.ini and the limit.
    {"NameOf255CharsRefused", std::string(251, 'n') + ".ini",
     kNameOverLimit},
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
// The install phase while the application manager runs. The stand-in is
// held until the test releases it, so every check below happens while it
// demonstrably runs (its log shows a start and no end).

// Part of the backdrop around the banner at 96 DPI: the bars and all five
// lines, with "Quorvane Test 1.0" in the large font.
const RECT kBannerArea = {kBannerX - 4, kBannerY - 4, kBannerX + 760,
                          kBannerY + 190};

class InstallPhase : public InstallRun {
 protected:
  // Walks to Install with the stand-in held and waits until it has started.
  void StartHeldInstallation() {
    components_ = {{"Application", "one.ini", true}};
    ASSERT_NO_FATAL_FAILURE(WriteSetup(kBarsBefore));
    ASSERT_NO_FATAL_FAILURE(HoldStandIn());
    ASSERT_NO_FATAL_FAILURE(WalkToInstall());
    ASSERT_NE(0u, WaitForRuns(1)) << "the stand-in did not start";
  }

  // The facts that hold while the stand-in runs: it has logged its start
  // only, the backdrop is up, and no final page has come.
  void ExpectStillInstalling() {
    EXPECT_EQ(LoggedStart("one.ini"), ReadLog(activeSync_));
    EXPECT_TRUE(IsWindow(backdrop_) && IsWindowVisible(backdrop_))
        << "the backdrop has gone";
    EXPECT_TRUE(WaitForPage(&run_, IDD_PAGE_FINAL, 0) == NULL) << "final page too early";
  }

  // Rewrites the bars' colour in setup.ini and repaints the backdrop: it
  // reads its settings at every paint, so the new colour shows only when
  // the install phase's pump has served the paint.
  ::testing::AssertionResult RepaintsWithBars(COLORREF bars) {
    WriteSetup(bars);
    if (!RepaintNow(backdrop_)) {
      return ::testing::AssertionFailure() << "the repaint did not end";
    }
    POINT bar = BarPixel(backdrop_);
    return paint_check::ScreenShows({bar.x, bar.y, bar.x + 1, bar.y + 1},
                                    [=](int, int) { return bars; });
  }

  // kBannerArea at the backdrop's DPI.
  RECT BannerOnScreen() {
    POINT corner = ClientToScreenPoint(
        backdrop_, paint_check::ScaledFor(backdrop_, kBannerArea.left),
        paint_check::ScaledFor(backdrop_, kBannerArea.top));
    POINT end = ClientToScreenPoint(
        backdrop_, paint_check::ScaledFor(backdrop_, kBannerArea.right),
        paint_check::ScaledFor(backdrop_, kBannerArea.bottom));
    RECT area = {corner.x, corner.y, end.x, end.y};
    return area;
  }

  std::vector<COLORREF> ReadBanner() {
    RECT area = BannerOnScreen();
    std::vector<COLORREF> pixels((size_t)(area.right - area.left) *
                                 (area.bottom - area.top));
    EXPECT_EQ(kScreenSettled,
              ReadSettledScreen(area.left, area.top, area.right - area.left,
                                area.bottom - area.top, pixels.data()));
    return pixels;
  }

  // Releases the stand-in; the final page must follow its end, with the
  // success text, and Close must end the setup with exit code 0.
  void ExpectSuccessAfterTheEnd() {
    ASSERT_NO_FATAL_FAILURE(ReleaseStandIn());
    HWND page = WaitForFinalPage();
    ASSERT_TRUE(page != NULL);
    // The page is up, so the stand-in has ended and logged it.
    EXPECT_EQ(LoggedRun("one.ini"), ReadLog(activeSync_));
    EXPECT_TRUE(IsWindowVisible(backdrop_));
    EXPECT_EQ(backdrop_, GetWindow(page, GW_OWNER));
    EXPECT_EQ(kSuccessShown, CloseFinalPage(page));
  }
};

TEST_F(InstallPhase, BackdropIsServedAndTheFinalPageFollowsTheEnd) {
  ASSERT_NO_FATAL_FAILURE(StartHeldInstallation());
  ExpectStillInstalling();
  EXPECT_TRUE(RepaintsWithBars(kBarsAfter));
  ExpectStillInstalling();
  ExpectSuccessAfterTheEnd();
}

// Requests to close made while the application manager runs. None may take
// the backdrop away: the final page is its owned window and could not show
// the outcome without it.
struct CloseRequest {
  const char* name;
  void (*make)(HWND backdrop);
};

void PrintTo(const CloseRequest& row, std::ostream* out) { *out << row.name; }

class CloseRequestWhileInstalling
    : public InstallPhase,
      public testing::WithParamInterface<CloseRequest> {};

TEST_P(CloseRequestWhileInstalling, LosesNeitherTheBackdropNorTheOutcome) {
  ASSERT_NO_FATAL_FAILURE(StartHeldInstallation());
  ASSERT_TRUE(RepaintsWithBars(kBarsBefore));
  std::vector<COLORREF> banner = ReadBanner();

  GetParam().make(backdrop_);
  // Handled by now: a request and whatever it posts in turn (Alt+F4 posts
  // WM_SYSCOMMAND, which sends WM_CLOSE) are each taken up before the next
  // round of this wait is answered.
  for (int round = 0; round < 3; ++round) WaitIdle(backdrop_);
  ExpectStillInstalling();

  // The backdrop still paints, with its own fonts: after two repaints (the
  // first proves that paints are served) the banner is what it was.
  EXPECT_TRUE(RepaintsWithBars(kBarsAfter));
  EXPECT_TRUE(RepaintsWithBars(kBarsBefore));
  RECT area = BannerOnScreen();
  int width = area.right - area.left;
  EXPECT_TRUE(paint_check::ScreenShows(area, [&](int x, int y) {
    return banner[(size_t)(y - area.top) * width + (x - area.left)];
  }));
  ExpectStillInstalling();
  ExpectSuccessAfterTheEnd();
}

// An Alt+F4 keystroke as the keyboard gives it, to the active window, which
// the backdrop is once the confirmation page has closed.
void PressAltF4(HWND backdrop) {
  EXPECT_EQ(backdrop, GetForegroundWindow()) << "the backdrop is not active";
  INPUT keys[4] = {};
  const WORD kSequence[4][2] = {{VK_MENU, 0},
                                {VK_F4, 0},
                                {VK_F4, KEYEVENTF_KEYUP},
                                {VK_MENU, KEYEVENTF_KEYUP}};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = kSequence[i][0];
    keys[i].ki.wScan = (WORD)MapVirtualKeyA(kSequence[i][0], MAPVK_VK_TO_VSC);
    keys[i].ki.dwFlags = kSequence[i][1];
  }
  EXPECT_EQ(4u, SendInput(4, keys, sizeof(INPUT)));
}

DWORD_PTR SendToBackdrop(HWND backdrop, UINT message) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(backdrop, message, 0, 0, SMTO_ABORTIFHUNG, 5000,
                      &result);
  return result;
}

const CloseRequest kCloseRequests[] = {
    {"PostedClose",
     [](HWND backdrop) { EXPECT_TRUE(PostMessageA(backdrop, WM_CLOSE, 0, 0)); }},
    // Another program's SendMessage reaches the window procedure directly,
    // past any message loop.
    {"SentClose", [](HWND backdrop) { SendToBackdrop(backdrop, WM_CLOSE); }},
    {"PostedDestroy",
     [](HWND backdrop) {
       EXPECT_TRUE(PostMessageA(backdrop, WM_DESTROY, 0, 0));
     }},
    // Tells the window procedure that it is being destroyed while it is not.
    {"SentDestroy", [](HWND backdrop) { SendToBackdrop(backdrop, WM_DESTROY); }},
    {"QuitPostedToTheThread",
     [](HWND backdrop) {
       EXPECT_TRUE(PostThreadMessageA(GetWindowThreadProcessId(backdrop, NULL),
                                      WM_QUIT, 0, 0));
     }},
    {"SysCommandClose",
     [](HWND backdrop) {
       EXPECT_TRUE(PostMessageA(backdrop, WM_SYSCOMMAND, SC_CLOSE, 0));
     }},
    {"AltF4Keystroke", PressAltF4},
};

INSTANTIATE_TEST_SUITE_P(Requests, CloseRequestWhileInstalling,
                         testing::ValuesIn(kCloseRequests),
                         RowName<CloseRequest>);


// ---------------------------------------------------------------------------
// The install phase's wait for the worker, run here in this process. A wait
// on the worker and the queue together that fails (WAIT_FAILED) says nothing
// about the worker; the final page may still only follow the worker's end.
// MsgWaitForMultipleObjectsEx cannot be made to fail from outside, so its
// slot in this program's import table, through which the setup's own code
// linked in here calls it, is pointed at a stand-in that fails.

namespace await_worker {

volatile LONG failedWaits;
volatile LONG workerEnded;
HANDLE release;

DWORD WINAPI FailingMsgWait(DWORD, const HANDLE*, DWORD, DWORD, DWORD) {
  InterlockedIncrement(&failedWaits);
  SetLastError(ERROR_INVALID_PARAMETER);
  return WAIT_FAILED;
}

DWORD WINAPI HeldWorker(LPVOID) {
  WaitForSingleObject(release, INFINITE);
  InterlockedExchange(&workerEnded, 1);
  return 0;
}

struct Awaiting {
  HANDLE worker;
  LONG sawWorkerEnded;
};

DWORD WINAPI AwaitOnItsOwnThread(LPVOID parameter) {
  Awaiting* awaiting = (Awaiting*)parameter;
  AwaitWorker(awaiting->worker, NULL);
  awaiting->sawWorkerEnded = workerEnded;
  return 0;
}

// The import address table entry of dll!function in this program, or null.
void** ImportSlot(const char* dll, const char* function) {
  BYTE* base = (BYTE*)GetModuleHandleA(NULL);
  IMAGE_NT_HEADERS* nt =
      (IMAGE_NT_HEADERS*)(base + ((IMAGE_DOS_HEADER*)base)->e_lfanew);
  IMAGE_DATA_DIRECTORY imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  for (IMAGE_IMPORT_DESCRIPTOR* d =
           (IMAGE_IMPORT_DESCRIPTOR*)(base + imports.VirtualAddress);
       d->Name != 0; ++d) {
    if (lstrcmpiA((const char*)(base + d->Name), dll) != 0) continue;
    IMAGE_THUNK_DATA* names =
        (IMAGE_THUNK_DATA*)(base + d->OriginalFirstThunk);
    IMAGE_THUNK_DATA* slots = (IMAGE_THUNK_DATA*)(base + d->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      IMAGE_IMPORT_BY_NAME* byName =
          (IMAGE_IMPORT_BY_NAME*)(base + names->u1.AddressOfData);
      if (lstrcmpA((const char*)byName->Name, function) == 0) {
        return (void**)&slots->u1.Function;
      }
    }
  }
  return NULL;
}

// Points an import slot elsewhere for the life of the object.
class PatchedImport {
 public:
  PatchedImport(void** slot, void* replacement) : slot_(slot) {
    if (slot_ != NULL) original_ = Exchange(replacement);
  }
  ~PatchedImport() {
    if (slot_ != NULL) Exchange(original_);
  }

 private:
  void* Exchange(void* value) {
    DWORD kept;
    VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &kept);
    void* previous = *slot_;
    *slot_ = value;
    VirtualProtect(slot_, sizeof(void*), kept, &kept);
    return previous;
  }
  void** slot_;
  void* original_ = NULL;
};

TEST(AwaitWorker, ReturnsOnlyAfterTheWorkerEndedWhenTheQueueWaitFails) {
  void** slot = ImportSlot("user32.dll", "MsgWaitForMultipleObjectsEx");
  ASSERT_TRUE(slot != NULL);
  PatchedImport patch(slot, (void*)FailingMsgWait);
  failedWaits = 0;
  workerEnded = 0;
  release = CreateEventA(NULL, TRUE, FALSE, NULL);
  HANDLE worker = CreateThread(NULL, 0, HeldWorker, NULL, 0, NULL);
  ASSERT_TRUE(worker != NULL);
  Awaiting awaiting = {worker, -1};
  HANDLE awaiter =
      CreateThread(NULL, 0, AwaitOnItsOwnThread, &awaiting, 0, NULL);
  ASSERT_TRUE(awaiter != NULL);

  // The wait has failed; the worker is still held. Returning now would let
  // the final page read the outcome while the worker may still write it.
  // The awaiter is given a second to make that mistake: an awaiter that
  // keeps waiting passes whatever the machine's load.
  PollUntil(10000, [] { return failedWaits != 0; }, 1);
  EXPECT_LT(0, failedWaits) << "the setup's wait was not the patched one";
  DWORD early = WaitForSingleObject(awaiter, 1000);
  SetEvent(release);
  EXPECT_EQ((DWORD)WAIT_TIMEOUT, early) << "returned while the worker ran";
  EXPECT_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(awaiter, 10000));
  EXPECT_EQ(1, awaiting.sawWorkerEnded);
  WaitForSingleObject(worker, 10000);
  CloseHandle(awaiter);
  CloseHandle(worker);
  CloseHandle(release);
}

}  // namespace await_worker

}  // namespace
