// Shared by the page and paint tests: a setup.ini shaped key by key, and a
// fixture that runs setup.exe on it and walks the wizard.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "driver.h"

namespace wizard {

enum {
  kInfoPage = 102,
  kAgreementPage = 103,
  kSelectionPage = 105,
  kConfirmPage = 106,
  kBack = 3,
  kLicenceText = 1003,
  kAgreementBox = 1004,
  kBodyText = 1010,
  kBoxOfComponent2 = 1005,
  kBoxOfComponent4 = 1008,
};

// Check box of component n at index n - 1; the numbers are not ascending.
const int kComponentBoxes[5] = {1006, 1005, 1007, 1008, 1009};

const char kTitle[] = "Quorvane Setup";
const char kCancelCaption[] = "Installation Cancelled";
const char kCancelText[] = "Are you sure you want to cancel the installation?";

// A setup.ini held in memory. Sections and keys keep the order in which
// they were first set; setting a key again replaces its value.
class SetupIni {
 public:
  void Set(const char* section, const char* key, const std::string& value) {
    Keys* keys = NULL;
    for (auto& s : sections_) {
      if (s.first == section) keys = &s.second;
    }
    if (keys == NULL) {
      sections_.push_back(std::make_pair(std::string(section), Keys()));
      keys = &sections_.back().second;
    }
    for (auto& k : *keys) {
      if (k.first == key) {
        k.second = value;
        return;
      }
    }
    keys->push_back(std::make_pair(std::string(key), value));
  }
  void Set(const char* section, const char* key, int value) {
    Set(section, key, std::to_string(value));
  }
  void SetColour(const char* section, const char* prefix, int red, int green,
                 int blue) {
    Set(section, (std::string(prefix) + "red").c_str(), red);
    Set(section, (std::string(prefix) + "green").c_str(), green);
    Set(section, (std::string(prefix) + "blue").c_str(), blue);
  }
  std::string Text() const {
    std::string text;
    for (const auto& s : sections_) {
      text += "[" + s.first + "]\r\n";
      for (const auto& k : s.second) text += k.first + "=" + k.second + "\r\n";
    }
    return text;
  }

 private:
  typedef std::vector<std::pair<std::string, std::string>> Keys;
  std::vector<std::pair<std::string, Keys>> sections_;
};

// A product with components 2 and 4 only. The banner stands far off the
// screen, so every page stays where the dialog manager centred it and the
// backdrop shows nothing but its gradient.
inline SetupIni ProductIni() {
  SetupIni ini;
  ini.Set("general", "title", "Quorvane Widgets");
  ini.Set("general", "version", "2.1");
  ini.Set("background", "xlocation", -5000);
  ini.Set("background", "ylocation", -5000);
  ini.Set("selectiondlg", "text2", "Widget viewer");
  ini.Set("selectiondlg", "ini2", "viewer.ini");
  ini.Set("selectiondlg", "text4", "Widget samples");
  ini.Set("selectiondlg", "ini4", "samples.ini");
  ini.Set("infodlg", "text", "Welcome");
  ini.Set("euladlg", "text", "Licence terms");
  ini.Set("confirmdlg", "text", "Ready to install");
  return ini;
}

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZeroMemory(&run_, sizeof(run_));
    // One folder per test, named after it; parameterised names hold '/'.
    const ::testing::TestInfo* test =
        ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + " " + test->name();
    for (char& c : name) {
      if (c == '/') c = ' ';
    }
    MakeTestFolder(name.c_str(), folder_, sizeof(folder_));
    ini_ = ProductIni();
  }

  void TearDown() override { EndSetup(&run_); }

  // Writes ini_ to the folder; also while the setup runs, which reads the
  // file anew whenever it needs a setting.
  bool SaveIni() {
    return WriteTestFile(folder_, "setup.ini", ini_.Text().c_str());
  }

  // Ends any earlier run, saves ini_, starts the setup and waits for the
  // backdrop and the first page; null when either did not come.
  HWND Start() {
    EndSetup(&run_);
    backdrop_ = NULL;
    if (!SaveIni() || !StartSetup(&run_, folder_)) return NULL;
    backdrop_ = WaitForBackdrop(&run_);
    if (backdrop_ == NULL) return NULL;
    return WaitForPage(&run_, kInfoPage);
  }

  // Presses a button of the page and waits for the page it leads to. A page
  // that comes again is a new window, so the old one must be gone first.
  HWND Press(HWND page, int button, int following) {
    if (page == NULL || !ClickControl(page, button)) return NULL;
    if (!WaitForWindowGone(page)) return NULL;
    return WaitForPage(&run_, following);
  }

  // Next, after ticking the agreement on its page.
  HWND Forward(HWND page, int following) {
    if (page != NULL && GetDlgItem(page, kAgreementPage) != NULL &&
        !ClickControl(page, kAgreementBox)) {
      return NULL;
    }
    return Press(page, IDOK, following);
  }

  // Starts the setup and goes forward to the page.
  HWND WalkTo(int marker) {
    static const int kSequence[] = {kInfoPage, kAgreementPage, kSelectionPage,
                                    kConfirmPage};
    HWND page = Start();
    for (int i = 0; page != NULL && i < 3 && kSequence[i] != marker; ++i) {
      page = Forward(page, kSequence[i + 1]);
    }
    return page;
  }

  // Waits until the page has gone and the message box has come.
  HWND BoxInsteadOf(HWND page, const char* caption) {
    if (!WaitForWindowGone(page)) return NULL;
    return WaitForMessageBox(&run_, caption);
  }

  char folder_[MAX_PATH];
  SetupIni ini_;
  SetupRun run_;
  HWND backdrop_ = NULL;
};

}  // namespace wizard
