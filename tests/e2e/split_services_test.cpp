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

#include "install_run.h"
#include "res/resource.h"
#include "setup_driver.h"

namespace {

using namespace install_run;

const char* const kNames[] = {"RapiMgr", "WcesComm"};
const char kServicesKey[] = "SYSTEM\\CurrentControlSet\\Services\\";
const char kSplitDisable[] = "SvcHostSplitDisable";
const char kCaption[] = "Quorvane Setup";  // the string table's title

bool RunsOnWine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") !=
         NULL;
}

// The values `winecfg -v` writes for a Windows version, and what they held
// before, put back after the test (in both registry views, which may be one
// key).
struct VersionValue {
  HKEY root;
  const char* key;
  const char* name;
  DWORD type;            // REG_SZ or REG_DWORD
  const char* win10;     // null: removed
  const char* win7;
};
const char kNtKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion";
const VersionValue kVersionValues[] = {
    {HKEY_LOCAL_MACHINE, kNtKey, "CurrentVersion", REG_SZ, "10.0", "6.1"},
    {HKEY_LOCAL_MACHINE, kNtKey, "CurrentMajorVersionNumber", REG_DWORD, "10",
     nullptr},
    {HKEY_LOCAL_MACHINE, kNtKey, "CurrentMinorVersionNumber", REG_DWORD, "0",
     nullptr},
    {HKEY_LOCAL_MACHINE, kNtKey, "CSDVersion", REG_SZ, "", "Service Pack 1"},
    {HKEY_LOCAL_MACHINE, kNtKey, "CurrentBuild", REG_SZ, "19043", "7601"},
    {HKEY_LOCAL_MACHINE, kNtKey, "CurrentBuildNumber", REG_SZ, "19043",
     "7601"},
    {HKEY_LOCAL_MACHINE, kNtKey, "ProductName", REG_SZ, "Windows 10 Pro",
     "Windows 7"},
    {HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Windows",
     "CSDVersion", REG_DWORD, "0", "256"},
    {HKEY_CURRENT_USER, "Software\\Wine", "Version", REG_SZ, nullptr,
     nullptr},
};

struct SavedValue {
  const VersionValue* value;
  REGSAM view;
  bool present;
  DWORD type;
  std::vector<BYTE> data;
};

void PutValue(HKEY root, const char* path, REGSAM view, const char* name,
              DWORD type, const BYTE* data, DWORD size, bool present) {
  HKEY key;
  if (RegCreateKeyExA(root, path, 0, NULL, 0, KEY_SET_VALUE | view, NULL,
                      &key, NULL) != 0) {
    ADD_FAILURE() << "cannot open " << path;
    return;
  }
  if (present) {
    RegSetValueExA(key, name, 0, type, data, size);
  } else {
    RegDeleteValueA(key, name);
  }
  RegCloseKey(key);
}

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

enum Version { kWin10, kWin7 };
enum Which { kNone = 0, kRapi = 1, kWces = 2, kBoth = 3 };
enum Answer { kNoQuestion, kYes, kNo };

struct Row {
  const char* name;
  bool optIn;        // [general] devicecenter=1
  Version version;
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
    manager_ = OpenSCManagerA(NULL, NULL, SC_MANAGER_ALL_ACCESS);
    ASSERT_TRUE(manager_ != NULL) << GetLastError();
    for (const char* name : kNames) {
      SC_HANDLE service = OpenServiceA(manager_, name, SERVICE_QUERY_STATUS);
      if (service != NULL) {
        CloseServiceHandle(service);
        GTEST_SKIP() << "this Windows has its own " << name
                     << " service (Windows Mobile Device Center), which the "
                        "tests never touch";
      }
    }
    log_ = activeSync_ + "\\services.log";
  }

  void TearDown() override {
    InstallRun::TearDown();
    for (SC_HANDLE service : made_) {
      SERVICE_STATUS status;
      ControlService(service, SERVICE_CONTROL_STOP, &status);
      PollUntil(10000, [&] {
        return QueryServiceStatus(service, &status) &&
               status.dwCurrentState == SERVICE_STOPPED;
      });
      EXPECT_TRUE(DeleteService(service)) << GetLastError();
      CloseServiceHandle(service);
    }
    made_.clear();
    // Last saved first: where both views are one key, the second view's
    // saved value is the first one's written value.
    for (auto saved = saved_.rbegin(); saved != saved_.rend(); ++saved) {
      PutValue(saved->value->root, saved->value->key, saved->view,
               saved->value->name, saved->type, saved->data.data(),
               (DWORD)saved->data.size(), saved->present);
    }
    saved_.clear();
    if (manager_ != NULL) CloseServiceHandle(manager_);
  }

  // Sets the Windows version the next process sees, as `winecfg -v` does;
  // only under Wine, whose version is a prefix's setting.
  void SetVersion(Version version) {
    for (const VersionValue& value : kVersionValues) {
      for (REGSAM view : {(REGSAM)KEY_WOW64_64KEY, (REGSAM)KEY_WOW64_32KEY}) {
        SavedValue saved = {&value, view, false, 0, {}};
        HKEY key;
        if (RegOpenKeyExA(value.root, value.key, 0, KEY_QUERY_VALUE | view,
                          &key) == 0) {
          DWORD size = 0;
          if (RegQueryValueExA(key, value.name, NULL, &saved.type, NULL,
                               &size) == 0) {
            saved.data.resize(size);
            saved.present = RegQueryValueExA(key, value.name, NULL,
                                             &saved.type, saved.data.data(),
                                             &size) == 0;
          }
          RegCloseKey(key);
        }
        saved_.push_back(saved);
        const char* text = version == kWin10 ? value.win10 : value.win7;
        DWORD number = text != nullptr ? (DWORD)atoi(text) : 0;
        if (value.type == REG_DWORD) {
          PutValue(value.root, value.key, view, value.name, REG_DWORD,
                   (const BYTE*)&number, sizeof(number), text != nullptr);
        } else {
          PutValue(value.root, value.key, view, value.name, REG_SZ,
                   (const BYTE*)(text != nullptr ? text : ""),
                   text != nullptr ? (DWORD)strlen(text) + 1 : 0,
                   text != nullptr);
        }
      }
    }
  }

  void MakeService(int index, bool refuses, bool preset, bool running) {
    std::string command = "\"" + std::string(ExeFolder()) +
                          "SplitService.exe\" \"" + log_ + "\"" +
                          (refuses ? " refuse" : "");
    SC_HANDLE service = CreateServiceA(
        manager_, kNames[index], kNames[index], SERVICE_ALL_ACCESS,
        SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
        command.c_str(), NULL, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(service != NULL) << kNames[index] << ": " << GetLastError();
    made_.push_back(service);
    if (preset) {
      DWORD one = 1;
      PutValue(HKEY_LOCAL_MACHINE, (std::string(kServicesKey) + kNames[index]).c_str(),
               0, kSplitDisable, REG_DWORD, (const BYTE*)&one, sizeof(one),
               true);
    }
    if (running) {
      ASSERT_TRUE(StartServiceA(service, 0, NULL)) << GetLastError();
      SERVICE_STATUS status;
      ASSERT_TRUE(PollUntil(10000, [&] {
        return QueryServiceStatus(service, &status) &&
               status.dwCurrentState == SERVICE_RUNNING;
      })) << kNames[index] << " did not run";
    }
  }

  // Whether the service's key holds SvcHostSplitDisable = 1.
  static bool HoldsValue(int index) {
    HKEY key;
    std::string path = std::string(kServicesKey) + kNames[index];
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE,
                      &key) != 0) {
      return false;
    }
    DWORD type = 0, value = 0, size = sizeof(value);
    bool set = RegQueryValueExA(key, kSplitDisable, NULL, &type,
                                (BYTE*)&value, &size) == 0 &&
               type == REG_DWORD && value == 1;
    RegCloseKey(key);
    return set;
  }

  std::string ReadServiceLog() {
    std::string text;
    HANDLE file = CreateFileA(log_.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return text;
    char buffer[4096];
    DWORD read = 0;
    if (ReadFile(file, buffer, sizeof(buffer), &read, NULL)) {
      text.assign(buffer, read);
    }
    CloseHandle(file);
    return text;
  }

  SC_HANDLE manager_ = NULL;
  std::vector<SC_HANDLE> made_;
  std::vector<SavedValue> saved_;
  std::string log_;
};

TEST_P(SplitServices, AsksBeforeTheApplicationManagerRuns) {
  const Row& row = GetParam();
  if (RunsOnWine()) {
    SetVersion(row.version);
  } else if (row.version != kWin10) {
    GTEST_SKIP() << "only Wine's Windows version can be set by a test";
  }
  for (int i = 0; i < 2; ++i) {
    if (row.exist & (1 << i)) {
      ASSERT_NO_FATAL_FAILURE(MakeService(i, (row.refuses >> i) & 1,
                                          (row.preset >> i) & 1,
                                          (row.running >> i) & 1));
    }
  }
  std::string before = ReadServiceLog();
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
    EXPECT_EQ(((row.mendedValues >> i) & 1) != 0, HoldsValue(i)) << kNames[i];
  }
  EXPECT_EQ(row.log, ReadServiceLog().substr(before.size()));
}

const Row kRows[] = {
    {"MissingOnBothYes", true, kWin10, kBoth, kNone, kBoth, kNone, kYes,
     kBoth, "stop RapiMgr\nstart RapiMgr\nstop WcesComm\nstart WcesComm\n",
     false},
    {"MissingOnBothNo", true, kWin10, kBoth, kNone, kBoth, kNone, kNo, kNone,
     "", false},
    // The stopped one is only started.
    {"MissingOnOneYes", true, kWin10, kBoth, kRapi, kRapi, kNone, kYes, kBoth,
     "stop RapiMgr\nstart RapiMgr\nstart WcesComm\n", false},
    {"AlreadySet", true, kWin10, kBoth, kBoth, kBoth, kNone, kNoQuestion,
     kBoth, "", false},
    {"ServicesAbsent", true, kWin10, kNone, kNone, kNone, kNone, kNoQuestion,
     kNone, "", false},
    {"KeyUnset", false, kWin10, kBoth, kNone, kBoth, kNone, kNoQuestion,
     kNone, "", false},
    {"Windows7", true, kWin7, kBoth, kNone, kBoth, kNone, kNoQuestion, kNone,
     "", false},
    // The value stays written; WcesComm, after the failure, is left alone.
    {"WillNotStart", true, kWin10, kBoth, kNone, kNone, kRapi, kYes, kRapi,
     "refused RapiMgr\n", true},
};
INSTANTIATE_TEST_SUITE_P(Rows, SplitServices, ::testing::ValuesIn(kRows),
                         RowName<Row>);

}  // namespace
