// Texts of any script and folders of any name. A setup.ini saved as UTF-16
// LE shows every script on every page; the [texts] section puts the
// vendor's words on the buttons, captions, prompts and message boxes and
// keeps the English text wherever it says nothing; a product folder named
// in a script that the ANSI code page lacks still reaches the application
// manager with a path that it can open.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/texts.h"
#include "install_run.h"
#include "paint_check.h"
#include "ui/banner_layout.h"
#include "ui/outlined_text.h"
#include "ui/paint_math.h"
#include "ui/scaled_layout.h"
#include "setup_driver.h"
#include "wizard.h"

namespace {

std::wstring ItemText(HWND page, int id) {
  static wchar_t text[4096];
  ControlTextW(page, id, text, 4096);
  return text;
}

std::wstring Caption(HWND window) {
  static wchar_t text[1024];
  WindowTextW(window, text, 1024);
  return text;
}

std::wstring BoxText(HWND box) {
  static wchar_t text[4096];
  MessageBoxTextW(box, text, 4096);
  return text;
}

// A message box of the run with this caption: a dialog that is no page.
HWND WaitForBox(SetupRun* run, const std::wstring& caption) {
  return WaitForProcessWindow(run, 15000, [&](HWND window) {
    return HasClass(window, kDialogClass) && PageOf(window) == 0 &&
           Caption(window) == caption;
  });
}

#define EXPECT_WIDE_EQ(expected, actual)                                   \
  EXPECT_TRUE((expected) == (actual))                                      \
      << "expected \"" << Narrow(expected) << "\", got \"" << Narrow(actual) \
      << "\""

// Every [texts] key that a page shows from its template, with the control
// and the page it belongs on.
struct TemplateKey {
  const char* key;
  int page;
  int item;
  const char* english;
};
const TemplateKey kTemplateKeys[] = {
    {"next", IDD_PAGE_INFO, IDOK, "&Next"},
    {"cancel", IDD_PAGE_INFO, IDCANCEL, "Cancel"},
    {"next", IDD_PAGE_AGREEMENT, IDOK, "&Next"},
    {"back", IDD_PAGE_AGREEMENT, IDC_BACK, "&Back"},
    {"cancel", IDD_PAGE_AGREEMENT, IDCANCEL, "Cancel"},
    {"agree", IDD_PAGE_AGREEMENT, IDC_AGREEMENT_BOX,
     "I Agree with the Terms and Conditions of the End User Licence Agreement "
     "(EULA)"},
    {"next", IDD_PAGE_SELECTION, IDOK, "&Next"},
    {"back", IDD_PAGE_SELECTION, IDC_BACK, "&Back"},
    {"cancel", IDD_PAGE_SELECTION, IDCANCEL, "Cancel"},
    {"choose", IDD_PAGE_SELECTION, IDC_UNNUMBERED_TEXT,
     "Please select the components to be installed:"},
    {"install", IDD_PAGE_CONFIRM, IDOK, "&Install"},
    {"back", IDD_PAGE_CONFIRM, IDC_BACK, "&Back"},
    {"cancel", IDD_PAGE_CONFIRM, IDCANCEL, "Cancel"},
    {"close", IDD_PAGE_FINAL, IDCANCEL, "&Close"},
    {"thanks", IDD_PAGE_FINAL, IDC_UNNUMBERED_TEXT,
     "Thank you for using a Quorvane Product!"},
};

// The wizard on a setup.ini saved as UTF-16 LE with its byte order mark.
// The product's components name no description file, so that Install
// reaches the final page without the application manager.
class Utf16Wizard : public wizard::WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    ini_.Set("selectiondlg", "ini2", "");
    ini_.Set("selectiondlg", "ini4", "");
  }

  // Calls check(page, marker) on each page from the information page to the
  // final page, after Install, and goes on from the page it returns (the
  // same one, or the page that came again after a question).
  template <typename Check>
  void WalkAll(Check check) {
    static const int kSequence[] = {IDD_PAGE_INFO, IDD_PAGE_AGREEMENT,
                                    IDD_PAGE_SELECTION, IDD_PAGE_CONFIRM,
                                    IDD_PAGE_FINAL};
    HWND page = StartUtf16();
    for (int i = 0; i < 5; ++i) {
      ASSERT_NE(nullptr, page) << "page " << kSequence[i] << " did not come";
      SCOPED_TRACE("page " + std::to_string(kSequence[i]));
      page = check(page, kSequence[i]);
      if (i < 4) page = Forward(page, kSequence[i + 1]);
    }
    EXPECT_TRUE(ClickControl(page, IDCANCEL));
    EXPECT_TRUE(WaitForExit(&run_));
  }
};

// ---------------------------------------------------------------------------
// Every script, every text

struct Script {
  const char* name;
  const char* sample;  // UTF-8
};

void PrintTo(const Script& row, std::ostream* out) { *out << row.name; }

class ScriptOnEveryPage : public Utf16Wizard,
                          public testing::WithParamInterface<Script> {
 protected:
  // Every text of the page is `wide` with what the test appended.
  void ReadBack(HWND page, int marker, const std::wstring& wide) {
    EXPECT_WIDE_EQ(wide, Caption(page));
    EXPECT_WIDE_EQ(wide, Caption(backdrop_));
    for (const TemplateKey& k : kTemplateKeys) {
      if (k.page != marker) continue;
      EXPECT_WIDE_EQ(wide + Widen(std::string(" ") + k.key),
                     ItemText(page, k.item))
          << k.key;
    }
    switch (marker) {
      case IDD_PAGE_INFO:
        EXPECT_WIDE_EQ(wide + L"\r\n" + wide, ItemText(page, IDC_BODY_TEXT));
        break;
      case IDD_PAGE_AGREEMENT:
        EXPECT_WIDE_EQ(wide + L" 1", ItemText(page, IDC_LICENCE_TEXT));
        break;
      case IDD_PAGE_SELECTION:
        EXPECT_WIDE_EQ(wide + L" 2", ItemText(page, IDC_COMPONENT2));
        EXPECT_WIDE_EQ(wide + L" 4", ItemText(page, IDC_COMPONENT4));
        break;
      case IDD_PAGE_CONFIRM:
        EXPECT_WIDE_EQ(wide + L" 5", ItemText(page, IDC_BODY_TEXT));
        break;
      case IDD_PAGE_FINAL:
        EXPECT_WIDE_EQ(wide + L"\r\n6", ItemText(page, IDC_RESULT_TEXT));
        break;
    }
  }
};

// Where the banner's font covers a pixel wholly, the backdrop shows the text
// or contour colour; drawn here into a bitmap with the setup's own font and
// routine, at the backdrop's DPI, the product line must cover the same
// pixels on the screen.
::testing::AssertionResult BannerLineOnScreen(HWND backdrop,
                                              const std::wstring& line,
                                              COLORREF contour,
                                              COLORREF text) {
  const int dpi = WindowDpi(backdrop);
  int x;
  int y;
  ScaledBannerLinePosition(0, 0, 1, dpi, &x, &y);
  const int rim = ScaledPixels(kOutlineRim, dpi);
  const int left = x - rim;  // the contour reaches that far out
  const int top = y - rim;
  const int width = GetSystemMetrics(SM_CXSCREEN) - left;
  const int fontHeight = ScaledPixels(kBannerFontLarge, dpi);
  const int height = fontHeight + 2 * rim;
  void* bits = NULL;
  HDC dc = CreateCompatibleDC(NULL);
  HBITMAP bitmap = CreatePixelBitmap(dc, width, height, &bits);
  if (bitmap == NULL) return ::testing::AssertionFailure() << "no bitmap";
  HGDIOBJ kept = SelectObject(dc, bitmap);
  HFONT font = CreateBannerFont(fontHeight);
  DrawOutlinedText(dc, contour, text, font, rim, rim, line.c_str(), rim);
  GdiFlush();
  std::vector<COLORREF> screen(width * height);
  bool read = ReadSettledScreen(left, top, width, height, screen.data()) ==
              kScreenSettled;
  int covered = 0;
  int wrong = 0;
  const DWORD* drawn = (const DWORD*)bits;
  for (int i = 0; i < width * height; ++i) {
    // The bitmap holds 0x00RRGGBB, a COLORREF 0x00BBGGRR.
    COLORREF colour = RGB((drawn[i] >> 16) & 255, (drawn[i] >> 8) & 255,
                          drawn[i] & 255);
    if (colour != contour && colour != text) continue;
    ++covered;
    if (screen[i] != colour) ++wrong;
  }
  SelectObject(dc, kept);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
  if (!read) {
    return ::testing::AssertionFailure()
           << "the screen was not read, or did not settle";
  }
  if (covered < 200) {
    return ::testing::AssertionFailure() << "only " << covered
                                         << " pixels drawn";
  }
  if (wrong > 0) {
    return ::testing::AssertionFailure()
           << wrong << " of " << covered << " pixels differ";
  }
  return ::testing::AssertionSuccess();
}

TEST_P(ScriptOnEveryPage, EachTextReadsBackFromItsControl) {
  const std::string sample = GetParam().sample;
  const std::wstring wide = Widen(sample);
  // The banner at the screen's corner, where no page covers it; the product
  // line is the title and an empty version.
  const COLORREF kText = RGB(250, 240, 10);
  const COLORREF kContour = RGB(10, 20, 200);
  ini_.Set("general", "title", sample);
  ini_.Set("general", "version", "");
  ini_.Set("background", "xlocation", 0);
  ini_.Set("background", "ylocation", 0);
  ini_.SetColour("background", "text", GetRValue(kText), GetGValue(kText),
                 GetBValue(kText));
  ini_.SetColour("background", "textct", GetRValue(kContour),
                 GetGValue(kContour), GetBValue(kContour));
  ini_.Set("infodlg", "text", sample + "\\n" + sample);
  ini_.Set("euladlg", "text", sample + " 1");
  ini_.Set("selectiondlg", "text2", sample + " 2");
  ini_.Set("selectiondlg", "text4", sample + " 4");
  ini_.Set("confirmdlg", "text", sample + " 5");
  ini_.Set("donedlg", "textsuccess", sample + "\\n6");
  ini_.Set("texts", "title", sample);
  for (const TemplateKey& k : kTemplateKeys) {
    ini_.Set("texts", k.key, sample + " " + k.key);
  }
  WalkAll([&](HWND page, int marker) {
    if (marker == IDD_PAGE_INFO) {
      EXPECT_TRUE(RepaintSettled(backdrop_));
      EXPECT_TRUE(BannerLineOnScreen(backdrop_, wide + L" ", kContour, kText));
    }
    ReadBack(page, marker, wide);
    return page;
  });
}

const Script kScripts[] = {
    {"LatinAccents", "Installation réussie: Größe, ñandú, Ærø, ça où"},
    {"Greek", "Εγκατάσταση προϊόντος"},
    {"Cyrillic", "Установка программы"},
    {"Chinese", "安装程序向导"},
    // ソ, 表 and 能 end in 0x5C in code page 932; ソ stands before an n.
    {"Japanese", "ソnフト表示の機能をインストール"},
    {"Korean", "프로그램 설치"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptOnEveryPage,
                         testing::ValuesIn(kScripts),
                         install_run::RowName<Script>);

// ---------------------------------------------------------------------------
// Captions in Chinese, Japanese and Korean

// Text drawn white on black in a bitmap, each pixel classed by how much of
// it the glyphs cover.
enum Coverage : unsigned char { kBare, kEdge, kInk };

struct TextImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> coverage;  // row by row from the top

  int Count(Coverage kind) const {
    int count = 0;
    for (unsigned char c : coverage) count += c == kind;
    return count;
  }
  // Whether no pixel around (x, y) is covered at all. Antialiasing on the
  // screen and in a bitmap may differ at the glyphs' edges, so bare pixels
  // are compared only away from them.
  bool FarFromInk(int x, int y) const {
    for (int ny = y - 1; ny <= y + 1; ++ny) {
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        if (coverage[(size_t)ny * width + nx] != kBare) return false;
      }
    }
    return true;
  }
};

// The text in the font at the top left of a bitmap of the text's extent;
// an empty image when it could not be drawn.
TextImage DrawnText(const LOGFONTW& logFont, const std::wstring& text) {
  TextImage image;
  HDC dc = CreateCompatibleDC(NULL);
  HFONT font = CreateFontIndirectW(&logFont);
  HGDIOBJ keptFont = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &size);
  void* bits = NULL;
  HBITMAP bitmap = size.cx > 0 && size.cy > 0
                       ? CreatePixelBitmap(dc, size.cx, size.cy, &bits)
                       : NULL;
  if (bitmap != NULL) {
    HGDIOBJ keptBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, size.cx, size.cy, BLACKNESS);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 0, 0, text.c_str(), (int)text.size());
    GdiFlush();
    image.width = size.cx;
    image.height = size.cy;
    const DWORD* drawn = (const DWORD*)bits;
    for (int i = 0; i < size.cx * size.cy; ++i) {
      DWORD colour = drawn[i] & 0xFFFFFF;
      image.coverage.push_back(colour == 0xFFFFFF ? kInk
                               : colour == 0     ? kBare
                                                 : kEdge);
    }
    SelectObject(dc, keptBitmap);
    DeleteObject(bitmap);
  }
  SelectObject(dc, keptFont);
  DeleteObject(font);
  DeleteDC(dc);
  return image;
}

// Whether a block of screen pixels (width x height, row by row) shows the
// image somewhere: each wholly covered pixel in the text colour and no
// bare pixel away from the glyphs in it.
bool ShowsSomewhere(const std::vector<COLORREF>& screen, int width, int height,
                    const TextImage& image, COLORREF text) {
  for (int top = 0; top + image.height <= height; ++top) {
    for (int left = 0; left + image.width <= width; ++left) {
      bool shown = true;
      for (int y = 0; shown && y < image.height; ++y) {
        for (int x = 0; shown && x < image.width; ++x) {
          unsigned char c = image.coverage[(size_t)y * image.width + x];
          bool isText = screen[(size_t)(top + y) * width + left + x] == text;
          if (c == kInk) shown = isText;
          else if (c == kBare && isText) shown = !image.FarFromInk(x, y);
        }
      }
      if (shown) return true;
    }
  }
  return false;
}

// The caption font lacks these scripts, as Windows' own caption faces do;
// Windows draws them from the fonts linked to the face. The face's missing
// glyph (a box) stands for every character it cannot find, so the title
// drawn in the caption font must not draw as U+0378, which no font has, in
// the place of each of its characters. Where the screen can be compared
// (Wine, which draws captions with the caption font; Windows' themed
// captions are the window manager's own drawing), the window's caption
// shows that drawing.
::testing::AssertionResult CaptionShowsGlyphs(HWND window,
                                              const std::wstring& title) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics,
                             0)) {
    return ::testing::AssertionFailure() << "no caption font";
  }
  std::wstring boxes = title;
  for (wchar_t& c : boxes) {
    if (c != L' ') c = 0x0378;
  }
  TextImage drawn = DrawnText(metrics.lfCaptionFont, title);
  TextImage missing = DrawnText(metrics.lfCaptionFont, boxes);
  if (drawn.Count(kInk) < 20) {
    return ::testing::AssertionFailure()
           << "the caption font drew only " << drawn.Count(kInk) << " pixels";
  }
  if (drawn.width == missing.width && drawn.coverage == missing.coverage) {
    return ::testing::AssertionFailure()
           << "the caption font draws \"" << Narrow(title)
           << "\" as boxes, the glyph of a character it lacks";
  }
  if (!UnderWine() || ::paint_check::PixelsNotExact()) {
    ::testing::Test::RecordProperty(
        "caption_pixels_not_compared",
        "Windows' themed captions are not the caption font's drawing");
    return ::testing::AssertionSuccess();
  }
  RECT frame;
  GetWindowRect(window, &frame);
  const int width = frame.right - frame.left;
  const int height = GetSystemMetrics(SM_CYCAPTION) + 8;
  std::vector<COLORREF> screen((size_t)width * height);
  const COLORREF kTextColours[] = {GetSysColor(COLOR_CAPTIONTEXT),
                                   GetSysColor(COLOR_INACTIVECAPTIONTEXT)};
  bool shown = PollUntil(3000, [&] {
    if (!ScreenPixels(frame.left, frame.top, width, height, screen.data())) {
      return false;
    }
    for (COLORREF text : kTextColours) {
      if (ShowsSomewhere(screen, width, height, drawn, text)) return true;
    }
    return false;
  }, 50);
  if (!shown) {
    return ::testing::AssertionFailure()
           << "the caption of \"" << Narrow(title)
           << "\" is not its drawing in the caption font";
  }
  return ::testing::AssertionSuccess();
}

class CaptionScript : public Utf16Wizard,
                      public testing::WithParamInterface<Script> {};

// A page's caption and a message box's caption in the script.
TEST_P(CaptionScript, ShowsItsGlyphs) {
  const std::wstring wide = Widen(GetParam().sample);
  ini_.Set("texts", "title", GetParam().sample);
  ini_.Set("texts", "cancelcaption", GetParam().sample);
  HWND page = StartUtf16();
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(wide == Caption(page)) << Narrow(Caption(page));
  EXPECT_TRUE(CaptionShowsGlyphs(page, wide)) << "page";
  ASSERT_TRUE(ClickControl(page, IDCANCEL));
  HWND box = WaitForBox(&run_, wide);
  ASSERT_NE(nullptr, box);
  EXPECT_TRUE(CaptionShowsGlyphs(box, wide)) << "message box";
  ASSERT_TRUE(AnswerMessageBox(box, IDYES));
  EXPECT_TRUE(WaitForExit(&run_));
}

const Script kCaptionScripts[] = {
    {"Chinese", "安装程序向导"},
    {"Japanese", "インストール"},
    {"Korean", "프로그램 설치"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, CaptionScript,
                         testing::ValuesIn(kCaptionScripts),
                         install_run::RowName<Script>);

// ---------------------------------------------------------------------------
// Code page 932: the escape works on characters

// A setup.ini in Shift-JIS (the ANSI code page of Japanese Windows), where
// the second byte of many characters is 0x5C, the backslash: ソ (83 5C)
// stands before an n, and 表 (95 5C) too. A scan of bytes took 5C 6E for
// the escape and broke the line inside the character; setup.exe reads the
// file as Unicode through the code page and sees one character each.
// Runs only where the ANSI code page is 932. Under Wine the code page
// follows the Unix locale: tests/bundle/run-cp932 runs it in ja_JP.UTF-8.
TEST_F(Utf16Wizard, ShiftJisTextKeepsItsBackslashBytes) {
  if (GetACP() != 932) {
    GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
  }
  const std::wstring shown = L"\u30BDn\u8868n\r\n\u6B21";  // ソn表n, break, 次
  const std::wstring written = L"\u30BDn\u8868n\\n\u6B21";
  ini_.Set("infodlg", "text", "@");
  std::string text = ini_.Text();
  char bytes[64];
  int length = WideCharToMultiByte(932, 0, written.c_str(), -1, bytes,
                                   sizeof bytes, NULL, NULL);
  ASSERT_GT(length, 0);
  ASSERT_EQ(std::string("\x83\x5Cn\x95\x5Cn\\n\x8E\x9F"), bytes)
      << "the case needs characters whose second byte is 0x5C";
  text.replace(text.find('@'), 1, bytes);
  ASSERT_TRUE(WriteTestFile(folder_.c_str(), "setup.ini", text.c_str()));
  HWND page = StartAtInfoPage(folder_);
  ASSERT_NE(nullptr, page);
  EXPECT_WIDE_EQ(shown, ItemText(page, IDC_BODY_TEXT));
}

// ---------------------------------------------------------------------------
// The ready-made sets of languages/

// Every set of languages/, by its tag, which names its file (de.ini) and its
// section ([texts.de]).
const char* const kLanguageSets[] = {
    "ar", "bg", "cs", "da", "de",    "el",    "es", "fa", "fi", "fr",
    "he", "hr", "hu", "id", "it",    "ja",    "ko", "nb", "nl", "pl",
    "pt-BR", "pt-PT", "ro", "ru", "sk", "sv", "tr", "uk", "zh-CN", "zh-TW"};

std::string TagName(const testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

// Wine's drive Z: is the root of the build machine, where the sets lie.
std::wstring SetPath(const std::string& tag) {
  return Widen(std::string("Z:" LANGUAGES_FOLDER "/") + tag + ".ini");
}

std::wstring SetSection(const std::string& tag) {
  return L"texts." + Widen(tag);
}

// The set's file as it is, its UTF-16 units; empty when there is none.
std::wstring SetFile(const std::string& tag) {
  HANDLE file = CreateFileW(SetPath(tag).c_str(), GENERIC_READ,
                            FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return std::wstring();
  static wchar_t set[16384];
  DWORD got = 0;
  ReadFile(file, set, sizeof set - sizeof(wchar_t), &got, NULL);
  CloseHandle(file);
  return std::wstring(set, got / sizeof(wchar_t));
}

// The text of key in the set, as the profile functions read it.
std::wstring SetWord(const std::string& tag, const char* key) {
  wchar_t text[1024];
  GetPrivateProfileStringW(SetSection(tag).c_str(), Widen(key).c_str(), L"",
                           text, 1024, SetPath(tag).c_str());
  return text;
}

// The key=value entries of a section of a profile file, in file order.
std::vector<std::wstring> Entries(const wchar_t* section,
                                  const std::wstring& path) {
  static wchar_t buffer[32768];
  DWORD length = GetPrivateProfileSectionW(section, buffer, 32768, path.c_str());
  std::vector<std::wstring> entries;
  for (const wchar_t* at = buffer; at < buffer + length && *at;
       at += wcslen(at) + 1) {
    entries.push_back(at);
  }
  return entries;
}

// The character a control's text makes its accelerator, upper-cased as the
// dialog manager compares it: the one after the first single '&' ("&&"
// shows an ampersand); 0 when there is none.
wchar_t Accelerator(const std::wstring& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != L'&') continue;
    if (text[i + 1] == L'&') {
      ++i;
      continue;
    }
    return (wchar_t)(ULONG_PTR)CharUpperW((LPWSTR)(ULONG_PTR)text[i + 1]);
  }
  return 0;
}

// Whether the user's display language is the language of one of the sets:
// such a user gets that set whatever [general] language names.
bool UserLanguageCarried() {
  // The ISO 639 name, as Windows XP has it too.
  wchar_t language[16] = L"";
  GetLocaleInfoW(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT),
                 LOCALE_SISO639LANGNAME, language, 16);
  for (const char* tag : kLanguageSets) {
    std::wstring own = Widen(tag);
    if (_wcsicmp(own.substr(0, own.find(L'-')).c_str(), language) == 0) {
      return true;
    }
  }
  return false;
}

// The folder holds exactly the sets the tests below take.
TEST(LanguageSets, AreEveryFileOfTheFolder) {
  std::vector<std::string> found;
  WIN32_FIND_DATAW file;
  HANDLE search = FindFirstFileW(
      Widen("Z:" LANGUAGES_FOLDER "/*").c_str(), &file);
  ASSERT_NE(INVALID_HANDLE_VALUE, search);
  do {
    if (!(file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      found.push_back(Narrow(file.cFileName));
    }
  } while (FindNextFileW(search, &file));
  FindClose(search);
  std::vector<std::string> listed;
  for (const char* tag : kLanguageSets) listed.push_back(tag + std::string(".ini"));
  std::sort(found.begin(), found.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, found);
}

class LanguageSetFile : public testing::TestWithParam<const char*> {};

// The set as a vendor pastes it: UTF-16 LE with its byte order mark and
// Notepad's line ends, one section named for its language, holding every key
// of [texts] once, each with a text; the title and the closing line name
// Quorvane, for the vendor to see what to change; and on each page no two
// controls share an accelerator, while every button that has one in English
// keeps one.
TEST_P(LanguageSetFile, IsOneSectionOfEveryKeyWithDistinctAccelerators) {
  const std::string tag = GetParam();
  const std::wstring file = SetFile(tag);
  ASSERT_FALSE(file.empty()) << "no " << Narrow(SetPath(tag));
  EXPECT_EQ(0xFEFF, file[0]) << "not UTF-16 LE with its byte order mark";
  int bare = 0;  // line feeds without their carriage return
  for (size_t i = 0; i < file.size(); ++i) {
    if (file[i] == L'\n' && (i == 0 || file[i - 1] != L'\r')) ++bare;
  }
  EXPECT_EQ(0, bare) << "line ends without CR";
  EXPECT_EQ(L'\n', file.back()) << "the last line has no line end";

  static wchar_t names[4096];
  DWORD length = GetPrivateProfileSectionNamesW(names, 4096, SetPath(tag).c_str());
  std::vector<std::wstring> sections;
  for (const wchar_t* at = names; at < names + length && *at;
       at += wcslen(at) + 1) {
    sections.push_back(at);
  }
  ASSERT_EQ(std::vector<std::wstring>({SetSection(tag)}), sections)
      << "the sections are not [texts." << tag << "] alone";

  std::vector<std::string> keys;
  for (const std::wstring& entry : Entries(SetSection(tag).c_str(), SetPath(tag))) {
    keys.push_back(Narrow(entry.substr(0, entry.find(L'='))));
  }
  std::vector<std::string> expected;
  for (const FixedTextRow& row : kFixedTexts) expected.push_back(row.key);
  EXPECT_EQ(expected, keys);
  for (const FixedTextRow& row : kFixedTexts) {
    EXPECT_FALSE(SetWord(tag, row.key).empty()) << row.key;
  }
  for (const char* key : {"title", "thanks"}) {
    EXPECT_NE(std::wstring::npos, SetWord(tag, key).find(L"Quorvane")) << key;
  }

  for (const TemplateKey& k : kTemplateKeys) {
    const std::wstring text = SetWord(tag, k.key);
    if (strchr(k.english, '&') != NULL) {
      EXPECT_NE(0, Accelerator(text)) << k.key << " has no accelerator";
    }
    if (Accelerator(text) == 0) continue;
    for (const TemplateKey& other : kTemplateKeys) {
      if (&other == &k) break;  // each pair once
      if (other.page != k.page) continue;
      EXPECT_NE(Accelerator(text), Accelerator(SetWord(tag, other.key)))
          << k.key << " and " << other.key << " share an accelerator on page "
          << k.page;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, LanguageSetFile,
                         testing::ValuesIn(kLanguageSets), TagName);

class LanguageSet : public Utf16Wizard,
                    public testing::WithParamInterface<const char*> {};

// Each set pasted as it is into a UTF-16 setup.ini, with [general] language
// naming it, puts its words on every page, as the set itself reads through
// the profile functions.
TEST_P(LanguageSet, PutsItsWordsOnEveryPage) {
  const std::string tag = GetParam();
  const std::wstring set = SetFile(tag);
  if (set.empty()) {
    GTEST_SKIP() << "no " << Narrow(SetPath(tag)) << " on this machine";
  }
  ASSERT_EQ(0xFEFF, set[0]) << "not UTF-16 LE with its byte order mark";
  ini_.Set("general", "language", tag);
  std::wstring setupIni = ini_.WideText() + set.substr(1);
  ASSERT_TRUE(WriteUtf16File((Widen(folder_) + L"\\setup.ini").c_str(),
                             setupIni.c_str()));
  HWND page = StartAtInfoPage(folder_);
  static const int kSequence[] = {IDD_PAGE_INFO, IDD_PAGE_AGREEMENT,
                                  IDD_PAGE_SELECTION, IDD_PAGE_CONFIRM,
                                  IDD_PAGE_FINAL};
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(nullptr, page) << "page " << kSequence[i] << " did not come";
    SCOPED_TRACE("page " + std::to_string(kSequence[i]));
    EXPECT_WIDE_EQ(SetWord(tag, "title"), Caption(page));
    for (const TemplateKey& k : kTemplateKeys) {
      if (k.page != kSequence[i]) continue;
      EXPECT_FALSE(SetWord(tag, k.key).empty()) << k.key;
      EXPECT_WIDE_EQ(SetWord(tag, k.key), ItemText(page, k.item)) << k.key;
    }
    if (i < 4) page = Forward(page, kSequence[i + 1]);
  }
  EXPECT_TRUE(ClickControl(page, IDCANCEL));
  EXPECT_TRUE(WaitForExit(&run_));
}

INSTANTIATE_TEST_SUITE_P(Sets, LanguageSet, testing::ValuesIn(kLanguageSets),
                         TagName);

class EverySetInOne : public Utf16Wizard,
                      public testing::WithParamInterface<const char*> {};

// All the sets pasted one after another into one setup.ini, none edited: the
// one [general] language names is on the page, not the set of a
// neighbouring region or script.
TEST_P(EverySetInOne, ShowsTheSetTheLanguageNames) {
  if (UserLanguageCarried()) {
    GTEST_SKIP() << "the user's own language is among the sets";
  }
  const std::string tag = GetParam();
  std::wstring setupIni;
  for (const char* each : kLanguageSets) {
    const std::wstring set = SetFile(each);
    ASSERT_FALSE(set.empty()) << "no " << Narrow(SetPath(each));
    setupIni += L"\r\n" + set.substr(1);
  }
  ini_.Set("general", "language", tag);
  setupIni = ini_.WideText() + setupIni;
  ASSERT_TRUE(WriteUtf16File((Widen(folder_) + L"\\setup.ini").c_str(),
                             setupIni.c_str()));
  HWND page = StartAtInfoPage(folder_);
  ASSERT_NE(nullptr, page);
  EXPECT_WIDE_EQ(SetWord(tag, "title"), Caption(page));
  EXPECT_WIDE_EQ(SetWord(tag, "next"), ItemText(page, IDOK));
  EXPECT_WIDE_EQ(SetWord(tag, "cancel"), ItemText(page, IDCANCEL));
}

INSTANTIATE_TEST_SUITE_P(Languages, EverySetInOne,
                         testing::Values("zh-TW", "pt-PT", "nb", "he"),
                         TagName);

// ---------------------------------------------------------------------------
// [texts]: absent or empty keeps English

class FixedTexts : public Utf16Wizard,
                   public testing::WithParamInterface<const char*> {};

// The [texts] section as the row gives it: none at all, or every key
// present and empty.
TEST_P(FixedTexts, MissingOrEmptyKeysKeepTheEnglishText) {
  if (std::string(GetParam()) == "EveryKeyEmpty") {
    for (const char* key :
         {"title", "next", "back", "cancel", "install", "close", "agree",
          "choose", "thanks", "selectiontext", "selectioncaption",
          "canceltext", "cancelcaption", "failedcaption", "setupactivesync",
          "reinstallactivesync", "nametoolong", "namenotvalid",
          "pathtoolong", "foldername"}) {
      ini_.Set("texts", key, "");
    }
  }
  bool askedOnSelection = false;
  WalkAll([&](HWND page, int marker) -> HWND {
    EXPECT_WIDE_EQ(Widen(kSetupTitle), Caption(page));
    EXPECT_WIDE_EQ(Widen(kSetupTitle), Caption(backdrop_));
    for (const TemplateKey& k : kTemplateKeys) {
      if (k.page == marker) {
        EXPECT_WIDE_EQ(Widen(k.english), ItemText(page, k.item)) << k.key;
      }
    }
    if (marker != IDD_PAGE_SELECTION || askedOnSelection) return page;
    askedOnSelection = true;
    // The cancel question, answered No, keeps its English words.
    EXPECT_TRUE(ClickControl(page, IDCANCEL));
    HWND box = WaitForBox(&run_, Widen(kCancelCaption));
    if (box == NULL) return NULL;
    EXPECT_WIDE_EQ(Widen(wizard::kCancelText), BoxText(box));
    EXPECT_TRUE(AnswerMessageBox(box, IDNO));
    return WaitForPage(&run_, IDD_PAGE_SELECTION);
  });
}

INSTANTIATE_TEST_SUITE_P(Sections, FixedTexts,
                         testing::Values("NoSection", "EveryKeyEmpty"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

// The boxes of the page sequence take their keys, in any script.
TEST_F(Utf16Wizard, SelectionAndCancelBoxesTakeTheirKeys) {
  const std::wstring selectionText = L"\u0412\u044B\u0431\u0435\u0440\u0438\u0442\u0435\r\n\u03B1";
  const std::wstring selectionCaption = L"\u9009\u62E9";
  const std::wstring cancelText = L"\u53D6\u6D88\uFF1F";
  const std::wstring cancelCaption = L"\uCDE8\uC18C";
  ini_.Set("texts", "selectiontext", "Выберите\\nα");
  ini_.Set("texts", "selectioncaption", "选择");
  ini_.Set("texts", "canceltext", "取消？");
  ini_.Set("texts", "cancelcaption", "취소");
  HWND page = StartUtf16();
  for (int following : {IDD_PAGE_AGREEMENT, IDD_PAGE_SELECTION}) {
    page = Forward(page, following);
  }
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(ClickControl(page, IDC_COMPONENT2));
  ASSERT_TRUE(ClickControl(page, IDC_COMPONENT4));
  ASSERT_TRUE(PostCommand(page, IDOK));
  ASSERT_TRUE(WaitForWindowGone(page));
  HWND box = WaitForBox(&run_, selectionCaption);
  ASSERT_NE(nullptr, box);
  EXPECT_WIDE_EQ(selectionText, BoxText(box));
  ASSERT_TRUE(AnswerMessageBox(box, IDOK));

  page = WaitForPage(&run_, IDD_PAGE_SELECTION);
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(ClickControl(page, IDCANCEL));
  box = WaitForBox(&run_, cancelCaption);
  ASSERT_NE(nullptr, box);
  EXPECT_WIDE_EQ(cancelText, BoxText(box));
  ASSERT_TRUE(AnswerMessageBox(box, IDYES));
  EXPECT_TRUE(WaitForExit(&run_));
}

// ---------------------------------------------------------------------------
// The installation-failed boxes take their keys

struct FailureText {
  const char* name;
  const char* key;
  void (*prepare)(install_run::InstallRun* run, const std::string& activeSync);
  const char* ini;  // component 1's description file
};

void PrintTo(const FailureText& row, std::ostream* out) { *out << row.name; }

class FailureTexts : public install_run::InstallRun,
                     public testing::WithParamInterface<FailureText> {};

TEST_P(FailureTexts, ShowTheVendorsWords) {
  const FailureText& row = GetParam();
  if (lstrcmpA(row.key, "setupactivesync") == 0 && windowsKeepsOne_) {
    GTEST_SKIP() << install_run::kWindowsKeepsOne;
  }
  row.prepare(this, activeSync_);
  components_ = {{"Application", row.ini, true}};
  ASSERT_TRUE(WriteTestFile(product_.c_str(), "one.ini", "[CEAppManager]\r\n"));
  extraIni_ = std::string("[texts]\r\nfailedcaption=Fehlgeschlagen\r\n") +
              row.key + "=Text of " + row.key + "\\nsecond line\r\n";
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  HWND box = WaitForBox(&run_, L"Fehlgeschlagen");
  ASSERT_NE(nullptr, box);
  EXPECT_WIDE_EQ(Widen(std::string("Text of ") + row.key + "\r\nsecond line"),
                 BoxText(box));
  EXPECT_TRUE(AnswerMessageBox(box, IDOK));
  EXPECT_EQ(install_run::kFailureShown, CloseFinalPage());
}

const FailureText kFailureTexts[] = {
    {"SetUpActiveSync", "setupactivesync",
     [](install_run::InstallRun*, const std::string&) { RemoveActiveSyncKey(); },
     "one.ini"},
    {"ReinstallActiveSync", "reinstallactivesync",
     [](install_run::InstallRun*, const std::string& activeSync) {
       std::string broken = activeSync + "\\Broken";
       CreateDirectoryA(broken.c_str(), NULL);
       CreateDirectoryA((broken + "\\CeAppMgr.exe").c_str(), NULL);
       SetInstalledDir(broken.c_str());
     },
     "one.ini"},
    {"NameNotValid", "namenotvalid",
     [](install_run::InstallRun*, const std::string&) {}, "a\"b.ini"},
    {"NameTooLong", "nametoolong",
     [](install_run::InstallRun*, const std::string&) {},
     "n23456789012345678901234567890123456789012345678901234567890123456789"
     "0123456789012345678901234567890123456789012345678901234567890123456789"
     "0123456789012345678901234567890123456789012345678901234567890123456789"
     "0123456789012345678901234567890123456789012345.ini"},
};

INSTANTIATE_TEST_SUITE_P(Keys, FailureTexts, testing::ValuesIn(kFailureTexts),
                         install_run::RowName<FailureText>);

// ---------------------------------------------------------------------------
// Product folders named in other scripts

// Whether the ANSI code page of this system writes text exactly.
bool AnsiWrites(const std::wstring& text) {
  BOOL usedDefault = FALSE;
  int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(),
                                   -1, NULL, 0, NULL, &usedDefault);
  return length > 0 && !usedDefault;
}

struct ForeignFolder {
  const char* name;
  const wchar_t* product;     // the product folder's own name
  const wchar_t* activeSync;  // null: ActiveSync in a folder of plain letters
};

void PrintTo(const ForeignFolder& row, std::ostream* out) { *out << row.name; }

class ForeignFolderInstall : public install_run::InstallRun,
                             public testing::WithParamInterface<ForeignFolder> {
 protected:
  void SetUp() override {
    InstallRun::SetUp();
    folder_ = Widen(product_) + L"\\" + GetParam().product;
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), NULL));
    if (AnsiWrites(folder_)) {
      GTEST_SKIP() << "the ANSI code page " << GetACP() << " writes "
                   << GetParam().name << " folder names";
    }
    if (GetParam().activeSync != NULL) {
      std::wstring folder = Widen(activeSync_) + L"\\" + GetParam().activeSync;
      ASSERT_TRUE(CreateDirectoryW(folder.c_str(), NULL));
      ASSERT_TRUE(CopyFileW(Widen(StandInExePath()).c_str(),
                            (folder + L"\\CeAppMgr.exe").c_str(), FALSE));
      SetInstalledDir(folder.c_str());
      appManagerFolder_ = folder;
    } else {
      appManagerFolder_ = Widen(activeSync_);
    }
  }

  // setup.ini in UTF-16 with one component named `ini`.
  void WriteProduct(const char* ini) {
    SetupIni ini_;
    ini_.Set("general", "title", "Quorvane Test");
    ini_.Set("selectiondlg", "text1", "Application");
    ini_.Set("selectiondlg", "ini1", ini);
    ini_.Set("donedlg", "textsuccess", install_run::kSuccessIni);
    ini_.Set("donedlg", "textfailure", install_run::kFailureIni);
    ASSERT_TRUE(WriteUtf16File((folder_ + L"\\setup.ini").c_str(),
                               ini_.WideText().c_str()));
  }

  // The stand-in's log in the folder that holds the stand-in.
  std::string Log(int* runs) {
    static char buffer[65536];
    buffer[0] = '\0';
    std::wstring path = appManagerFolder_ + L"\\ceappmgr.log";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
    DWORD got = 0;
    if (file != INVALID_HANDLE_VALUE) {
      ReadFile(file, buffer, sizeof buffer - 1, &got, NULL);
      CloseHandle(file);
    }
    buffer[got] = '\0';
    *runs = 0;
    for (const char* p = buffer; (p = strstr(p, "cmd=")) != NULL; p += 4) {
      ++*runs;
    }
    return buffer;
  }

  std::wstring folder_;
  std::wstring appManagerFolder_;
};

// What the stand-in read from its command line (GetCommandLineA, as an ANSI
// CeAppMgr.exe does) opens the files the setup meant.
TEST_P(ForeignFolderInstall, HandsOverPathsTheAppManagerCanOpen) {
  const char kContent[] = "[CEAppManager]\r\nVersion = 1.0\r\n; foreign\r\n";
  HANDLE file = CreateFileW((folder_ + L"\\app.ini").c_str(), GENERIC_WRITE, 0,
                            NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  DWORD written = 0;
  WriteFile(file, kContent, sizeof kContent - 1, &written, NULL);
  CloseHandle(file);
  ASSERT_NO_FATAL_FAILURE(WriteProduct("app.ini"));

  ASSERT_NO_FATAL_FAILURE(WalkFromInfoPage(StartAtInfoPage(folder_)));
  EXPECT_EQ(install_run::kSuccessShown, CloseFinalPage());
  int runs = 0;
  std::string log = Log(&runs);
  ASSERT_EQ(1, runs) << log;
  // cmd="<application manager>" "<description file>"
  size_t start = log.find("cmd=\"");
  size_t exeEnd = log.find("\" \"", start + 5);
  size_t argumentEnd = log.find("\"\n", exeEnd + 3);
  ASSERT_TRUE(start != std::string::npos && exeEnd != std::string::npos &&
              argumentEnd != std::string::npos)
      << log;
  std::string exe = log.substr(start + 5, exeEnd - start - 5);
  std::string argument = log.substr(exeEnd + 3, argumentEnd - exeEnd - 3);
  EXPECT_EQ(std::string::npos, exe.find('?')) << exe;
  EXPECT_EQ(std::string::npos, argument.find('?')) << argument;

  char content[256] = "";
  HANDLE opened = CreateFileA(argument.c_str(), GENERIC_READ, FILE_SHARE_READ,
                              NULL, OPEN_EXISTING, 0, NULL);
  ASSERT_NE(INVALID_HANDLE_VALUE, opened) << argument;
  DWORD got = 0;
  ReadFile(opened, content, sizeof content - 1, &got, NULL);
  CloseHandle(opened);
  content[got] = '\0';
  EXPECT_STREQ(kContent, content) << argument;
  // The long form of what it got is the file the setup meant.
  wchar_t longPath[MAX_PATH * 2];
  ASSERT_NE(0u, GetLongPathNameW(Widen(argument).c_str(), longPath,
                                 MAX_PATH * 2));
  EXPECT_WIDE_EQ(folder_ + L"\\app.ini", std::wstring(longPath));
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(exe.c_str())) << exe;
}

// A path the ANSI code page cannot write and that has no short form (here:
// a description file that is not there, which Windows gives none) is not
// handed over: the user is told to move the files, and the component fails.
TEST_P(ForeignFolderInstall, WithoutAShortFormTellsTheUserToMoveTheFiles) {
  ASSERT_NO_FATAL_FAILURE(WriteProduct("missing.ini"));
  ASSERT_NO_FATAL_FAILURE(WalkFromInfoPage(StartAtInfoPage(folder_)));
  std::string message = DismissFailureBox();
  EXPECT_NE(std::string::npos,
            message.find("to a folder whose name uses only characters of "
                         "this computer's language"))
      << message;
  EXPECT_EQ(install_run::kFailureShown, CloseFinalPage());
  int runs = -1;
  Log(&runs);
  EXPECT_EQ(0, runs);
}

const ForeignFolder kForeignFolders[] = {
    {"Cyrillic", L"\u0423\u0441\u0442\u0430\u043D\u043E\u0432\u043A\u0430",
     NULL},
    {"ChineseBoth", L"\u5B89\u88C5\u7A0B\u5E8F",
     L"\u540C\u6B65\u8F6F\u4EF6"},
};

INSTANTIATE_TEST_SUITE_P(Folders, ForeignFolderInstall,
                         testing::ValuesIn(kForeignFolders),
                         install_run::RowName<ForeignFolder>);

}  // namespace
