// The base fixture of the Wine tests that run setup.exe: a run that ends
// with the test whatever happened, product folders named after the test, and
// the backdrop once a test has found it. The start-up tests, the wizard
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

  SetupRun run_;
  HWND backdrop_ = NULL;
};
