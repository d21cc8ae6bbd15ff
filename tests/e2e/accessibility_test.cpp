// What the setup gives people who do not see the screen or use no mouse:
// every text it paints itself is found through oleacc, as a screen reader
// finds it, on every page and on the backdrop; and every path through the
// wizard goes with real keystrokes, the cancel question and the failure
// boxes included. (High contrast, which Wine 8 cannot switch on, is
// paint_test's HighContrast on Windows.)
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "install_run.h"

namespace {

using install_run::InstallRun;
using install_run::kFailureShown;
using install_run::kSuccessShown;

// The texts as one line, for a failure message.
std::string Shown(const std::vector<std::wstring>& texts) {
  std::string line;
  for (const std::wstring& text : texts) line += "[" + Narrow(text) + "] ";
  return line;
}

bool Holds(const std::vector<std::wstring>& texts, const std::wstring& text) {
  for (const std::wstring& t : texts) {
    if (t == text) return true;
  }
  return false;
}

// A product folder for the reading tests: its setup.ini, and the header and
// product line it makes.
struct ReadAloudCase {
  const char* name;
  void (*write)(const std::string& folder);
  const wchar_t* header;
  const wchar_t* productLine;
  // The banner's sentence; null: "Installing <productLine> from Quorvane ®".
  const wchar_t* banner;
};

// The demo as vendors start from it.
void WriteDemo(const std::string& folder) {
  for (const char* file : {"setup.ini", "banner.ico"}) {
    std::string from = std::string("Z:" DEMO_FOLDER "\\") + file;
    ASSERT_TRUE(CopyFileA(from.c_str(), (folder + "\\" + file).c_str(), FALSE))
        << from;
  }
}

// setup.ini in UTF-16 LE, which holds any script; [dialog] text when
// header is not null, else the header is the product line; more, when not
// null, sets what else the case needs.
void WriteUtf16(const std::string& folder, const char* title,
                const char* version, const char* header,
                void (*more)(SetupIni* ini) = NULL) {
  SetupIni ini;
  if (more != NULL) more(&ini);
  ini.Set("general", "title", title);
  ini.Set("general", "version", version);
  if (header != NULL) ini.Set("dialog", "text", header);
  ini.Set("background", "xlocation", 40);
  ini.Set("background", "ylocation", 40);
  ini.Set("selectiondlg", "text1", "Component");
  ini.Set("selectiondlg", "ini1", "component.ini");
  ini.Set("infodlg", "text", "Welcome");
  ini.Set("donedlg", "textsuccess", "Done");
  std::wstring path = Widen(folder) + L"\\setup.ini";
  ASSERT_TRUE(WriteUtf16File(path.c_str(), ini.WideText().c_str()));
}

const ReadAloudCase kReadAloudCases[] = {
    {"Demo", WriteDemo, L"Fieldnote Mobile", L"Fieldnote Mobile 2.4", NULL},
    {"GreekHeader",
     [](const std::string& folder) {
       WriteUtf16(folder, "Σημειώσεις", "3.1", "Λέξεις κεφαλίδας για τη σελίδα");
     },
     L"Λέξεις κεφαλίδας για τη σελίδα", L"Σημειώσεις 3.1", NULL},
    // No [dialog] text: the header band shows the product line.
    {"CyrillicProductLine",
     [](const std::string& folder) {
       WriteUtf16(folder, "Заметки", "5.0", NULL);
     },
     L"Заметки 5.0", L"Заметки 5.0", NULL},
    // The banner's words as the readers find them: the language's variant
    // first, then the base section; a word written empty is left out.
    {"TranslatedBannerWords",
     [](const std::string& folder) {
       WriteUtf16(folder, "Notizen", "2.0", NULL, [](SetupIni* ini) {
         ini->Set("general", "language", "de");
         ini->Set("texts", "installing", "Setting up");
         ini->Set("texts", "from", "by");
         ini->Set("texts.de", "installing", "Installation");
       });
     },
     L"Notizen 2.0", L"Notizen 2.0",
     L"Installation Notizen 2.0 by Quorvane \u00AE"},
    {"EmptyBannerWord",
     [](const std::string& folder) {
       WriteUtf16(folder, "Заметки", "5.0", NULL, [](SetupIni* ini) {
         ini->Set("texts", "installing", "Установка");
         ini->Set("texts", "from", "");
       });
     },
     L"Заметки 5.0", L"Заметки 5.0", L"Установка Заметки 5.0 Quorvane \u00AE"},
};

// What a key does is waited for this long: the i686 half runs emulated.
const DWORD kKeyMs = 15000;

class ReadAloud : public InstallRun,
                  public testing::WithParamInterface<ReadAloudCase> {
 protected:
  // Each page: its header is the first thing read in it, alone, before the
  // page's own controls; and the page's painted controls are read too.
  void OnPage(HWND page) override {
    ExpectHeaderFirst(page);
    if (PageOf(page) == IDD_PAGE_INFO) {
      wchar_t body[4096];
      ControlTextW(page, IDC_BODY_TEXT, body, 4096);
      std::vector<std::wstring> texts = AccessibleTexts(page);
      EXPECT_TRUE(Holds(texts, body)) << Shown(texts);
    }
  }

  void ExpectHeaderFirst(HWND page) {
    SCOPED_TRACE("page " + std::to_string(PageOf(page)));
    std::vector<std::wstring> texts = AccessibleTexts(page);
    EXPECT_TRUE(Holds(texts, GetParam().header)) << Shown(texts);
    HWND first = GetWindow(page, GW_CHILD);
    ASSERT_TRUE(first != NULL);
    std::vector<std::wstring> firstTexts = AccessibleTexts(first);
    ASSERT_EQ(1u, firstTexts.size()) << Shown(firstTexts);
    EXPECT_EQ(Narrow(GetParam().header), Narrow(firstTexts[0]));
  }
};

TEST_P(ReadAloud, EveryPaintedTextOfEveryPageAndTheBackdrop) {
  ASSERT_NO_FATAL_FAILURE(GetParam().write(product_));
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  // The banner's lines, read as one sentence with the product line.
  std::vector<std::wstring> backdrop = AccessibleTexts(backdrop_);
  std::wstring banner =
      GetParam().banner != NULL
          ? std::wstring(GetParam().banner)
          : std::wstring(L"Installing ") + GetParam().productLine +
                L" from Quorvane \u00AE";
  EXPECT_TRUE(Holds(backdrop, banner)) << Shown(backdrop);
  HWND final = WaitForFinalPage();
  ASSERT_TRUE(final != NULL);
  ExpectHeaderFirst(final);
  wchar_t result[4096];
  ControlTextW(final, IDC_RESULT_TEXT, result, 4096);
  EXPECT_TRUE(Holds(AccessibleTexts(final), result));
  EXPECT_TRUE(ClickControl(final, IDCANCEL));
  EXPECT_TRUE(WaitForExit(&run_));
}

INSTANTIATE_TEST_SUITE_P(Products, ReadAloud,
                         testing::ValuesIn(kReadAloudCases),
                         install_run::RowName<ReadAloudCase>);

// The wizard walked with the keys alone. Each page opens with the focus on
// the control a user acts on next: Next (or Install, or Close), and on the
// agreement page the box that Next waits for. Each walk is taken left to
// right and mirrored: a page laid out from the right keeps the order of its
// controls, so Tab and the keys go the same way through its mirror image.
struct Reading {
  const char* name;
  const char* texts;  // the [texts] section, when there is one
};

const Reading kReadings[] = {
    {"LeftToRight", ""},
    {"RightToLeft", "[texts]\r\ndirection=rtl\r\n"},
};

class KeyboardWalk : public InstallRun,
                     public testing::WithParamInterface<Reading> {
 protected:
  void SetUp() override {
    InstallRun::SetUp();
    components_ = {{"Viewer", "viewer.ini", true}};
    extraIni_ = GetParam().texts;
  }

  // The page is laid out as the row reads.
  void ExpectReading(HWND page) {
    EXPECT_EQ(GetParam().texts[0] != '\0', LaidOutFromTheRight(page))
        << "page " << PageOf(page);
  }

  // Types key at the page and waits for the page (marker) it leads to.
  HWND KeyTo(HWND page, WORD key, int marker) {
    if (!TypeKey(page, key)) return NULL;
    if (!WaitForWindowGone(page)) return NULL;
    return WaitForPage(&run_, marker);
  }

  void ExpectFocusOn(HWND page, int control) {
    EXPECT_TRUE(PollUntil(kKeyMs, [&] {
      return FocusedControl(page) == ControlOf(page, control);
    })) << "page " << PageOf(page) << ": the focus is not on " << control;
  }

  // From the information page to Install: Enter, Space on the agreement
  // box, Enter three times.
  void KeysToInstall() {
    HWND page = StartAtInfoPage(current_);
    ASSERT_TRUE(page != NULL);
    ExpectReading(page);
    ExpectFocusOn(page, IDOK);
    page = KeyTo(page, VK_RETURN, IDD_PAGE_AGREEMENT);
    ASSERT_TRUE(page != NULL);
    ExpectFocusOn(page, IDC_AGREEMENT_BOX);
    ASSERT_TRUE(TypeKey(page, VK_SPACE));
    ASSERT_TRUE(PollUntil(kKeyMs, [&] { return ControlEnabled(page, IDOK); }));
    page = KeyTo(page, VK_RETURN, IDD_PAGE_SELECTION);
    ASSERT_TRUE(page != NULL);
    ExpectFocusOn(page, IDOK);
    page = KeyTo(page, VK_RETURN, IDD_PAGE_CONFIRM);
    ASSERT_TRUE(page != NULL);
    ExpectFocusOn(page, IDOK);
    ASSERT_TRUE(TypeKey(page, VK_RETURN));
    ASSERT_TRUE(WaitForWindowGone(page));
  }

  // The final page: Close has the focus and Enter ends the setup.
  void CloseFinalPageWithEnter(const char* shown) {
    HWND page = WaitForFinalPage();
    ASSERT_TRUE(page != NULL);
    char text[1024];
    ControlText(page, IDC_RESULT_TEXT, text, sizeof(text));
    EXPECT_STREQ(shown, text);
    ExpectFocusOn(page, IDCANCEL);
    ASSERT_TRUE(TypeKey(page, VK_RETURN));
    EXPECT_TRUE(WaitForExit(&run_));
    EXPECT_EQ(0u, run_.exitCode);
  }
};

TEST_P(KeyboardWalk, InstallsWithEnterAndSpace) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(KeysToInstall());
  ASSERT_NO_FATAL_FAILURE(CloseFinalPageWithEnter(kSuccessShown));
  int runs = 0;
  install_run::ReadLog(activeSync_, &runs);
  EXPECT_EQ(1, runs);
}

// Without ActiveSync the worker's failure box comes; Enter answers it and
// the final page tells of the failure.
TEST_P(KeyboardWalk, FailureBoxAnsweredWithEnter) {
  if (windowsKeepsOne_) GTEST_SKIP() << install_run::kWindowsKeepsOne;
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  RemoveActiveSyncKey();
  ASSERT_NO_FATAL_FAILURE(KeysToInstall());
  HWND box = WaitForMessageBox(&run_, kFailCaption, install_run::kFinalPageMs);
  ASSERT_TRUE(box != NULL);
  ASSERT_TRUE(TypeKey(box, VK_RETURN));
  ASSERT_TRUE(WaitForWindowGone(box));
  ASSERT_NO_FATAL_FAILURE(CloseFinalPageWithEnter(kFailureShown));
}

// Escape asks; N(o) goes back to the page, Enter (Yes) ends the setup with
// nothing installed. Back is reached with Tab and pressed with Space.
TEST_P(KeyboardWalk, CancelQuestionAndBack) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  HWND page = StartAtInfoPage(current_);
  ASSERT_TRUE(page != NULL);
  page = KeyTo(page, VK_RETURN, IDD_PAGE_AGREEMENT);
  ASSERT_TRUE(page != NULL);

  ASSERT_TRUE(TypeKey(page, VK_ESCAPE));
  HWND box = WaitForMessageBox(&run_, kCancelCaption);
  ASSERT_TRUE(box != NULL);
  ASSERT_TRUE(TypeKey(box, 'N'));
  ASSERT_TRUE(WaitForWindowGone(box));
  page = WaitForPage(&run_, IDD_PAGE_AGREEMENT);
  ASSERT_TRUE(page != NULL);

  // Tab from the agreement box reaches Back first.
  ExpectFocusOn(page, IDC_AGREEMENT_BOX);
  ASSERT_TRUE(TypeKey(page, VK_TAB));
  ExpectFocusOn(page, IDC_BACK);
  page = KeyTo(page, VK_SPACE, IDD_PAGE_INFO);
  ASSERT_TRUE(page != NULL);

  ASSERT_TRUE(TypeKey(page, VK_ESCAPE));
  box = WaitForMessageBox(&run_, kCancelCaption);
  ASSERT_TRUE(box != NULL);
  ASSERT_TRUE(TypeKey(box, VK_RETURN));
  EXPECT_TRUE(WaitForExit(&run_));
  EXPECT_EQ(0u, run_.exitCode);
  int runs = 0;
  install_run::ReadLog(activeSync_, &runs);
  EXPECT_EQ(0, runs);
}

// Tab visits the controls in the order a reader reads them (the page's
// children in z-order), every one that can be used, and the focus cue shows
// once the keyboard has been used.
TEST_P(KeyboardWalk, TabFollowsTheReadingOrder) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  HWND page = StartAtInfoPage(current_);
  ASSERT_TRUE(page != NULL);
  page = KeyTo(page, VK_RETURN, IDD_PAGE_AGREEMENT);
  ASSERT_TRUE(page != NULL);
  ASSERT_TRUE(TypeKey(page, VK_SPACE));
  ASSERT_TRUE(PollUntil(kKeyMs, [&] { return ControlEnabled(page, IDOK); }));
  ExpectReading(page);
  std::vector<HWND> stops;
  for (HWND c = GetWindow(page, GW_CHILD); c != NULL;
       c = GetWindow(c, GW_HWNDNEXT)) {
    LONG style = GetWindowLongA(c, GWL_STYLE);
    if ((style & WS_TABSTOP) && IsWindowVisible(c) && IsWindowEnabled(c)) {
      stops.push_back(c);
    }
  }
  ASSERT_EQ(5u, stops.size());  // Next, the box, Back, Cancel, the licence
  size_t at = 0;
  while (at < stops.size() && stops[at] != FocusedControl(page)) ++at;
  ASSERT_LT(at, stops.size()) << "the focus is on no tab stop";
  for (size_t n = 1; n <= stops.size(); ++n) {
    ASSERT_TRUE(TypeKey(page, VK_TAB));
    HWND expected = stops[(at + n) % stops.size()];
    EXPECT_TRUE(
        PollUntil(kKeyMs, [&] { return FocusedControl(page) == expected; }))
        << "Tab " << n << " went to control "
        << GetDlgCtrlID(FocusedControl(page));
  }
  DWORD_PTR state = 0;
  ASSERT_TRUE(SendMessageTimeoutA(page, WM_QUERYUISTATE, 0, 0,
                                  SMTO_ABORTIFHUNG, kKeyMs, &state));
  EXPECT_EQ(0u, state & UISF_HIDEFOCUS) << "the focus cue is hidden";
}

INSTANTIATE_TEST_SUITE_P(Directions, KeyboardWalk, testing::ValuesIn(kReadings),
                         [](const testing::TestParamInfo<Reading>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
