// The installation walk shared by the Wine tests that go through Install:
// a product folder and an ActiveSync folder with the application manager
// stand-in registered, a setup.ini for up to five components, the walk to
// Install and the reading of the final page and the stand-in's log.
//
// The product folder and the ActiveSync folder both have blanks in their
// names, as "Program Files" and product CDs do, so that a quoting fault
// shows in the logged command line instead of passing by luck.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "setup_fixture.h"
#include "ui/dpi.h"
#include "ui/scaled_layout.h"

namespace install_run {

const char kSetUpMessage[] =
    "Please set up Active Sync on this computer and then re-start this "
    "installation";
const char kReinstallMessage[] =
    "Please re-install Active Sync on this computer and then re-start this "
    "installation";
// Only the gist of the worker's own messages is pinned down, so that their
// wording can still be polished.
const char kNotValid[] = "not valid";
const char kNameOverLimit[] = "setup.ini gives it more than 254 characters";
// Why a test that needs no application manager anywhere skips.
const char kWindowsKeepsOne[] =
    "this Windows keeps CeAppMgr.exe in its WindowsMobile folder (Windows "
    "Mobile Device Center), where the setup finds it";

// setup.ini writes a line break as backslash-n; the page must show CR LF.
const char kSuccessIni[] = "Handed over to ActiveSync.\\nThank you";
const char kSuccessShown[] = "Handed over to ActiveSync.\r\nThank you";
const char kFailureIni[] = "The installation did not finish.\\nSorry";
const char kFailureShown[] = "The installation did not finish.\r\nSorry";

// The first brand bar of the backdrop's top row starts at the banner anchor
// and is filled with [background] text* exactly, without the gradient's
// colour noise, and no page ever covers it here: a pixel that tells whether
// the backdrop has painted with the current settings.
const int kBannerX = 40;
const int kBannerY = 40;
const COLORREF kBarsBefore = RGB(10, 200, 30);
const COLORREF kBarsAfter = RGB(250, 20, 140);

// That pixel on the screen: the bar's corner at the backdrop's DPI.
inline POINT BarPixel(HWND backdrop) {
  BarEdges bar = ScaledBrandBar(kBannerX, kBannerY, 0, 0, WindowDpi(backdrop));
  return ClientToScreenPoint(backdrop, bar.left, bar.top);
}

const DWORD kFinalPageMs = 30000;

struct Component {
  std::string label;  // empty: not offered
  std::string ini;    // empty: nothing to install
  bool ticked;        // how the walk leaves its box
};

inline std::string ReadLog(const std::string& folder, int* runs = NULL) {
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

class InstallRun : public SetupTest {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    product_ = NewTestFolder(" Product");
    activeSync_ = NewTestFolder(" Active Sync");
    current_ = product_;
    RemoveActiveSyncKey();
    // The setup takes the application manager from App Paths where
    // InstalledDir names none; the bundle's runner puts a machine's own
    // registration back after the run.
    RemoveAppPathKey();
    windowsKeepsOne_ = WindowsMobileHasAppManager();
    InstallStandIn(activeSync_.c_str());
  }

  void TearDown() override {
    SetupTest::TearDown();
    RemoveActiveSyncKey();
    RemoveAppPathKey();
    if (release_ != NULL) CloseHandle(release_);
    release_ = NULL;
  }

  // Makes every run of the stand-in wait, once it has logged its start,
  // until ReleaseStandIn: an application manager that runs for as long as
  // the test needs, and ends when the test says so.
  void HoldStandIn() {
    static int serial;
    std::string name = "QuorvaneStandInRelease-" +
                       std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(++serial);
    release_ = CreateEventA(NULL, TRUE, FALSE, name.c_str());
    ASSERT_TRUE(release_ != NULL);
    SetStandInControl(activeSync_.c_str(), ("hold=" + name).c_str());
  }
  void ReleaseStandIn() { ASSERT_TRUE(SetEvent(release_)); }

  // setup.ini for components_, with the brand bars in barColour.
  void WriteSetup(COLORREF barColour = kBarsBefore) {
    std::string ini =
        "[general]\r\ntitle=Quorvane Test\r\nversion=1.0\r\n" + generalIni_ +
        "[selectiondlg]\r\n";
    for (size_t i = 0; i < components_.size(); ++i) {
      std::string n = std::to_string(i + 1);
      ini += "text" + n + "=" + components_[i].label + "\r\n";
      ini += "ini" + n + "=" + components_[i].ini + "\r\n";
    }
    ini += selectionIni_;
    // Read and released on the main thread right before Install: its heap
    // blocks are then full of letters, not zeros, when the worker takes its
    // buffers.
    ini += "[confirmdlg]\r\ntext=Ready to install." + std::string(3000, 'x') +
           "\r\n";
    ini += std::string("[donedlg]\r\ntextsuccess=") + kSuccessIni +
           "\r\ntextfailure=" + kFailureIni + "\r\n" + doneIni_;
    ini += "[background]\r\nxlocation=" + std::to_string(kBannerX) +
           "\r\nylocation=" + std::to_string(kBannerY) +
           "\r\ntextred=" + std::to_string(GetRValue(barColour)) +
           "\r\ntextgreen=" + std::to_string(GetGValue(barColour)) +
           "\r\ntextblue=" + std::to_string(GetBValue(barColour)) + "\r\n";
    ini += extraIni_;
    ASSERT_TRUE(WriteTestFile(product_.c_str(), "setup.ini", ini.c_str()));
  }

  // Called with each page of the walk as it comes, before it is left.
  virtual void OnPage(HWND page) { (void)page; }

  // Starts the setup in current_ and walks the wizard up to and including
  // Install, leaving the boxes ticked as components_ says.
  void WalkToInstall() {
    HWND page = StartAtInfoPage(current_);
    ASSERT_NO_FATAL_FAILURE(WalkFromInfoPage(page));
  }

  // The same walk from the information page of a run already started.
  void WalkFromInfoPage(HWND page) {
    ASSERT_TRUE(page != NULL) << (backdrop_ == NULL ? "no backdrop"
                                                    : "no information page");
    ASSERT_NO_FATAL_FAILURE(OnPage(page));
    ASSERT_TRUE(ClickControl(page, IDOK));
    page = WaitForPage(&run_, IDD_PAGE_AGREEMENT);
    ASSERT_TRUE(page != NULL);
    ASSERT_NO_FATAL_FAILURE(OnPage(page));
    ASSERT_TRUE(ClickControl(page, IDC_AGREEMENT_BOX));
    ASSERT_TRUE(ClickControl(page, IDOK));
    page = WaitForPage(&run_, IDD_PAGE_SELECTION);
    ASSERT_TRUE(page != NULL);
    ASSERT_NO_FATAL_FAILURE(OnPage(page));
    for (size_t i = 0; i < components_.size(); ++i) {
      int box = kComponentBoxes[i];
      if (!ControlVisible(page, box)) continue;
      if (ControlChecked(page, box) != components_[i].ticked) {
        ASSERT_TRUE(ClickControl(page, box));
      }
      ASSERT_EQ(components_[i].ticked, ControlChecked(page, box))
          << "slot " << i;
    }
    ASSERT_TRUE(ClickControl(page, IDOK));
    page = WaitForPage(&run_, IDD_PAGE_CONFIRM);
    ASSERT_TRUE(page != NULL);
    ASSERT_NO_FATAL_FAILURE(OnPage(page));
    ASSERT_TRUE(ClickControl(page, IDOK));
  }

  // Waits for the worker's failure box, checks what every such box must be,
  // answers OK and returns its message.
  std::string DismissFailureBox() {
    // The final page or the setup's end means no box is coming.
    HWND box = NULL;
    PollUntil(kFinalPageMs, [&] {
      box = WaitForMessageBox(&run_, kFailCaption, 0);
      return box != NULL || WaitForPage(&run_, IDD_PAGE_FINAL, 0) != NULL ||
             ProcessEnded(&run_);
    });
    if (box == NULL) {
      ADD_FAILURE() << "no \"" << kFailCaption << "\" box";
      return "";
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
  HWND WaitForFinalPage(DWORD timeoutMs = kFinalPageMs) {
    HWND page = NULL;
    PollUntil(timeoutMs, [&] {
      page = WaitForPage(&run_, IDD_PAGE_FINAL, 0);
      if (page != NULL) return true;
      HWND box = WaitForMessageBox(&run_, kFailCaption, 0);
      if (box != NULL) {
        char text[1024];
        MessageBoxText(box, text, sizeof(text));
        ADD_FAILURE() << "unexpected failure box: " << text;
        AnswerMessageBox(box, IDOK);
      }
      return ProcessEnded(&run_);
    });
    if (page == NULL) ADD_FAILURE() << "the final page did not appear";
    return page;
  }

  // Reads the final page's text, closes it and checks that the setup ends
  // with exit code 0.
  std::string CloseFinalPage(HWND page) {
    if (page == NULL) return "";
    char text[1024];
    ControlText(page, IDC_RESULT_TEXT, text, sizeof(text));
    EXPECT_TRUE(ClickControl(page, IDCANCEL));
    EXPECT_TRUE(WaitForExit(&run_));
    EXPECT_EQ(0u, run_.exitCode);
    return text;
  }

  std::string CloseFinalPage() { return CloseFinalPage(WaitForFinalPage()); }

  // What the stand-in logs when a run handed the description file ini
  // starts, and all it logs for that run when it ends by itself.
  std::string LoggedStart(const std::string& appPath, const std::string& ini) {
    return "cmd=\"" + appPath + "\" \"" + current_ + "\\" + ini +
           "\"\ncwd=" + current_ + "\n";
  }
  std::string LoggedStart(const std::string& ini) {
    return LoggedStart(activeSync_ + "\\CeAppMgr.exe", ini);
  }
  std::string LoggedRun(const std::string& appPath, const std::string& ini) {
    return LoggedStart(appPath, ini) + kLoggedEnd;
  }
  std::string LoggedRun(const std::string& ini) {
    return LoggedStart(ini) + kLoggedEnd;
  }

  // Polls the stand-in's log until it shows `runs` runs; returns the tick
  // at which it did, or 0 on time-out.
  DWORD WaitForRuns(int runs) {
    bool logged = PollUntil(kFinalPageMs, [&] {
      int count = 0;
      ReadLog(activeSync_, &count);
      return count >= runs;
    }, 5);
    return logged ? GetTickCount() | 1 : 0;
  }

  // Windows Mobile Device Center keeps CeAppMgr.exe in the Windows folder,
  // where the setup finds it when the registry names none. A test that
  // needs no application manager anywhere cannot run on such a Windows:
  // it skips, saying so (if (windowsKeepsOne_) GTEST_SKIP() << ...).
  static bool WindowsMobileHasAppManager() {
    std::string folder = WindowsMobileFolder();
    return !folder.empty() &&
           GetFileAttributesA((folder + "\\CeAppMgr.exe").c_str()) !=
               INVALID_FILE_ATTRIBUTES;
  }
  bool windowsKeepsOne_ = false;  // it was there before the test began

  std::string product_;     // the folder of setup.ini
  std::string current_;     // the setup's current directory; product_ or
                            // another way to name it
  std::string activeSync_;  // registered InstalledDir, holds the stand-in
  std::vector<Component> components_;
  std::string extraIni_;    // appended to what WriteSetup writes
  std::string generalIni_;  // lines WriteSetup adds to [general]
  std::string selectionIni_;  // and to [selectiondlg]
  std::string doneIni_;     // and to [donedlg]
  HANDLE release_ = NULL;  // HoldStandIn's event
};

}  // namespace install_run
