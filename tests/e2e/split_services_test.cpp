// Windows Mobile Device Center's connection services, [general]
// devicecenter=1: the question before the application manager's first run,
// the value written and the services restarted on Yes, nothing on No, no
// question where there is nothing to mend.
//
// Wine's service manager is real: the fixture installs SplitService.exe as
// RapiMgr and WcesComm, which log each start and stop, and removes them
// after. Wine has no svchost splitting, so only the reading, the asking,
// the writing and the restart are proven here, never that a device then
// connects. On a Windows that has its own RapiMgr or WcesComm the tests
// skip: they never touch a real Device Center's services.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "device_center.h"
#include "install_run.h"
#include "res/resource.h"
#include "setup_driver.h"

namespace {

using namespace install_run;

const char kCaption[] = "Quorvane Setup";  // the string table's title

// The system's words for error, as the setup's boxes give them: without the
// line break they end in.
std::string SystemWords(DWORD error) {
  char words[512] = "";
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error,
      0, words, sizeof(words), NULL);
  while (length > 0 && strchr("\r\n ", words[length - 1]) != NULL) --length;
  return std::string(words, length);
}

enum Which { kNone = 0, kRapi = 1, kWces = 2, kBoth = 3 };
enum Answer { kNoQuestion, kYes, kNo };

struct Row {
  const char* name;
  bool optIn;        // [general] devicecenter=1
  WindowsVersion version;
  int exist;         // which services are installed
  int preset;        // which already hold the value
  int running;       // which run before the setup starts
  int refuses;       // which will not start
  Answer answer;
  int mendedValues;  // which hold the value after the run
  const char* log;   // the services' log after their own start
  bool failureBox;   // a box names RapiMgr and the system's reason
};

class SplitServices : public InstallRun,
                      public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    InstallRun::SetUp();
    const char* own = NULL;
    if (!BeginDeviceCenter(&stage_, activeSync_ + "\\services.log", &own)) {
      if (own != NULL) {
        GTEST_SKIP() << "this Windows has its own " << own
                     << " service (Windows Mobile Device Center), which the "
                        "tests never touch";
      }
      FAIL() << "no service manager: " << GetLastError();
    }
  }

  void TearDown() override {
    InstallRun::TearDown();
    EXPECT_TRUE(EndDeviceCenter(&stage_))
        << "a service not removed or a version value not put back";
  }

  DeviceCenterStage stage_ = {};
};

TEST_P(SplitServices, AsksBeforeTheApplicationManagerRuns) {
  const Row& row = GetParam();
  if (RunsOnWine()) {
    ASSERT_TRUE(SetWindowsVersion(&stage_, row.version));
  } else if (row.version != kWindows10) {
    GTEST_SKIP() << "only Wine's Windows version can be set by a test";
  }
  for (int i = 0; i < 2; ++i) {
    if (row.exist & (1 << i)) {
      DWORD error = 0;
      ASSERT_TRUE(MakeDeviceCenterService(&stage_, i, (row.refuses >> i) & 1,
                                          (row.preset >> i) & 1,
                                          (row.running >> i) & 1, NULL,
                                          &error))
          << kDeviceCenterServices[i] << ": " << error;
    }
  }
  std::string before = ReadDeviceCenterLog(&stage_);
  components_ = {{"App", "app.inf", true}};
  if (row.optIn) generalIni_ = "devicecenter=1\r\n";
  WriteSetup();
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());

  // The question, owned by the backdrop, before the application manager's
  // run; or no question at all, straight to the run.
  HWND box = NULL;
  PollUntil(kFinalPageMs, [&] {
    box = WaitForMessageBox(&run_, kCaption, 0);
    int runs = 0;
    ReadLog(activeSync_, &runs);
    return box != NULL || runs > 0 || ProcessEnded(&run_);
  });
  if (row.answer == kNoQuestion) {
    EXPECT_TRUE(box == NULL) << "a question nobody expected";
  } else {
    ASSERT_TRUE(box != NULL) << "no question";
    EXPECT_EQ(backdrop_, GetWindow(box, GW_OWNER));
    char text[1024];
    MessageBoxText(box, text, sizeof(text));
    EXPECT_NE(std::string::npos,
              std::string(text).find("two connection services"))
        << text;
    EXPECT_EQ("", ReadLog(activeSync_)) << "ran before the question";
    ASSERT_TRUE(AnswerMessageBox(box, row.answer == kYes ? IDYES : IDNO));
  }
  if (row.answer == kYes && row.running != 0) {
    // Each stop takes the service a second: the window says what is done.
    HWND progress = WaitForPage(&run_, IDD_SERVICE_PROGRESS, kFinalPageMs);
    ASSERT_TRUE(progress != NULL) << "no progress window";
    EXPECT_EQ(backdrop_, GetWindow(progress, GW_OWNER));
  }
  if (row.failureBox) {
    HWND failure = NULL;
    PollUntil(kFinalPageMs, [&] {
      failure = WaitForMessageBox(&run_, kCaption, 0);
      return failure != NULL || ProcessEnded(&run_);
    });
    ASSERT_TRUE(failure != NULL) << "no failure box";
    char text[1024];
    MessageBoxText(failure, text, sizeof(text));
    // The system's reason: the service's own exit code where the service
    // manager waits for the service's first report, as Windows documents;
    // Wine's answers StartServiceW for a service that stops before it runs
    // with ERROR_SERVICE_REQUEST_TIMEOUT.
    std::string said = text;
    EXPECT_NE(std::string::npos, said.find("\nRapiMgr\r\n")) << said;
    std::string reason = said.substr(said.find("RapiMgr\r\n") + 9);
    EXPECT_TRUE(reason == SystemWords(ERROR_DEVICE_NOT_CONNECTED) ||
                reason == SystemWords(ERROR_SERVICE_REQUEST_TIMEOUT))
        << said;
    EXPECT_TRUE(AnswerMessageBox(failure, IDOK));
  }
  // Then the application manager's run, as without the question.
  EXPECT_EQ(kSuccessShown, CloseFinalPage());
  EXPECT_EQ(LoggedRun("app.inf"), ReadLog(activeSync_));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(((row.mendedValues >> i) & 1) != 0, HoldsSplitDisable(i))
        << kDeviceCenterServices[i];
  }
  EXPECT_EQ(row.log, ReadDeviceCenterLog(&stage_).substr(before.size()));
}

const Row kRows[] = {
    {"MissingOnBothYes", true, kWindows10, kBoth, kNone, kBoth, kNone, kYes,
     kBoth, "stop RapiMgr\nstart RapiMgr\nstop WcesComm\nstart WcesComm\n",
     false},
    {"MissingOnBothNo", true, kWindows10, kBoth, kNone, kBoth, kNone, kNo, kNone,
     "", false},
    // The stopped one is only started.
    {"MissingOnOneYes", true, kWindows10, kBoth, kRapi, kRapi, kNone, kYes, kBoth,
     "stop RapiMgr\nstart RapiMgr\nstart WcesComm\n", false},
    {"AlreadySet", true, kWindows10, kBoth, kBoth, kBoth, kNone, kNoQuestion,
     kBoth, "", false},
    {"ServicesAbsent", true, kWindows10, kNone, kNone, kNone, kNone, kNoQuestion,
     kNone, "", false},
    {"KeyUnset", false, kWindows10, kBoth, kNone, kBoth, kNone, kNoQuestion,
     kNone, "", false},
    {"Windows7", true, kWindows7, kBoth, kNone, kBoth, kNone, kNoQuestion, kNone,
     "", false},
    // The value stays written; WcesComm, after the failure, is left alone.
    {"WillNotStart", true, kWindows10, kBoth, kNone, kNone, kRapi, kYes, kRapi,
     "refused RapiMgr\n", true},
};
INSTANTIATE_TEST_SUITE_P(Rows, SplitServices, ::testing::ValuesIn(kRows),
                         RowName<Row>);

}  // namespace
