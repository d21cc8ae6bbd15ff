// Start-up of the real setup.exe under Wine: what it reads from setup.ini
// before the first page, the backdrop it puts up, what it ignores, and the
// way out through a confirmed cancel.
#include <gtest/gtest.h>
#include <ctype.h>

#include <string>
#include <vector>

#include "setup_fixture.h"
#include "paint_check.h"
#include "ui/paint_math.h"

namespace {

struct StartupTest : SetupTest {
  std::string folder_;

  void SetUp() override {
    SetupTest::SetUp();
    folder_ = NewTestFolder();
  }

  void WriteIni(const char* text) {
    ASSERT_TRUE(WriteTestFile(folder_.c_str(), "setup.ini", text));
  }

  // Starts the setup with the arguments and show command and waits for its
  // first page only (a start-up case may ask about the backdrop itself);
  // null when the page did not come.
  HWND OpenInfoPage(const char* arguments = NULL,
                       WORD showCommand = SW_SHOWNORMAL) {
    if (!StartSetup(&run_, folder_.c_str(), arguments, showCommand)) return NULL;
    return WaitForPage(&run_, IDD_PAGE_INFO);
  }

  // Presses Next (ticking the agreement first on its page) and waits for the
  // page that follows.
  HWND Next(HWND page, int following) {
    if (ControlOf(page, IDD_PAGE_AGREEMENT) != NULL &&
        !ClickControl(page, IDC_AGREEMENT_BOX)) {
      return NULL;
    }
    if (!ClickControl(page, IDOK)) return NULL;
    return WaitForPage(&run_, following);
  }

  HWND WalkToSelectionPage() {
    HWND page = OpenInfoPage();
    if (page != NULL) page = Next(page, IDD_PAGE_AGREEMENT);
    if (page != NULL) page = Next(page, IDD_PAGE_SELECTION);
    return page;
  }

  // Cancel on the page, Yes to the question; true when the process then
  // ended by itself. The end comes at once, so a few seconds are plenty.
  bool CancelAndConfirm(HWND page) {
    if (!ClickControl(page, IDCANCEL)) return false;
    HWND box = WaitForMessageBox(&run_, kCancelCaption);
    if (box == NULL || !AnswerMessageBox(box, IDYES)) return false;
    return WaitForExit(&run_, 5000);
  }
};

// Names parameterised cases after their labels: "start hidden" becomes
// StartHidden.
struct LabelName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name;
    bool upper = true;
    for (const char* p = info.param.label; *p; ++p) {
      if (isalnum((unsigned char)*p)) {
        name += upper ? (char)toupper((unsigned char)*p) : *p;
        upper = false;
      } else {
        upper = true;
      }
    }
    return name;
  }
};

RECT DesktopRect() {
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  return desktop;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right &&
         a.bottom == b.bottom;
}

::testing::AssertionResult CoversTheScreen(HWND backdrop) {
  RECT window;
  GetWindowRect(backdrop, &window);
  RECT desktop = DesktopRect();
  if (SameRect(window, desktop)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "backdrop at (" << window.left << "," << window.top << ")-("
         << window.right << "," << window.bottom << "), desktop ("
         << desktop.left << "," << desktop.top << ")-(" << desktop.right
         << "," << desktop.bottom << ")";
}

// ---------------------------------------------------------------------------
// The backdrop

TEST_F(StartupTest, BackdropIsAnUntitledPopupCoveringTheScreen) {
  HWND page = OpenInfoPage();
  ASSERT_NE(nullptr, page);
  HWND backdrop = WaitForBackdrop(&run_);
  ASSERT_NE(nullptr, backdrop);

  char text[100];
  GetWindowTextA(backdrop, text, sizeof(text));
  EXPECT_STREQ("Quorvane Setup", text);

  // The window manager adds WS_CLIPSIBLINGS to every top-level window, and
  // the modal page disables its owner while it is up; every other bit is the
  // setup's own choice and must be WS_POPUP | WS_VISIBLE alone: no caption,
  // frame or system menu to move or close the backdrop by.
  LONG style = GetWindowLongA(backdrop, GWL_STYLE);
  EXPECT_EQ((LONG)(WS_POPUP | WS_VISIBLE),
            style & ~(LONG)(WS_CLIPSIBLINGS | WS_DISABLED))
      << std::hex << "style 0x" << style;
  EXPECT_EQ(0, GetWindowLongA(backdrop, GWL_EXSTYLE));
  EXPECT_TRUE(style & WS_DISABLED) << "the page is not modal to the backdrop";
  EXPECT_EQ(backdrop, GetWindow(page, GW_OWNER));

  EXPECT_TRUE(CoversTheScreen(backdrop));
  EXPECT_FALSE(IsIconic(backdrop));

  // Nothing else is up: no message box about anything at start-up.
  HWND windows[8];
  EXPECT_EQ(2, ProcessWindows(&run_, windows, 8));
}

// ---------------------------------------------------------------------------
// What the setup does not read

struct IgnoredInput {
  const char* label;
  const char* arguments;
  WORD showCommand;
};

void PrintTo(const IgnoredInput& value, std::ostream* out) { *out << value.label; }

const IgnoredInput kIgnoredInputs[] = {
    {"arguments", "/s /q foo", SW_SHOWNORMAL},
    {"quoted arguments", "\"C:\\no such\\setup.ini\" /uninstall", SW_SHOWNORMAL},
    {"start minimised", NULL, SW_SHOWMINIMIZED},
    {"start minimised inactive", NULL, SW_SHOWMINNOACTIVE},
    {"start hidden", NULL, SW_HIDE},
    {"start maximised", NULL, SW_SHOWMAXIMIZED},
    {"arguments and hidden", "/s /q foo", SW_HIDE},
};

struct IgnoredInputTest : StartupTest,
                          ::testing::WithParamInterface<IgnoredInput> {};

TEST_P(IgnoredInputTest, BackdropAndFirstPageComeUpAsUsual) {
  const IgnoredInput& input = GetParam();
  WriteIni("[infodlg]\ntext=Welcome\n");
  HWND page = OpenInfoPage(input.arguments, input.showCommand);
  ASSERT_NE(nullptr, page) << input.label;
  HWND backdrop = WaitForBackdrop(&run_);
  ASSERT_NE(nullptr, backdrop) << input.label;

  EXPECT_TRUE(IsWindowVisible(backdrop)) << input.label;
  EXPECT_FALSE(IsIconic(backdrop)) << input.label;
  EXPECT_FALSE(IsZoomed(backdrop)) << input.label;
  EXPECT_TRUE(CoversTheScreen(backdrop)) << input.label;
  EXPECT_TRUE(IsWindowVisible(page)) << input.label;
  EXPECT_FALSE(IsIconic(page)) << input.label;
  char text[100];
  ControlText(page, IDC_BODY_TEXT, text, sizeof(text));
  EXPECT_STREQ("Welcome", text) << input.label;

  EXPECT_TRUE(CancelAndConfirm(page)) << input.label;
  EXPECT_EQ(0u, run_.exitCode) << input.label;
}

INSTANTIATE_TEST_SUITE_P(Startup, IgnoredInputTest,
                         ::testing::ValuesIn(kIgnoredInputs), LabelName());

// ---------------------------------------------------------------------------
// Components and the default selection

struct Selection {
  const char* label;
  const char* ini;       // the [selectiondlg] section
  int labelled;          // bit n-1 set: component n has a label
  const char* texts[5];  // the labels, in component order
};

void PrintTo(const Selection& value, std::ostream* out) { *out << value.label; }

// Description files without a label are listed in some cases on purpose: a
// file alone must neither offer nor select its component.
const Selection kSelections[] = {
    {"labels 2 and 4, files for all",
     "text2=Beta\ntext4=Delta\nini1=a.ini\nini2=b.ini\nini3=c.ini\n"
     "ini4=d.ini\nini5=e.ini\n",
     0x0A, {"", "Beta", "", "Delta", ""}},
    {"label 1 only", "text1=Alpha\n", 0x01, {"Alpha", "", "", "", ""}},
    {"label 5 only, file 1", "text5=Epsilon\nini1=a.ini\n", 0x10,
     {"", "", "", "", "Epsilon"}},
    {"every label",
     "text1=Alpha\ntext2=Beta\ntext3=Gamma\ntext4=Delta\ntext5=Epsilon\n",
     0x1F, {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}},
    {"labels 1 and 3 without files", "text1=Alpha\ntext3=Gamma\n", 0x05,
     {"Alpha", "", "Gamma", "", ""}},
};

struct SelectionTest : StartupTest,
                       ::testing::WithParamInterface<Selection> {};

TEST_P(SelectionTest, LabelledComponentsAloneAreOfferedAndSelected) {
  const Selection& selection = GetParam();
  char ini[512];
  wsprintfA(ini, "[selectiondlg]\n%s", selection.ini);
  WriteIni(ini);
  HWND page = WalkToSelectionPage();
  ASSERT_NE(nullptr, page) << selection.label;

  for (int n = 0; n < 5; ++n) {
    bool offered = (selection.labelled >> n) & 1;
    int box = kComponentBoxes[n];
    EXPECT_EQ(offered, ControlVisible(page, box))
        << selection.label << ", component " << n + 1;
    EXPECT_EQ(offered, ControlChecked(page, box))
        << selection.label << ", component " << n + 1;
    if (offered) {
      char text[300];
      ControlText(page, box, text, sizeof(text));
      EXPECT_STREQ(selection.texts[n], text)
          << selection.label << ", component " << n + 1;
    }
  }
  EXPECT_TRUE(ControlEnabled(page, IDOK)) << selection.label;

  // Clearing every offered box must empty the selection: a bit left over for
  // a component that is not offered would keep Next enabled.
  for (int n = 0; n < 5; ++n) {
    if ((selection.labelled >> n) & 1) {
      EXPECT_TRUE(ClickControl(page, kComponentBoxes[n])) << selection.label;
    }
  }
  EXPECT_FALSE(ControlEnabled(page, IDOK)) << selection.label;

  EXPECT_TRUE(CancelAndConfirm(page)) << selection.label;
}

INSTANTIATE_TEST_SUITE_P(Startup, SelectionTest,
                         ::testing::ValuesIn(kSelections), LabelName());

TEST_F(StartupTest, DescriptionFilesWithoutLabelsSelectNothing) {
  WriteIni("[selectiondlg]\nini1=a.ini\nini2=b.ini\nini3=c.ini\nini4=d.ini\n"
           "ini5=e.ini\n");
  HWND page = WalkToSelectionPage();
  ASSERT_NE(nullptr, page);
  for (int n = 0; n < 5; ++n) {
    EXPECT_FALSE(ControlVisible(page, kComponentBoxes[n])) << "component "
                                                           << n + 1;
    EXPECT_FALSE(ControlChecked(page, kComponentBoxes[n])) << "component "
                                                           << n + 1;
  }
  EXPECT_FALSE(ControlEnabled(page, IDOK));
  EXPECT_TRUE(CancelAndConfirm(page));
}

// ---------------------------------------------------------------------------
// The product line, as far as the screen shows it

// A band of the backdrop right of where the product line starts, clear of
// the other banner lines, with the banner at (0, 0); at 96 DPI, scaled to
// the backdrop's.
const int kBandLeft = 230;
const int kBandTop = 50;
const int kBandWidth = 450;
const int kBandHeight = 45;

// Grey bands, red text with a blue contour: a text pixel cannot pass for
// the gradient.
const char kBannerColours[] =
    "[background]\n"
    "bgredt1=128\nbggreent1=128\nbgbluet1=128\n"
    "bgredt2=128\nbggreent2=128\nbgbluet2=128\n"
    "bgredt3=128\nbggreent3=128\nbgbluet3=128\n"
    "bgredb1=128\nbggreenb1=128\nbgblueb1=128\n"
    "bgredb2=128\nbggreenb2=128\nbgblueb2=128\n"
    "bgredb3=128\nbggreenb3=128\nbgblueb3=128\n"
    "textred=255\ntextgreen=0\ntextblue=0\n"
    "textctred=0\ntextctgreen=0\ntextctblue=255\n";

// Pixels of the band that differ from the gradient beneath them, on a
// settled screen; -1 when it could not be read or did not settle.
int DrawnPixelsInBand(HWND backdrop) {
  BackdropPalette palette;
  for (int band = 0; band < 2; ++band) {
    for (int stop = 0; stop < 3; ++stop) {
      for (int c = 0; c < 3; ++c) palette.stops[band][stop][c] = 128;
    }
  }
  using paint_check::ScaledFor;
  POINT origin = ClientToScreenPoint(backdrop, ScaledFor(backdrop, kBandLeft),
                                     ScaledFor(backdrop, kBandTop));
  const int width = ScaledFor(backdrop, kBandWidth);
  const int height = ScaledFor(backdrop, kBandHeight);
  std::vector<COLORREF> pixels((size_t)width * height);
  if (ReadSettledScreen(origin.x, origin.y, width, height, pixels.data()) !=
      kScreenSettled) {
    return -1;
  }
  paint_check::Expectation gradient =
      paint_check::Gradient(backdrop, palette, RECT{0, 0, 0, 0});
  int drawn = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      COLORREF cell = gradient(origin.x + x, origin.y + y);
      if (cell != CLR_INVALID && pixels[(size_t)y * width + x] != cell) ++drawn;
    }
  }
  return drawn;
}

struct ProductLine {
  const char* label;
  const char* general;  // the [general] section, or empty
  bool drawn;
};

void PrintTo(const ProductLine& value, std::ostream* out) { *out << value.label; }

const ProductLine kProductLines[] = {
    {"no title, no version", "", false},
    {"title without version", "[general]\ntitle=Montgomery Westwood\n", true},
    {"version without title", "[general]\nversion=Wombat Westwood\n", true},
};

struct ProductLineTest : StartupTest,
                         ::testing::WithParamInterface<ProductLine> {};

TEST_P(ProductLineTest, BackdropShowsWhatTheTitleAndVersionHold) {
  const ProductLine& line = GetParam();
  char ini[2048];
  wsprintfA(ini, "%s%s", kBannerColours, line.general);
  WriteIni(ini);
  ASSERT_NE(nullptr, OpenInfoPage()) << line.label;
  HWND backdrop = WaitForBackdrop(&run_);
  ASSERT_NE(nullptr, backdrop) << line.label;
  ASSERT_TRUE(RepaintNow(backdrop)) << line.label;

  // Wine copies a window's pixels to the screen during a long paint now and
  // then, and the last time only when the setup's thread next waits for
  // messages, which can come after the repaint has returned: a line that
  // should show is read until it does (an early read found none).
  int drawn = 0;
  if (line.drawn) {
    PollUntil(3000, [&] {
      drawn = DrawnPixelsInBand(backdrop);
      return drawn > 200;
    }, 50);
    EXPECT_GT(drawn, 200) << line.label;
  } else {
    drawn = DrawnPixelsInBand(backdrop);
    EXPECT_EQ(0, drawn) << line.label;
  }
}

INSTANTIATE_TEST_SUITE_P(Startup, ProductLineTest,
                         ::testing::ValuesIn(kProductLines), LabelName());

// ---------------------------------------------------------------------------
// Without setup.ini, and the way out

TEST_F(StartupTest, RunsWithoutSetupIni) {
  HWND page = OpenInfoPage();
  ASSERT_NE(nullptr, page);
  HWND backdrop = WaitForBackdrop(&run_);
  ASSERT_NE(nullptr, backdrop);
  EXPECT_TRUE(CoversTheScreen(backdrop));
  HWND windows[8];
  EXPECT_EQ(2, ProcessWindows(&run_, windows, 8)) << "a message came up";
  char text[100];
  ControlText(page, IDC_BODY_TEXT, text, sizeof(text));
  EXPECT_STREQ("", text);
  EXPECT_TRUE(ControlEnabled(page, IDOK));

  EXPECT_TRUE(CancelAndConfirm(page));
  EXPECT_EQ(0u, run_.exitCode);
}

// Also proves that the driver reads the screen exactly. Without setup.ini
// every setting is 0: the top-left cell of the gradient is (0, 0, 3) (the
// blue noise is 3 * cos 0) and the brand bars in its corner are black.
TEST_F(StartupTest, BackdropPixelsWithoutSetupIni) {
  ASSERT_NE(nullptr, OpenInfoPage());
  HWND backdrop = WaitForBackdrop(&run_);
  ASSERT_NE(nullptr, backdrop);
  ASSERT_TRUE(RepaintNow(backdrop));

  BackdropPalette zero = {};
  RECT client;
  GetClientRect(backdrop, &client);
  using paint_check::ScaledFor;
  const int dpi = WindowDpi(backdrop);
  EXPECT_EQ(0x030000u, BackdropCellColour(&zero,
                                          (int)ScaleFromDpi(client.right, dpi),
                                          (int)ScaleFromDpi(client.bottom, dpi),
                                          0, 0));
  // (4, 4) lies between the first two bars of the first two rows, at every
  // scale.
  POINT gap = ClientToScreenPoint(backdrop, ScaledFor(backdrop, 4),
                                  ScaledFor(backdrop, 4));
  POINT bar = ClientToScreenPoint(backdrop, 0, 0);
  // Wine copies a window's pixels to the screen now and then during a long
  // paint, and the last time only when the program's thread next waits for
  // messages, which can come after the repaint has returned: an early read
  // finds the gradient without the bars over it. So the block read waits.
  RECT corner = {bar.x, bar.y, bar.x + ScaledFor(backdrop, 8),
                 bar.y + ScaledFor(backdrop, 8)};
  auto barAndGap = [=](int x, int y) -> COLORREF {
    if (x == bar.x && y == bar.y) return 0x000000;
    if (x == gap.x && y == gap.y) return 0x030000;
    return CLR_INVALID;
  };
  EXPECT_TRUE(paint_check::ScreenShows(corner, barAndGap));
  // The screen has settled: single-pixel reads must agree with the block.
  EXPECT_EQ(0x030000u, ScreenPixel(gap.x, gap.y));
  EXPECT_EQ(0x000000u, ScreenPixel(bar.x, bar.y));
}

// Each case is one page from which the user cancels; none may start the
// application manager, however close to Install the user had come.
struct CancelCase {
  const char* label;
  int page;
};

void PrintTo(const CancelCase& value, std::ostream* out) { *out << value.label; }

const CancelCase kCancelCases[] = {
    {"information page", IDD_PAGE_INFO},
    {"agreement page", IDD_PAGE_AGREEMENT},
    {"selection page", IDD_PAGE_SELECTION},
    {"confirmation page", IDD_PAGE_CONFIRM},
};

struct CancelTest : StartupTest,
                    ::testing::WithParamInterface<CancelCase> {
  void TearDown() override {
    StartupTest::TearDown();
    RemoveActiveSyncKey();
  }
};

TEST_P(CancelTest, YesEndsTheSetupWithoutInstalling) {
  const CancelCase& cancel = GetParam();
  InstallStandIn(folder_.c_str());
  WriteIni("[selectiondlg]\ntext1=Alpha\nini1=alpha.ini\ntext2=Beta\n"
           "ini2=beta.ini\n");
  ASSERT_TRUE(WriteTestFile(folder_.c_str(), "alpha.ini", "[CEAppManager]\n"));
  ASSERT_TRUE(WriteTestFile(folder_.c_str(), "beta.ini", "[CEAppManager]\n"));

  const int sequence[] = {IDD_PAGE_INFO, IDD_PAGE_AGREEMENT, IDD_PAGE_SELECTION,
                          IDD_PAGE_CONFIRM};
  HWND page = OpenInfoPage();
  for (int i = 0; page != NULL && sequence[i] != cancel.page; ++i) {
    page = Next(page, sequence[i + 1]);
  }
  ASSERT_NE(nullptr, page) << cancel.label;

  EXPECT_TRUE(CancelAndConfirm(page)) << cancel.label;
  EXPECT_EQ(0u, run_.exitCode) << cancel.label;
  char log[1024];
  EXPECT_EQ(0, ReadStandInLog(folder_.c_str(), log, sizeof(log)))
      << cancel.label << ": " << log;
}

INSTANTIATE_TEST_SUITE_P(Startup, CancelTest,
                         ::testing::ValuesIn(kCancelCases), LabelName());

}  // namespace
