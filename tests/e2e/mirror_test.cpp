// A setup that reads right to left is the mirror image of the one that
// reads left to right. Each test runs the same product twice, as it is and
// with [texts] direction=rtl (which mirrors under any display language), and
// compares what the second run shows with the first one's mirror image:
// the controls of every page, the header band with its icon, the page's
// placement off the banner, the backdrop's bars and gradient.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "paint_check.h"
#include "setup_driver.h"
#include "ui/banner_layout.h"
#include "ui/paint_math.h"
#include "ui/scaled_layout.h"
#include "wizard.h"

namespace {

using namespace paint_check;
using namespace wizard;

// The banner icon: its left half one colour, its right half another, so
// that an icon drawn flipped shows.
const COLORREF kIconColour = RGB(250, 40, 170);
const COLORREF kIconRight = RGB(40, 200, 90);
// The banner icon's place and size in the header band at 96 DPI.
const int kIconLeft = 450;
const int kIconTop = 10;
const int kIconSize = 32;

// The client area of a window on the screen. A mirrored window's client
// coordinates run from its right edge, so ClientToScreen of its origin is
// its top right; a dialog's frame is as wide on either side, so the client
// area stands in the middle of the window rectangle either way.
RECT ClientArea(HWND window) {
  RECT frame = WindowRect(window);
  RECT client;
  GetClientRect(window, &client);
  int border = (frame.right - frame.left - client.right) / 2;
  int top = frame.bottom - border - client.bottom;
  RECT area = {frame.left + border, top, frame.left + border + client.right,
               top + client.bottom};
  return area;
}

// Each control of a page by its number, its rectangle relative to the
// page's client area on the screen.
std::map<int, RECT> Controls(HWND page) {
  std::map<int, RECT> controls;
  RECT client = ClientArea(page);
  for (HWND child = GetWindow(page, GW_CHILD); child != NULL;
       child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect = WindowRect(child);
    OffsetRect(&rect, -client.left, -client.top);
    controls[GetDlgCtrlID(child)] = rect;
  }
  return controls;
}

// A block of screen pixels, row by row.
struct Shot {
  RECT area;
  std::vector<COLORREF> pixels;
  COLORREF At(int x, int y) const {
    return pixels[(size_t)(y - area.top) * (area.right - area.left) +
                  (x - area.left)];
  }
};

Shot Take(const RECT& area) {
  Shot shot;
  shot.area = area;
  shot.pixels.resize((size_t)(area.right - area.left) *
                     (area.bottom - area.top));
  if (ReadSettledScreen(area.left, area.top, area.right - area.left,
                        area.bottom - area.top, shot.pixels.data()) !=
      kScreenSettled) {
    shot.pixels.clear();
  }
  return shot;
}

class Mirrored : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    SetBandSettings();
    std::string icon =
        SolidColourIcon(&kIconSize, &kIconColour, 1, &kIconRight);
    ASSERT_TRUE(WriteTestBytes(folder_.c_str(), "banner.ico", icon.data(),
                               (DWORD)icon.size()));
    ini_.Set("dialog", "bannericon", "banner.ico");
  }

  void SetBandSettings() {
    SetBand(&ini_, kBand);
    ini_.Set("dialog", "xdlocation", -3000);  // the band's strips and icon
  }

  // The same setup again, right to left.
  HWND StartMirrored() {
    ini_.Set("texts", "direction", "rtl");
    return Start();
  }
};

// Every control of every page stands where the mirror of its left-to-right
// place within the page puts it, with the same size; the pages themselves
// are laid out from the right and stay centred as before.
TEST_F(Mirrored, EveryControlStandsAtItsMirroredPlace) {
  const int kPages[] = {IDD_PAGE_INFO, IDD_PAGE_AGREEMENT, IDD_PAGE_SELECTION,
                        IDD_PAGE_CONFIRM};
  std::map<int, RECT> plain[4];
  RECT plainFrame[4];
  HWND page = Start();
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(nullptr, page) << "page " << kPages[i];
    EXPECT_FALSE(LaidOutFromTheRight(page));
    plain[i] = Controls(page);
    plainFrame[i] = WindowRect(page);
    if (i < 3) page = Forward(page, kPages[i + 1]);
  }
  page = StartMirrored();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("page " + std::to_string(kPages[i]));
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(LaidOutFromTheRight(page));
    EXPECT_TRUE(LaidOutFromTheRight(backdrop_));
    RECT frame = WindowRect(page);
    EXPECT_EQ(plainFrame[i].left, frame.left) << "no longer centred";
    EXPECT_EQ(plainFrame[i].top, frame.top);
    int width = ClientArea(page).right - ClientArea(page).left;
    std::map<int, RECT> mirrored = Controls(page);
    EXPECT_EQ(plain[i].size(), mirrored.size());
    for (const auto& control : plain[i]) {
      const RECT& was = control.second;
      const RECT& now = mirrored[control.first];
      EXPECT_EQ(MirroredLeft(was.left, was.right - was.left, width), now.left)
          << "control " << control.first;
      EXPECT_EQ(was.right - was.left, now.right - now.left)
          << "control " << control.first;
      EXPECT_EQ(was.top, now.top) << "control " << control.first;
      EXPECT_EQ(was.bottom, now.bottom) << "control " << control.first;
    }
    if (i < 3) page = Forward(page, kPages[i + 1]);
  }
}

// The header band: the strips run from the right, the icon stands at its
// mirrored place, pixel for pixel the mirror of the left-to-right band, but
// for the icon itself, which is a picture and is not flipped.
TEST_F(Mirrored, HeaderBandIsTheMirrorOfTheUsualOne) {
  HWND page = Start();
  ASSERT_NE(nullptr, page);
  RECT area = BandArea(page);
  Expectation strips = Band(page, kBand);
  POINT icon = ClientToScreenPoint(page, ScaledFor(page, kIconLeft),
                                   ScaledFor(page, kIconTop));
  const int iconSize = ScaledFor(page, kIconSize);
  RECT iconRect = {icon.x, icon.y, icon.x + iconSize, icon.y + iconSize};
  const int middle = icon.x + iconSize / 2;
  ASSERT_TRUE(PaintedShows(page, area, [&](int x, int y) -> COLORREF {
    if (!Inside(iconRect, x, y)) return strips(x, y);
    if (x == middle - 1 || x == middle) return CLR_INVALID;  // a scaled seam
    return x < middle ? kIconColour : kIconRight;
  }));
  Shot plain = Take(area);
  ASSERT_FALSE(plain.pixels.empty());

  page = StartMirrored();
  ASSERT_NE(nullptr, page);
  RECT mirroredArea = ClientArea(page);
  mirroredArea.bottom = area.bottom - area.top + mirroredArea.top;
  ASSERT_EQ(area.right - area.left, mirroredArea.right - mirroredArea.left);
  int width = area.right - area.left;
  RECT mirroredIcon = iconRect;
  OffsetRect(&mirroredIcon,
             mirroredArea.left - area.left +
                 MirroredLeft(iconRect.left - area.left, iconSize, width) -
                 (iconRect.left - area.left),
             mirroredArea.top - area.top);
  EXPECT_TRUE(PaintedShows(page, mirroredArea, [&](int x, int y) {
    int py = area.top + (y - mirroredArea.top);
    if (Inside(mirroredIcon, x, y)) {
      return plain.At(iconRect.left + (x - mirroredIcon.left), py);
    }
    return plain.At(area.left + width - 1 - (x - mirroredArea.left), py);
  }));
}

// The placement rule, mirrored: a centred page that would cover the banner
// at the right goes to the lower left corner, as far in from the left edge
// as the usual page from the right.
TEST_F(Mirrored, PageKeepsClearOfTheBannerAtTheRight) {
  ini_.Set("background", "xlocation", 20);
  ini_.Set("background", "ylocation", 50);
  ini_.Set("dialog", "dlgcorner", 1);
  HWND page = Start();
  ASSERT_NE(nullptr, page);
  RECT plain = WindowRect(page);
  RECT screen = WindowRect(backdrop_);
  page = StartMirrored();
  ASSERT_NE(nullptr, page);
  RECT mirrored = WindowRect(page);
  EXPECT_EQ(MirroredLeft(plain.left - screen.left, plain.right - plain.left,
                         screen.right - screen.left),
            mirrored.left - screen.left);
  EXPECT_EQ(plain.top, mirrored.top);

  // Without dlgcorner the comparison decides, with the page's top right
  // corner measured from the backdrop's right edge (where the dialog
  // manager centred it in the work area), scaled as the backdrop draws.
  ini_.Set("dialog", "dlgcorner", 0);
  page = StartMirrored();
  ASSERT_NE(nullptr, page);
  int width = plain.right - plain.left;
  int height = plain.bottom - plain.top;
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  int centredX = work.left + (work.right - work.left - width) / 2;
  int centredY = work.top + (work.bottom - work.top - height) / 2;
  bool moves = ScaledPageMustMove(0, 20, 50,
                                  screen.right - (centredX + width),
                                  centredY - screen.top,
                                  WindowDpi(backdrop_)) != 0;
  EXPECT_NEAR(moves ? mirrored.left : centredX, WindowRect(page).left, 1)
      << (moves ? "not moved by the rule" : "moved, though clear");
  EXPECT_NEAR(moves ? mirrored.top : centredY, WindowRect(page).top, 1);
}

// The backdrop: the bars start at the right edge with the same margin and
// widen towards the left, the gradient's cells run from the right; every
// pixel but the banner lines' (text reads, it is not mirrored) is the
// mirror of the usual backdrop's.
TEST_F(Mirrored, BackdropBarsAndGradientAreMirrored) {
  const int kX0 = 20;
  const int kY0 = 20;
  ini_.Set("background", "xlocation", kX0);
  ini_.Set("background", "ylocation", kY0);
  ini_.Set("background", "bgredt1", 11);
  ini_.Set("background", "bgredt3", 251);
  ini_.Set("background", "bggreent2", 160);
  ini_.Set("background", "bgblueb1", 200);
  ini_.Set("background", "bgredb3", 90);
  ini_.SetColour("background", "text", 255, 255, 0);
  ini_.SetColour("background", "textct", 255, 0, 255);
  Shot shots[2];
  RECT lines;
  for (int run = 0; run < 2; ++run) {
    HWND page = run == 0 ? Start() : StartMirrored();
    ASSERT_NE(nullptr, page);
    SetWindowPos(page, NULL, -5000, -5000, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(RepaintSettled(backdrop_));
    RECT area = WindowRect(backdrop_);
    // The rows of the banner lines, below the bars.
    lines = area;
    lines.top = area.top + ScaledFor(backdrop_, kY0 + kBannerBarsHeight);
    lines.bottom = area.top + ScaledFor(backdrop_, kY0 + 200);
    if (run == 0) {
      shots[0] = Take(area);
      ASSERT_FALSE(shots[0].pixels.empty());
      continue;
    }
    const Shot& plain = shots[0];
    int width = area.right - area.left;
    int barsAt = MirroredLeft(ScaledFor(backdrop_, kX0),
                              ScaledFor(backdrop_, kBannerBarsWidth), width);
    EXPECT_EQ(RGB(255, 255, 0),
              SettledScreenPixel(
                  area.left + barsAt + ScaledFor(backdrop_, 569),
                  area.top + ScaledFor(backdrop_, kY0)))
        << "the first bar at the right, as far in as the usual from the left";
    EXPECT_TRUE(ScreenShows(area, [&](int x, int y) -> COLORREF {
      if (Inside(lines, x, y)) return CLR_INVALID;
      return plain.At(area.left + (width - 1 - (x - area.left)), y);
    }));
  }
}

// The cancel question of a mirrored setup is the mirror image of the usual
// one: Windows mirrors a message box asked for with MB_RTLREADING |
// MB_RIGHT, its buttons in the mirrored order and its text reading right to
// left. Wine 8's message boxes ignore both flags.
TEST_F(Mirrored, CancelQuestionIsLaidOutFromTheRight) {
  if (UnderWine()) {
    GTEST_SKIP() << "Wine's message boxes ignore MB_RTLREADING and MB_RIGHT, "
                    "which mirror the box on Windows";
  }
  bool fromTheRight[2];
  RECT yes[2];
  RECT no[2];
  for (int run = 0; run < 2; ++run) {
    HWND page = run == 0 ? Start() : StartMirrored();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(ClickControl(page, IDCANCEL));
    HWND box = WaitForMessageBox(&run_, NULL);
    ASSERT_NE(nullptr, box);
    fromTheRight[run] = LaidOutFromTheRight(box);
    yes[run] = WindowRect(ControlOf(box, IDYES));
    no[run] = WindowRect(ControlOf(box, IDNO));
  }
  EXPECT_FALSE(fromTheRight[0]);
  EXPECT_TRUE(fromTheRight[1]);
  EXPECT_LT(yes[0].left, no[0].left) << "Yes, then No, from the left";
  EXPECT_GT(yes[1].left, no[1].left) << "Yes, then No, from the right";
}

// A COLORREF (0x00BBGGRR) as a 32-bit DIB holds it (0x00RRGGBB).
COLORREF Dib(COLORREF c) {
  return (COLORREF)(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
}

// Where a block of pixels differs from its background: the ink, cut to the
// smallest rectangle that holds it.
struct Ink {
  int width = 0;
  int height = 0;
  std::vector<bool> marks;
};

Ink InkOf(const COLORREF* pixels, int width, int height, COLORREF background) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((pixels[y * width + x] & 0xFFFFFF) == background) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  Ink ink;
  if (right < 0) return ink;
  ink.width = right - left + 1;
  ink.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      ink.marks.push_back((pixels[y * width + x] & 0xFFFFFF) != background);
    }
  }
  return ink;
}

// The ink of text drawn in font, in colour on background, with the options
// of ExtTextOut: ETO_RTLREADING reads it right to left, ETO_IGNORELANGUAGE
// draws the characters left to right as they come, with no reordering and
// no shaping.
Ink DrawnInk(HFONT font, const std::wstring& text, UINT options,
             COLORREF colour, COLORREF background) {
  const int kWidth = 600;
  const int kHeight = 100;
  HDC dc = CreateCompatibleDC(NULL);
  void* bits = nullptr;
  HBITMAP bitmap = CreatePixelBitmap(dc, kWidth, kHeight, &bits);
  Ink ink;
  if (bitmap == NULL) {
    DeleteDC(dc);
    return ink;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  std::vector<COLORREF> pixels(kWidth * kHeight, Dib(background));
  memcpy(bits, pixels.data(), pixels.size() * sizeof(COLORREF));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  ExtTextOutW(dc, 10, 10, options, NULL, text.c_str(), (UINT)text.size(),
              NULL);
  GdiFlush();
  memcpy(pixels.data(), bits, pixels.size() * sizeof(COLORREF));
  ink = InkOf(pixels.data(), kWidth, kHeight, Dib(background));
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return ink;
}

bool SameInk(const Ink& a, const Ink& b) {
  return a.width == b.width && a.height == b.height && a.marks == b.marks;
}

// A mirrored setup whose information page says `text` in one line, and the
// ink of that text as the page shows it, with the page's face and text
// colours and its font (Arial 10 at the page's DPI) to draw references in.
class MirroredBodyText : public Mirrored {
 protected:
  void StartWith(const std::wstring& text) {
    ini_.Set("infodlg", "text", Narrow(text));
    ini_.Set("texts", "direction", "rtl");
    HWND page = StartUtf16();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(PaintSettled(page));
    RECT area = WindowRect(ControlOf(page, IDC_BODY_TEXT));
    Shot shot = Take(area);
    ASSERT_FALSE(shot.pixels.empty());
    // One line at the top right; the bottom left is the face.
    face_ = shot.At(area.left, area.bottom - 1);
    ink_ = face_;
    std::vector<COLORREF> dib;
    for (COLORREF c : shot.pixels) {
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) <
          GetRValue(ink_) + GetGValue(ink_) + GetBValue(ink_)) {
        ink_ = c;
      }
      dib.push_back(Dib(c));
    }
    shown_ = InkOf(dib.data(), area.right - area.left, area.bottom - area.top,
                   Dib(face_));
    ASSERT_GT(shown_.width, 0) << "no text on the page";
    font_ = CreateFontW(-MulDiv(10, WindowDpi(page), 72), 0, 0, 0, FW_NORMAL,
                        FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    ASSERT_NE(nullptr, font_);
  }

  void TearDown() override {
    if (font_ != NULL) DeleteObject(font_);
    Mirrored::TearDown();
  }

  Ink Drawn(const std::wstring& text, UINT options) {
    return DrawnInk(font_, text, options, ink_, face_);
  }

  COLORREF face_ = 0;
  COLORREF ink_ = 0;
  HFONT font_ = NULL;
  Ink shown_;
};

// Arabic letters join: "salaam alaikum" on a mirrored page is drawn as its
// letters' joined forms (Unicode's Arabic presentation forms, the lam and
// alef as their ligature) set from the right; not as the lone letters, nor
// left to right.
TEST_F(MirroredBodyText, ArabicWordsAreDrawnJoined) {
  // The same words as a reader sees them, from the left: meem final, kaf,
  // yeh and lam medial, ain initial; a space; meem alone, lam-alef final,
  // seen initial.
  const std::wstring kJoinedFromTheLeft =
      L"\xFEE2\xFEDC\xFEF4\xFEE0\xFECB \xFEE1\xFEFC\xFEB3";
  // The lone letters in the order they are stored, as a face that cannot
  // join nor reorder draws them.
  const std::wstring kLoneFromTheLeft =
      L"\xFEB1\xFEDD\xFE8D\xFEE1 \xFEC9\xFEDD\xFEF1\xFED9\xFEE1";
  ASSERT_NO_FATAL_FAILURE(
      StartWith(L"\x0633\x0644\x0627\x0645 \x0639\x0644\x064A\x0643\x0645"));
  Ink joined = Drawn(kJoinedFromTheLeft, ETO_IGNORELANGUAGE);
  Ink lone = Drawn(kLoneFromTheLeft, ETO_IGNORELANGUAGE);
  ASSERT_GT(joined.width, 0);
  ASSERT_FALSE(SameInk(joined, lone));
  EXPECT_TRUE(SameInk(joined, shown_))
      << "the page's words are not their joined forms set from the right";
  EXPECT_FALSE(SameInk(lone, shown_)) << "the page shows the lone letters";
}

// A line that mixes scripts reads right to left: the product's Latin name,
// stored first, stands at the right and the Arabic after it to its left,
// each run in its own order ("Fieldnote 2.4" stays as it is written).
TEST_F(MirroredBodyText, MixedLineReadsRightToLeft) {
  const std::wstring kLine =
      L"Fieldnote 2.4 \x0633\x0644\x0627\x0645 \x0639\x0644\x064A\x0643\x0645.";
  ASSERT_NO_FATAL_FAILURE(StartWith(kLine));
  Ink rightToLeft = Drawn(kLine, ETO_RTLREADING);
  Ink leftToRight = Drawn(kLine, 0);
  ASSERT_FALSE(SameInk(rightToLeft, leftToRight));
  EXPECT_TRUE(SameInk(rightToLeft, shown_))
      << "the line is not ordered right to left";
}

}  // namespace

namespace {

// The display language decides where setup.ini does not: the texts shown
// read right to left when their language does (the variant chosen for the
// user, else the base's own, [general] baselanguage), and [texts] direction
// in the shown texts overrides it. Each row runs in a Wine session of its
// display language (tests/bundle/run-languages, by the locale its name
// starts with); elsewhere it skips. A mirrored run is compared with the
// same setup.ini forced left to right in the same session.
struct MirroredLanguage {
  const char* name;     // the Unix locale of its run, then what it shows
  LANGID language;      // the display language Wine takes from that locale
  const char* carried;  // the variants' tags, each with [infodlg.<tag>]
  const char* general;  // more [general] keys
  const char* shownTexts;  // more keys of the shown language's [texts]
  bool mirrored;
};

void PrintTo(const MirroredLanguage& row, std::ostream* out) {
  *out << row.name;
}

const MirroredLanguage kMirroredLanguages[] = {
    {"ar_EG", 0x0C01, "de ar", "", "", true},
    {"he_IL", 0x040D, "he", "", "", true},
    // A setup in one language, Arabic, for every user.
    {"ar_EG_BaseArabic", 0x0C01, "", "baselanguage=ar\r\n", "", true},
    // The Hebrew user gets the base texts, whose language is not named.
    {"he_IL_NoHebrew", 0x040D, "de", "", "", false},
    {"ar_EG_ForcedLeftToRight", 0x0C01, "ar", "", "direction=ltr\r\n",
     false},
};

std::string MirroringIni(const MirroredLanguage& row, bool forceLtr) {
  std::string ini = std::string("[general]\r\ntitle=Widgets\r\nversion=1\r\n") +
                    row.general +
                    "[background]\r\nxlocation=-5000\r\nylocation=-5000\r\n"
                    "[infodlg]\r\ntext=Welcome\r\n[selectiondlg]\r\n"
                    "text1=Viewer\r\nini1=viewer.ini\r\n";
  std::string tags = row.carried;
  for (size_t at = 0; at < tags.size();) {
    size_t end = tags.find(' ', at);
    if (end == std::string::npos) end = tags.size();
    std::string tag = tags.substr(at, end - at);
    ini += "[infodlg." + tag + "]\r\ntext=Welcome " + tag + "\r\n";
    ini += "[texts." + tag + "]\r\n" + row.shownTexts +
           (forceLtr ? "direction=ltr\r\n" : "");
    at = end + 1;
  }
  if (tags.empty()) {
    ini += std::string("[texts]\r\n") + row.shownTexts +
           (forceLtr ? "direction=ltr\r\n" : "");
  }
  return ini;
}

class MirroredDisplayLanguages
    : public SetupTest,
      public testing::WithParamInterface<MirroredLanguage> {
 protected:
  void SetUp() override {
    SetupTest::SetUp();
    if (GetUserDefaultUILanguage() != GetParam().language) {
      GTEST_SKIP() << "the display language is not this row's; "
                      "tests/bundle/run-languages runs it in its locale";
    }
    folder_ = NewTestFolder();
  }

  HWND StartOn(const std::string& ini) {
    EndProcess(&run_);
    if (!WriteTestFile(folder_.c_str(), "setup.ini", ini.c_str())) {
      return NULL;
    }
    return StartAtInfoPage(folder_);
  }

  std::string folder_;
};

// Mirrored exactly when the row says: backdrop and page laid out from the
// right, and every control of the page at the mirror of its place in the
// same setup forced left to right.
TEST_P(MirroredDisplayLanguages, MirroredExactlyWhenTheTextsReadRightToLeft) {
  const MirroredLanguage& row = GetParam();
  HWND page = StartOn(MirroringIni(row, false));
  ASSERT_NE(nullptr, page);
  EXPECT_EQ(row.mirrored, LaidOutFromTheRight(backdrop_));
  EXPECT_EQ(row.mirrored, LaidOutFromTheRight(page));
  std::map<int, RECT> shown = Controls(page);
  int width = ClientArea(page).right - ClientArea(page).left;
  page = StartOn(MirroringIni(row, true));
  ASSERT_NE(nullptr, page);
  EXPECT_FALSE(LaidOutFromTheRight(page));
  std::map<int, RECT> plain = Controls(page);
  ASSERT_EQ(plain.size(), shown.size());
  for (const auto& control : plain) {
    const RECT& was = control.second;
    int left = row.mirrored ? MirroredLeft(was.left, was.right - was.left, width)
                            : was.left;
    EXPECT_EQ(left, shown[control.first].left) << "control " << control.first;
    EXPECT_EQ(was.top, shown[control.first].top) << "control " << control.first;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, MirroredDisplayLanguages,
                         testing::ValuesIn(kMirroredLanguages),
                         [](const testing::TestParamInfo<MirroredLanguage>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
