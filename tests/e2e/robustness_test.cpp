// The setup facing input that is odd, broken or at a limit: setup.ini in
// other encodings or full of junk, banner icons that are no icons, unusual
// description file names and current directories, a strange ActiveSync
// registration, an application manager that takes its time. Whatever comes,
// the setup must neither crash nor hang, must end with exit code 0 and must
// leave nothing of its run behind. Where a setting is observable it must be
// what the platform's profile reader gives for the same file.
//
// Rows of this kind that other files hold already: a REG_DWORD, a REG_BINARY
// without terminator and an unexpanded reference in InstalledDir, a crashing
// or failing application manager, and description file names of 254
// characters, with bytes above 127 or a full path (install_test.cpp);
// "12abc" as an integer and the reading at a drive root (settings_test.cpp).
//
// Soak.HundredCompleteRuns repeats a complete installation; SOAK_RUNS sets
// how many times (default 100, 0 skips it), and SOAK_REPAINTS how many times
// its last run repaints the final page before the paint check (default
// 2000; the backdrop a tenth as often).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <iostream>
#include <memory>
#include <string>

#include "deep_folder.h"
#include "setup_driver.h"
#include "install_run.h"
#include "mapped_drive.h"
#include "paint_check.h"
#include "ui/paint_math.h"

namespace {

using namespace deep_folder;
using namespace install_run;
using namespace paint_check;


// Where the page draws the banner icon, in its client area, at 96 DPI; the
// icons made here are 32 x 32 (at other DPIs the page draws that one image
// at the scaled size, one colour still).
const int kIconLeft = 450;
const int kIconTop = 10;
const int kIconSize = 32;
const COLORREF kIconColour = RGB(255, 0, 255);

// Wine refuses a longer current directory.
const size_t kDeepestDirectory = 258;

// The header band's colours, with the header text off the page, so that the
// band shows nothing but its strips and the icon.
const char kBandKeys[] =
    "xdlocation=-3000\r\n"
    "bgred1=200\r\nbggreen1=10\r\nbgblue1=30\r\n"
    "bgred2=20\r\nbggreen2=230\r\nbgblue2=130\r\n";

std::string Ini(const std::string& ini1, const std::string& info = "Welcome",
                const std::string& dialog = kBandKeys) {
  return "[dialog]\r\n" + dialog +
         "[general]\r\ntitle=Quorvane Test\r\nversion=1.0\r\n"
         "[infodlg]\r\ntext=" + info + "\r\n"
         "[selectiondlg]\r\ntext1=Application\r\nini1=" + ini1 + "\r\n"
         "[donedlg]\r\ntextsuccess=" + kSuccessIni +
         "\r\ntextfailure=" + kFailureIni + "\r\n";
}

std::string Utf16LeWithBom(const std::string& utf8) {
  std::wstring wide = Widen(utf8);
  return std::string("\xFF\xFE", 2) +
         std::string((const char*)wide.data(), wide.size() * sizeof(wchar_t));
}

// Bytes of every value, NUL and line ends included, the same on every run.
std::string Junk(size_t size) {
  std::string junk(size, '\0');
  unsigned state = 12345;
  for (char& c : junk) {
    state = state * 1103515245u + 12345u;
    c = (char)(state >> 16);
  }
  return junk;
}

// A 32 x 32 icon of one opaque colour, as an .ico file holds it.
std::string IconFile() { return SolidColourIcon(&kIconSize, &kIconColour, 1); }

// A 1 x 1 transparent PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01,
    0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x60, 0x00, 0x02, 0x00,
    0x00, 0x05, 0x00, 0x01, 0x7A, 0x5E, 0xAB, 0x3F, 0x00, 0x00, 0x00, 0x00,
    0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

// The processes of the run still alive: setup.exe and every application
// manager it started belong to the run's job. -1 when it cannot be told.
long ProcessesAlive(const SetupRun& run) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info = {};
  if (run.job == NULL ||
      !QueryInformationJobObject(run.job, JobObjectBasicAccountingInformation,
                                 &info, sizeof(info), NULL)) {
    return -1;
  }
  return (long)info.ActiveProcesses;
}

// The process has ended by itself with exit code 0 and nothing it started
// runs on.
void ExpectNothingLeft(SetupRun* run) {
  EXPECT_TRUE(run->ended) << "the setup did not end";
  EXPECT_EQ(0u, run->exitCode);
  HWND windows[4];
  EXPECT_EQ(0, ProcessWindows(run, windows, 4));
  EXPECT_EQ(0, ProcessesAlive(*run)) << "processes of the run still alive";
}

// ---------------------------------------------------------------------------
// One table of odd inputs

class Robustness;

enum Ending {
  kCancelled,  // seen on the information page, then Cancel and Yes
  kInstalled,  // the wizard walked to Install, the component handed over
  kRefused,    // the wizard walked to Install, a failure box, no launch
};

struct Row {
  const char* name;
  void (*arrange)(Robustness& test);
  Ending ending;
  const char* message = NULL;  // kRefused: the failure box's message
  bool iconDrawn = false;
  DWORD standInMs = 0;  // how long the application manager runs
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class Robustness : public InstallRun, public testing::WithParamInterface<Row> {
 public:
  using InstallRun::activeSync_;
  using InstallRun::current_;
  using InstallRun::product_;

  void WriteIni(const std::string& bytes) {
    ASSERT_TRUE(WriteTestBytes(product_.c_str(), "setup.ini", bytes.data(),
                               (DWORD)bytes.size()));
  }
  void WriteProductFile(const char* relative, const std::string& bytes) {
    ASSERT_TRUE(WriteTestBytes(product_.c_str(), relative, bytes.data(),
                               (DWORD)bytes.size()));
  }

  // What the platform reads from setup.ini in current_, by the path the
  // setup composes: the directory, one backslash, the name.
  std::string ProfileText(const char* section, const char* key) {
    static char text[10000];
    GetPrivateProfileStringA(section, key, "", text, sizeof(text),
                             (current_ + "\\setup.ini").c_str());
    return text;
  }
  int ProfileInt(const char* section, const char* key) {
    return (int)GetPrivateProfileIntA(section, key, 0,
                                      (current_ + "\\setup.ini").c_str());
  }

  std::unique_ptr<MappedDrive> drive_;
  std::string programFilesFolder_;  // made in the real Program Files
  std::string deepBase_;  // product folder under which product_ was nested

 protected:
  void TearDown() override {
    InstallRun::TearDown();
    drive_.reset();
    if (!programFilesFolder_.empty()) {
      DeleteFileA((programFilesFolder_ + "\\CeAppMgr.exe").c_str());
      DeleteFileA((programFilesFolder_ + "\\ceappmgr.log").c_str());
      RemoveDirectoryA(programFilesFolder_.c_str());
    }
    // Too long for the driver's clean-up of the test folders.
    if (!deepBase_.empty()) RemoveDeepFolder(deepBase_, product_, "setup.ini");
  }

  // Every page: alone with the backdrop (no message box came up), its band
  // in the colours the platform reads, with the icon only when it was
  // loaded; the information page with the text the platform reads.
  void OnPage(HWND page) override {
    int marker = IDD_PAGE_INFO;
    while (marker < IDD_PAGE_CONFIRM && ControlOf(page, marker) == NULL) {
      ++marker;
    }
    SCOPED_TRACE("page " + std::to_string(marker));
    HWND windows[8];
    EXPECT_EQ(2, ProcessWindows(&run_, windows, 8))
        << "more than the backdrop and the page are up";
    BandColours band;
    static const char* const kKeys[2][3] = {
        {"bgred1", "bggreen1", "bgblue1"}, {"bgred2", "bggreen2", "bgblue2"}};
    for (int c = 0; c < 3; ++c) {
      band.left[c] = ProfileInt("dialog", kKeys[0][c]);
      band.right[c] = ProfileInt("dialog", kKeys[1][c]);
    }
    Expectation strips = Band(page, band);
    POINT icon = ClientToScreenPoint(page, ScaledFor(page, kIconLeft),
                                     ScaledFor(page, kIconTop));
    const int iconSize = ScaledFor(page, kIconSize);
    RECT iconRect = {icon.x, icon.y, icon.x + iconSize, icon.y + iconSize};
    bool drawn = GetParam().iconDrawn;
    EXPECT_TRUE(PaintedShows(page, BandArea(page), [=](int x, int y) {
      return drawn && Inside(iconRect, x, y) ? kIconColour : strips(x, y);
    }));

    if (marker == IDD_PAGE_INFO) {
      std::string expected = ProfileText("infodlg", "text");
      for (size_t at; (at = expected.find("\\n")) != std::string::npos;) {
        expected.replace(at, 2, "\r\n");
      }
      static char shown[16384];
      ControlText(page, IDC_BODY_TEXT, shown, sizeof(shown));
      EXPECT_EQ(expected, shown);
    }
  }

  void CancelOnInfoPage() {
    HWND page = StartAtInfoPage(current_);
    ASSERT_TRUE(page != NULL) << (backdrop_ == NULL ? "no backdrop"
                                                    : "no information page");
    OnPage(page);
    ASSERT_TRUE(ClickControl(page, IDCANCEL));
    HWND box = WaitForMessageBox(&run_, kCancelCaption);
    ASSERT_TRUE(box != NULL);
    ASSERT_TRUE(AnswerMessageBox(box, IDYES));
    EXPECT_TRUE(WaitForExit(&run_));
  }

  // While the application manager runs: the setup waits for it and keeps
  // its backdrop served.
  void CheckWhileTheAppManagerRuns(DWORD standInMs) {
    ASSERT_NE(0u, WaitForRuns(1)) << "the application manager did not start";
    Sleep(standInMs / 2);
    EXPECT_EQ(2, ProcessesAlive(run_)) << "the application manager ended early";
    EXPECT_TRUE(WaitForPage(&run_, IDD_PAGE_FINAL, 0) == NULL)
        << "the final page came while the application manager ran";
    EXPECT_TRUE(RepaintNow(backdrop_)) << "the backdrop is not served";
    EXPECT_TRUE(IsWindowVisible(backdrop_));
  }
};

TEST_P(Robustness, EndsCleanlyShowingWhatThePlatformReads) {
  const Row& row = GetParam();
  if (row.message == kSetUpMessage && windowsKeepsOne_) {
    GTEST_SKIP() << kWindowsKeepsOne;
  }
  ASSERT_NO_FATAL_FAILURE(row.arrange(*this));
  components_.assign(1, Component{"", "", true});
  switch (row.ending) {
    case kCancelled:
      ASSERT_NO_FATAL_FAILURE(CancelOnInfoPage());
      break;
    case kInstalled: {
      ASSERT_NO_FATAL_FAILURE(WalkToInstall());
      if (row.standInMs > 0) {
        ASSERT_NO_FATAL_FAILURE(CheckWhileTheAppManagerRuns(row.standInMs));
      }
      HWND page = WaitForFinalPage(row.standInMs + kFinalPageMs);
      ASSERT_TRUE(page != NULL);
      OnPage(page);
      EXPECT_EQ(kSuccessShown, CloseFinalPage(page));
      EXPECT_EQ(LoggedRun(ProfileText("selectiondlg", "ini1")),
                ReadLog(activeSync_));
      break;
    }
    case kRefused: {
      ASSERT_NO_FATAL_FAILURE(WalkToInstall());
      EXPECT_EQ(row.message, DismissFailureBox());
      HWND page = WaitForFinalPage();
      ASSERT_TRUE(page != NULL);
      OnPage(page);
      EXPECT_EQ(kFailureShown, CloseFinalPage(page));
      int runs = -1;
      ReadLog(activeSync_, &runs);
      EXPECT_EQ(0, runs);
      break;
    }
  }
  ExpectNothingLeft(&run_);
}

// The product moved to such a folder, with a description file name of the
// longest that a component takes, 254 characters.
void ArrangeDeep(Robustness& t, size_t length) {
  std::string deep = MakeDeepFolder(t.product_, length);
  ASSERT_EQ(length, deep.size());
  t.deepBase_ = t.product_;
  t.product_ = deep;
  t.current_ = deep;
  std::string name = std::string(250, 'n') + ".ini";
  ASSERT_TRUE(WriteLongPathFile(deep + "\\setup.ini", Ini(name)));
}

const Row kRows[] = {
    // --- setup.ini
    // [dialog] stands right after the mark: read as text, the mark would
    // hide that section.
    {"Utf8WithBom",
     [](Robustness& t) {
       t.WriteIni("\xEF\xBB\xBF" +
                  Ini("caf\xC3\xA9.ini", "Caf\xC3\xA9 cr\xC3\xA8me"));
     },
     kInstalled},
    {"Utf16LeWithBom",
     [](Robustness& t) {
       t.WriteIni(Utf16LeWithBom(
           Ini("caf\xC3\xA9.ini", "Caf\xC3\xA9 cr\xC3\xA8me")));
     },
     kInstalled},
    // Whatever the reader makes of the junk, the sections after it.
    {"MegabyteOfBinaryJunk",
     [](Robustness& t) {
       t.WriteIni(Junk(1 << 20) + "\r\n" + Ini("junk.ini", "After the junk"));
     },
     kCancelled},
    {"MegabyteLineWithoutLineEnd",
     [](Robustness& t) {
       std::string line;
       for (size_t i = 0; i < (1u << 20); ++i) line += char('0' + (i / 7) % 10);
       t.WriteIni("[dialog]\r\n" + std::string(kBandKeys) +
                  "[infodlg]\r\ntext=" + line);
     },
     kCancelled},
    {"RepeatedSectionsAndKeys",
     [](Robustness& t) {
       t.WriteIni(Ini("first.ini\r\nini1=second.ini",
                      "First text\r\ntext=Second text",
                      std::string(kBandKeys) + "bgred1=90\r\n") +
                  "[selectiondlg]\r\nini1=later section.ini\r\n"
                  "[infodlg]\r\ntext=Text of a later section\r\n"
                  "[dialog]\r\nbggreen2=77\r\nbgred1=140\r\n"
                  "[selectiondlg]\r\nini1=third section.ini\r\n");
     },
     kInstalled},
    {"IntegersOfOddForms",
     [](Robustness& t) {
       t.WriteIni(Ini("one.ini", "Welcome",
                      "xdlocation=-3000\r\n"
                      "bgred1=12abc\r\nbggreen1=-2147483649\r\n"
                      "bgblue1= 0x10\r\nbgred2=0x7f\r\n"
                      "bggreen2=2147483648\r\nbgblue2=  +40\r\n"));
     },
     kCancelled},
    {"ValuesInQuotes",
     [](Robustness& t) {
       t.WriteIni(Ini("\"quoted name.ini\"", "\"Quoted welcome\"",
                      "xdlocation=-3000\r\n"
                      "bgred1=\"200\"\r\nbggreen1='60'\r\nbgblue1=30\r\n"
                      "bgred2=20\r\nbggreen2=230\r\nbgblue2=130\r\n"));
     },
     kInstalled},

    // Positions at the ends of the integer range: the banner and the header
    // text land off the screen, and adding their offsets must neither wrap
    // nor stop the setup.
    {"PositionsAtTheIntegerLimits",
     [](Robustness& t) {
       t.WriteIni(Ini("one.ini", "Welcome",
                      "xdlocation=2147483647\r\nydlocation=-2147483648\r\n"
                      "bgred1=200\r\nbggreen1=10\r\nbgblue1=30\r\n"
                      "bgred2=20\r\nbggreen2=230\r\nbgblue2=130\r\n") +
                  "[background]\r\nxlocation=2147483647\r\n"
                  "ylocation=-2147483648\r\n");
     },
     kInstalled},

    // --- [dialog] bannericon that names no usable icon; the first row has a
    // good one, to show that the band check sees an icon
    {"IconDrawn",
     [](Robustness& t) {
       t.WriteProductFile("banner.ico", IconFile());
       t.WriteIni(Ini("one.ini", "Welcome",
                      std::string(kBandKeys) + "bannericon=banner.ico\r\n"));
     },
     kInstalled, NULL, true},
    {"IconEmptyFile",
     [](Robustness& t) {
       t.WriteProductFile("banner.ico", "");
       t.WriteIni(Ini("one.ini", "Welcome",
                      std::string(kBandKeys) + "bannericon=banner.ico\r\n"));
     },
     kInstalled},
    {"IconTruncated",
     [](Robustness& t) {
       std::string icon = IconFile();
       t.WriteProductFile("banner.ico", icon.substr(0, icon.size() / 2));
       t.WriteIni(Ini("one.ini", "Welcome",
                      std::string(kBandKeys) + "bannericon=banner.ico\r\n"));
     },
     kInstalled},
    {"IconIsAPng",
     [](Robustness& t) {
       t.WriteProductFile("banner.ico",
                          std::string((const char*)kPng, sizeof(kPng)));
       t.WriteIni(Ini("one.ini", "Welcome",
                      std::string(kBandKeys) + "bannericon=banner.ico\r\n"));
     },
     kInstalled},
    {"IconIsAFolder",
     [](Robustness& t) {
       ASSERT_TRUE(CreateDirectoryA((t.product_ + "\\banner.ico").c_str(),
                                    NULL));
       t.WriteIni(Ini("one.ini", "Welcome",
                      std::string(kBandKeys) + "bannericon=banner.ico\r\n"));
     },
     kInstalled},

    // --- description file names and current directories; the argument is
    // the current directory, a backslash and the name, whatever they hold
    {"NameWithDotDot",
     [](Robustness& t) { t.WriteIni(Ini("..\\up one\\..\\app.ini")); },
     kInstalled},
    {"DriveRootGivesTwoBackslashes",
     [](Robustness& t) {
       t.WriteProductFile("drive marker", "");
       t.WriteIni(Ini("one.ini"));
       t.drive_.reset(new MappedDrive(t.product_));
       t.current_ = t.drive_->Root();
       ASSERT_NE("", t.current_) << "no drive letter for " << t.product_;
     },
     kInstalled},
    // The platform's profile reader opens no path of more than 259
    // characters: 249 is the deepest folder whose setup.ini is read.
    {"Directory249CharsWithLongName",
     [](Robustness& t) { ArrangeDeep(t, 249); }, kInstalled},
    {"Directory258CharsReadsNoSetupIni",
     [](Robustness& t) { ArrangeDeep(t, kDeepestDirectory); }, kCancelled},

    // --- InstalledDir
    // The expanded path holds an application manager; only the literal one
    // may be looked for, and no folder of that name exists.
    {"InstalledDirProgramFilesUnexpanded",
     [](Robustness& t) {
       const char kDir[] = "%ProgramFiles%\\Quorvane Test ActiveSync";
       char expanded[MAX_PATH];
       ExpandEnvironmentStringsA(kDir, expanded, sizeof(expanded));
       ASSERT_STRNE(kDir, expanded);
       t.programFilesFolder_ = expanded;
       CreateDirectoryA(expanded, NULL);
       InstallStandIn(expanded);  // registers the expanded path, replaced:
       SetInstalledDirRaw(REG_EXPAND_SZ, kDir, sizeof(kDir));
       t.WriteIni(Ini("one.ini"));
     },
     kRefused, kSetUpMessage},
    {"InstalledDirOf10Kilobytes",
     [](Robustness& t) {
       std::string dir = t.activeSync_ + "\\" + std::string(10240, 'x');
       SetInstalledDirRaw(REG_SZ, dir.c_str(), (DWORD)dir.size() + 1);
       t.WriteIni(Ini("one.ini"));
     },
     kRefused, kSetUpMessage},

    // --- the application manager
    {"AppManagerRunsFor20Seconds",
     [](Robustness& t) {
       SetStandInControl(t.activeSync_.c_str(), "sleep=20000");
       t.WriteIni(Ini("one.ini"));
     },
     kInstalled, NULL, false, 20000},
};

INSTANTIATE_TEST_SUITE_P(Inputs, Robustness, testing::ValuesIn(kRows),
                         RowName<Row>);

// ---------------------------------------------------------------------------
// Soak

// Brand bars and header band in two sets of colours. Each run starts in one
// set and is switched to the other after the installation, so a paint that
// failed would leave the colours of the start or of the run before.
const COLORREF kBars[2] = {kBarsBefore, kBarsAfter};
const BandColours kBands[2] = {{{200, 10, 30}, {20, 230, 130}},
                               {{0, 120, 250}, {250, 120, 0}}};

std::string BandIni(const BandColours& band) {
  static const char* const kChannels[3] = {"red", "green", "blue"};
  std::string ini = "[dialog]\r\nxdlocation=-3000\r\n";
  for (int c = 0; c < 3; ++c) {
    ini += std::string("bg") + kChannels[c] + "1=" +
           std::to_string(band.left[c]) + "\r\n";
    ini += std::string("bg") + kChannels[c] + "2=" +
           std::to_string(band.right[c]) + "\r\n";
  }
  return ini;
}

int SoakKnob(const char* name, int fallback) {
  const char* text = getenv(name);
  return text != NULL && *text != '\0' ? atoi(text) : fallback;
}

class Soak : public InstallRun {
 protected:
  // One complete installation. Before the colours are switched, the final
  // page is repainted `repaints` times and the backdrop a tenth as often:
  // GetGuiResources reads 0 under Wine 8, so GDI objects that paints leak
  // show only by their effect. Wine refuses new GDI objects past about
  // 65,480 in a process, and a paint that gets no brush leaves the colours
  // of before the switch. A page paint makes one brush per 15-pixel strip,
  // 41 here, so leaking them reaches the cap within 1600 paints; a backdrop
  // paint makes one per 20-pixel cell, 2,028 at 1024 x 768, within 33.
  void OneRun(int index, int repaints) {
    int set = index % 2;
    DeleteFileA((activeSync_ + "\\ceappmgr.log").c_str());
    extraIni_ = BandIni(kBands[set]);
    ASSERT_NO_FATAL_FAILURE(WriteSetup(kBars[set]));
    ASSERT_NO_FATAL_FAILURE(WalkToInstall());
    HWND page = WaitForFinalPage();
    ASSERT_TRUE(page != NULL);
    for (int i = 0; i < repaints; ++i) {
      if (i % 10 == 0) {
        ASSERT_TRUE(RepaintSettled(backdrop_)) << "backdrop repaint " << i;
      }
      ASSERT_TRUE(RepaintSettled(page)) << "page repaint " << i;
    }

    extraIni_ = BandIni(kBands[1 - set]);
    ASSERT_NO_FATAL_FAILURE(WriteSetup(kBars[1 - set]));
    ASSERT_TRUE(RepaintNow(backdrop_));
    ASSERT_TRUE(RepaintNow(page));
    POINT bar = BarPixel(backdrop_);
    COLORREF bars = kBars[1 - set];
    EXPECT_TRUE(ScreenShows({bar.x, bar.y, bar.x + 1, bar.y + 1},
                            [=](int, int) { return bars; }));
    // Below the banner lines; no stops are set, so the gradient is the
    // noise around black.
    RECT below = ClientOnScreen(backdrop_);
    below.top += ScaledFor(backdrop_, 260);
    const BackdropPalette kBlack = {};
    EXPECT_TRUE(
        ScreenShows(below, Gradient(backdrop_, kBlack, WindowRect(page))));
    EXPECT_TRUE(ScreenShows(BandArea(page), Band(page, kBands[1 - set])));

    EXPECT_EQ(kSuccessShown, CloseFinalPage(page));
    int runs = 0;
    std::string log = ReadLog(activeSync_, &runs);
    EXPECT_EQ(5, runs);
    std::string expected;
    for (const Component& component : components_) {
      expected += LoggedRun(component.ini);
    }
    EXPECT_EQ(expected, log);
    ExpectNothingLeft(&run_);
    EndProcess(&run_);
  }
};

TEST_F(Soak, HundredCompleteRuns) {
  int runs = SoakKnob("SOAK_RUNS", 100);
  if (runs <= 0) GTEST_SKIP() << "SOAK_RUNS is 0";
  int repaints = SoakKnob("SOAK_REPAINTS", 2000);
  components_ = {{"Application", "app.ini", true},
                 {"Samples", "samples.ini", true},
                 {"Tools", "tools\\tools.ini", true},
                 {"Manual", "manual.ini", true},
                 {"Extras", "extras.ini", true}};
  DWORD start = GetTickCount();
  int done = 0;
  for (; done < runs; ++done) {
    SCOPED_TRACE("run " + std::to_string(done + 1));
    // The last run is the one that repaints many times.
    OneRun(done, done + 1 == runs ? repaints : 0);
    if (HasFailure()) break;
  }
  DWORD elapsed = GetTickCount() - start;
  std::cout << "[ SOAK     ] " << done << " runs in " << elapsed / 1000.0
            << " s, " << (done ? elapsed / done : 0) << " ms a run\n";
}

}  // namespace
