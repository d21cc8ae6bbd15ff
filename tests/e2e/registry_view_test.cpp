// Which registry view ActiveSync's folder is read from. On 64-bit Windows
// HKLM\SOFTWARE has a 64-bit and a 32-bit view; a 32-bit ActiveSync
// registers in the 32-bit one, which a 64-bit program does not see unless it
// asks for it with KEY_WOW64_32KEY (and a 32-bit program sees the 64-bit one
// only with KEY_WOW64_64KEY). Each build of setup.exe reads its own view
// first and the other only when the key or InstalledDir is missing there; a
// value that is present but unusable is not passed over.
//
// The rows speak of the own and the other view, so that each target's tests
// hold the rule of the setup.exe they drive: the x86_64 build's own view is
// the 64-bit one, the i686 build's the 32-bit one. Wine's 64-bit prefix keeps
// both views as Windows does (the 32-bit one under Wow6432Node). On 32-bit
// Windows there is one view, and the rows that tell the views apart skip.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "setup_driver.h"
#include "install_run.h"

namespace {

using namespace install_run;

struct ViewRow {
  const char* name;
  // Registers what the row needs; both folders hold the stand-in and
  // neither view has the key when it is called.
  void (*prepare)(const std::string& folderOwn, const std::string& folderOther);
  enum Outcome { kThroughOwn, kThroughOther, kNotSetUp } outcome;
};

void PrintTo(const ViewRow& row, std::ostream* out) { *out << row.name; }

// Whether this Windows keeps two views: 64-bit Windows, where a 32-bit
// program runs under WOW64.
bool HasTwoViews() {
#ifdef _WIN64
  return true;
#else
  BOOL wow64 = FALSE;
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
#endif
}

class RegistryView : public InstallRun,
                     public testing::WithParamInterface<ViewRow> {
 protected:
  void SetUp() override {
    InstallRun::SetUp();
    if (!HasTwoViews()) GTEST_SKIP() << "32-bit Windows has one registry view";
    folderOther_ = activeSync_ + "\\Other View Active Sync";
    ASSERT_TRUE(CreateDirectoryA(folderOther_.c_str(), NULL));
    InstallStandIn(folderOther_.c_str(), kOtherView);
    RemoveActiveSyncKey();
  }

  std::string folderOther_;  // the other view's ActiveSync; activeSync_ is
                             // the own view's
};

TEST_P(RegistryView, DecidesWhichActiveSyncRuns) {
  const ViewRow& row = GetParam();
  if (row.outcome == ViewRow::kNotSetUp && windowsKeepsOne_) {
    GTEST_SKIP() << kWindowsKeepsOne;
  }
  row.prepare(activeSync_, folderOther_);
  components_ = {{"Application", "one.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  if (row.outcome == ViewRow::kNotSetUp) {
    EXPECT_EQ(kSetUpMessage, DismissFailureBox());
    EXPECT_EQ(kFailureShown, CloseFinalPage());
  } else {
    EXPECT_EQ(kSuccessShown, CloseFinalPage());
  }
  std::string ranOwn, ranOther;
  if (row.outcome == ViewRow::kThroughOwn) {
    ranOwn = LoggedRun(activeSync_ + "\\CeAppMgr.exe", "one.ini");
  } else if (row.outcome == ViewRow::kThroughOther) {
    ranOther = LoggedRun(folderOther_ + "\\CeAppMgr.exe", "one.ini");
  }
  EXPECT_EQ(ranOwn, ReadLog(activeSync_)) << "the own view's stand-in";
  EXPECT_EQ(ranOther, ReadLog(folderOther_)) << "the other view's stand-in";
}

const ViewRow kViewRows[] = {
    {"OnlyTheOtherView",
     [](const std::string&, const std::string& folderOther) {
       SetInstalledDir(folderOther.c_str(), kOtherView);
     },
     ViewRow::kThroughOther},
    {"KeyWithoutValueInOwnView",
     [](const std::string&, const std::string& folderOther) {
       SetActiveSyncKeyWithoutValue(kOwnView);
       SetInstalledDir(folderOther.c_str(), kOtherView);
     },
     ViewRow::kThroughOther},
    {"BothViewsTakeTheOwn",
     [](const std::string& folderOwn, const std::string& folderOther) {
       SetInstalledDir(folderOwn.c_str(), kOwnView);
       SetInstalledDir(folderOther.c_str(), kOtherView);
     },
     ViewRow::kThroughOwn},
    // Present but unusable in the own view: not missing, so not passed over.
    {"EmptyValueInOwnView",
     [](const std::string&, const std::string& folderOther) {
       SetInstalledDirRaw(REG_SZ, "", 1, kOwnView);
       SetInstalledDir(folderOther.c_str(), kOtherView);
     },
     ViewRow::kNotSetUp},
    {"OwnViewNamesNoAppManager",
     [](const std::string& folderOwn, const std::string& folderOther) {
       SetInstalledDir((folderOwn + "\\No Such Folder").c_str(), kOwnView);
       SetInstalledDir(folderOther.c_str(), kOtherView);
     },
     ViewRow::kNotSetUp},
    {"NoKeyInEitherView",
     [](const std::string&, const std::string&) {},
     ViewRow::kNotSetUp},
    {"KeysWithoutValueInBothViews",
     [](const std::string&, const std::string&) {
       SetActiveSyncKeyWithoutValue(kOwnView);
       SetActiveSyncKeyWithoutValue(kOtherView);
     },
     ViewRow::kNotSetUp},
};

INSTANTIATE_TEST_SUITE_P(Views, RegistryView, testing::ValuesIn(kViewRows),
                         RowName<ViewRow>);

}  // namespace
