// Which registry view ActiveSync's folder is read from. On 64-bit Windows
// HKLM\SOFTWARE has a 64-bit and a 32-bit view; a 32-bit ActiveSync
// registers in the 32-bit one, which a 64-bit program does not see unless it
// asks for it with KEY_WOW64_32KEY. The x86_64 setup.exe reads its own
// (64-bit) view first and the other only when the key or InstalledDir is
// missing there; a value that is present but unusable is not passed over.
//
// Wine's 64-bit prefix keeps both views as Windows does (the 32-bit one
// under Wow6432Node). The mirror case, the i686 setup.exe falling back to
// the 64-bit view, cannot run here: only 64-bit programs run.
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
  void (*prepare)(const std::string& folder64, const std::string& folder32);
  enum Outcome { kThrough64, kThrough32, kNotSetUp } outcome;
};

void PrintTo(const ViewRow& row, std::ostream* out) { *out << row.name; }

class RegistryView : public InstallRun,
                     public testing::WithParamInterface<ViewRow> {
 protected:
  void SetUp() override {
    InstallRun::SetUp();
    folder32_ = activeSync_ + "\\x86 Active Sync";
    ASSERT_TRUE(CreateDirectoryA(folder32_.c_str(), NULL));
    InstallStandIn(folder32_.c_str(), kView32);
    RemoveActiveSyncKey();
  }

  std::string folder32_;  // a 32-bit ActiveSync's folder; activeSync_ is
                          // the 64-bit view's
};

TEST_P(RegistryView, DecidesWhichActiveSyncRuns) {
  const ViewRow& row = GetParam();
  row.prepare(activeSync_, folder32_);
  components_ = {{"Application", "one.ini", true}};
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  if (row.outcome == ViewRow::kNotSetUp) {
    EXPECT_EQ(kSetUpMessage, DismissFailureBox());
    EXPECT_EQ(kFailureShown, CloseFinalPage());
  } else {
    EXPECT_EQ(kSuccessShown, CloseFinalPage());
  }
  std::string ran64, ran32;
  if (row.outcome == ViewRow::kThrough64) {
    ran64 = LoggedRun(activeSync_ + "\\CeAppMgr.exe", "one.ini");
  } else if (row.outcome == ViewRow::kThrough32) {
    ran32 = LoggedRun(folder32_ + "\\CeAppMgr.exe", "one.ini");
  }
  EXPECT_EQ(ran64, ReadLog(activeSync_)) << "the 64-bit view's stand-in";
  EXPECT_EQ(ran32, ReadLog(folder32_)) << "the 32-bit view's stand-in";
}

const ViewRow kViewRows[] = {
    {"OnlyThe32BitView",
     [](const std::string&, const std::string& folder32) {
       SetInstalledDir(folder32.c_str(), kView32);
     },
     ViewRow::kThrough32},
    {"KeyWithoutValueIn64BitView",
     [](const std::string&, const std::string& folder32) {
       SetActiveSyncKeyWithoutValue(kView64);
       SetInstalledDir(folder32.c_str(), kView32);
     },
     ViewRow::kThrough32},
    {"BothViewsTakeThe64Bit",
     [](const std::string& folder64, const std::string& folder32) {
       SetInstalledDir(folder64.c_str(), kView64);
       SetInstalledDir(folder32.c_str(), kView32);
     },
     ViewRow::kThrough64},
    // Present but unusable in the own view: not missing, so not passed over.
    {"EmptyValueIn64BitView",
     [](const std::string&, const std::string& folder32) {
       SetInstalledDirRaw(REG_SZ, "", 1, kView64);
       SetInstalledDir(folder32.c_str(), kView32);
     },
     ViewRow::kNotSetUp},
    {"64BitViewNamesNoAppManager",
     [](const std::string& folder64, const std::string& folder32) {
       SetInstalledDir((folder64 + "\\No Such Folder").c_str(), kView64);
       SetInstalledDir(folder32.c_str(), kView32);
     },
     ViewRow::kNotSetUp},
    {"NoKeyInEitherView",
     [](const std::string&, const std::string&) {},
     ViewRow::kNotSetUp},
    {"KeysWithoutValueInBothViews",
     [](const std::string&, const std::string&) {
       SetActiveSyncKeyWithoutValue(kView64);
       SetActiveSyncKeyWithoutValue(kView32);
     },
     ViewRow::kNotSetUp},
};

INSTANTIATE_TEST_SUITE_P(Views, RegistryView, testing::ValuesIn(kViewRows),
                         RowName<ViewRow>);

}  // namespace
