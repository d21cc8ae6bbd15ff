// The base fixture of the Wine tests that run setup.exe: a run that ends
// with the test whatever happened, product folders named after the test, and
// the start up to the information page. The start-up tests, the wizard
// tests (wizard.h) and the install tests (install_run.h) extend it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "setup_driver.h"

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override { ZeroMemory(&run_, sizeof(run_)); }
  void TearDown() override { EndProcess(&run_); }

  // A fresh, empty folder "<suite> <test><suffix>" (parameterised names hold
  // '/', made blanks) under MakeTestFolder's root. The name is cut short
  // enough that the folder stays a valid current directory.
  static std::string NewTestFolder(const char* suffix = "") {
    const ::testing::TestInfo* test =
        ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string(test->test_suite_name()) + " " + test->name();
    for (char& c : name) {
      if (c == '/') c = ' ';
    }
    name = name.substr(0, 149) + suffix;
    char path[MAX_PATH];
    MakeTestFolder(name.c_str(), path, sizeof(path));
    return path;
  }

  // Ends any earlier run, starts setup.exe in folder and waits for its
  // backdrop (into backdrop_) and its information page; null when either
  // did not come.
  HWND StartAtInfoPage(const std::string& folder) {
    EndProcess(&run_);
    backdrop_ = NULL;
    if (!StartSetup(&run_, folder.c_str())) return NULL;
    return WaitForBackdropAndInfoPage();
  }
  // The same in a folder named in UTF-16.
  HWND StartAtInfoPage(const std::wstring& folder) {
    EndProcess(&run_);
    backdrop_ = NULL;
    if (!StartSetup(&run_, folder.c_str())) return NULL;
    return WaitForBackdropAndInfoPage();
  }

  HWND WaitForBackdropAndInfoPage() {
    backdrop_ = WaitForBackdrop(&run_);
    if (backdrop_ == NULL) return NULL;
    return WaitForPage(&run_, IDD_PAGE_INFO);
  }

  SetupRun run_;
  HWND backdrop_ = NULL;
};
