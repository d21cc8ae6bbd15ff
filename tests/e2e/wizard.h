// Shared by the page and paint tests: a product's setup.ini, and a fixture
// that runs setup.exe on it and walks the wizard.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "setup_fixture.h"

namespace wizard {

const char kCancelText[] = "Are you sure you want to cancel the installation?";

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

class WizardTest : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    folder_ = NewTestFolder();
    ini_ = ProductIni();
  }

  // Writes ini_ to the folder; also while the setup runs, which reads the
  // file anew whenever it needs a setting.
  bool SaveIni() {
    return WriteTestFile(folder_.c_str(), "setup.ini", ini_.Text().c_str());
  }

  // Ends any earlier run, saves ini_, starts the setup and waits for the
  // backdrop and the first page; null when either did not come.
  HWND Start() { return SaveIni() ? StartAtInfoPage(folder_) : NULL; }

  // The same with ini_ saved as UTF-16 LE, which holds any script.
  HWND StartUtf16() {
    std::wstring path = Widen(folder_) + L"\\setup.ini";
    if (!WriteUtf16File(path.c_str(), ini_.WideText().c_str())) return NULL;
    return StartAtInfoPage(folder_);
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
    if (page != NULL && ControlOf(page, IDD_PAGE_AGREEMENT) != NULL &&
        !ClickControl(page, IDC_AGREEMENT_BOX)) {
      return NULL;
    }
    return Press(page, IDOK, following);
  }

  // Starts the setup and goes forward to the page.
  HWND WalkTo(int marker) {
    static const int kSequence[] = {IDD_PAGE_INFO, IDD_PAGE_AGREEMENT,
                                    IDD_PAGE_SELECTION, IDD_PAGE_CONFIRM};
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

  std::string folder_;
  SetupIni ini_;
};

}  // namespace wizard
