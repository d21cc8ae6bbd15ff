// The wizard as a person meets it: which page each button leads to, the
// questions on the way, the gates on Next, the texts the pages show and
// where a page stands on the screen. Each test drives the real setup.exe.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "setup_driver.h"
#include "wizard.h"

namespace {

using namespace wizard;

const char kSelectionRequiredCaption[] = "Selection Required";
const char kSelectionRequiredText[] =
    "Please select at least one component to be installed.\n\n"
    "If you do not wish to install any component at this time, please select "
    "the Cancel button!";

std::string Caption(HWND window) {
  char text[256];
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

std::string Text(HWND page, int id) {
  char text[1024];
  ControlText(page, id, text, sizeof(text));
  return text;
}

std::string BoxText(HWND box) {
  char text[1024];
  MessageBoxText(box, text, sizeof(text));
  return text;
}

struct WizardFlow : WizardTest {
  // What holds for every page however it was reached: the setup's title as
  // caption (never the template's "Setup" or "Check1"), owned by the
  // backdrop, and alone on the screen with it.
  ::testing::AssertionResult IsLonePage(HWND page) {
    std::string caption = Caption(page);
    if (caption != kSetupTitle) {
      return ::testing::AssertionFailure() << "caption \"" << caption << "\"";
    }
    if (GetWindow(page, GW_OWNER) != backdrop_) {
      return ::testing::AssertionFailure() << "not owned by the backdrop";
    }
    HWND windows[8];
    int count = ProcessWindows(&run_, windows, 8);
    if (count != 2) {
      return ::testing::AssertionFailure()
             << count << " windows up, not the backdrop and the page";
    }
    return ::testing::AssertionSuccess();
  }
};

struct Step {
  int button;
  int page;  // the page it must lead to
};

TEST_F(WizardFlow, NextAndBackMoveOnePageAtATime) {
  static const Step kWalk[] = {
      {IDOK, IDD_PAGE_AGREEMENT}, {IDOK, IDD_PAGE_SELECTION}, {IDOK, IDD_PAGE_CONFIRM},
      {IDC_BACK, IDD_PAGE_SELECTION}, {IDC_BACK, IDD_PAGE_AGREEMENT}, {IDC_BACK, IDD_PAGE_INFO},
      {IDOK, IDD_PAGE_AGREEMENT}, {IDOK, IDD_PAGE_SELECTION}, {IDOK, IDD_PAGE_CONFIRM},
  };
  HWND page = Start();
  ASSERT_NE(nullptr, page);
  EXPECT_TRUE(IsLonePage(page));
  EXPECT_EQ(nullptr, ControlOf(page, IDC_BACK)) << "the first page offers Back";

  int from = IDD_PAGE_INFO;
  for (const Step& step : kWalk) {
    SCOPED_TRACE(std::string(step.button == IDOK ? "Next" : "Back") +
                 " from page " + std::to_string(from));
    page = step.button == IDOK ? Forward(page, step.page)
                               : Press(page, IDC_BACK, step.page);
    ASSERT_NE(nullptr, page) << "page " << step.page << " did not come";
    EXPECT_TRUE(IsLonePage(page));
    EXPECT_EQ(step.page != IDD_PAGE_INFO, ControlVisible(page, IDC_BACK));
    from = step.page;
  }
}

// ---------------------------------------------------------------------------
// The cancel question

struct CancelQuestion : WizardTest {
  // The question has replaced the page: its texts, its owner, its buttons.
  HWND ExpectQuestionFor(HWND page) {
    HWND box = BoxInsteadOf(page, kCancelCaption);
    EXPECT_NE(nullptr, box) << "no cancel question";
    if (box == NULL) return NULL;
    EXPECT_EQ(kCancelText, BoxText(box));
    EXPECT_EQ(backdrop_, GetWindow(box, GW_OWNER));
    EXPECT_TRUE(ControlVisible(box, IDYES));
    EXPECT_TRUE(ControlVisible(box, IDNO));
    HWND windows[8];
    EXPECT_EQ(2, ProcessWindows(&run_, windows, 8))
        << "more than the backdrop and the question are up";
    return box;
  }
};

// Each page is left with something the user did to it: the agreement given
// must be forgotten, a component dropped must stay dropped.
TEST_F(CancelQuestion, NoShowsTheSamePageAgainFromItsStart) {
  static const int kPages[] = {IDD_PAGE_INFO, IDD_PAGE_AGREEMENT, IDD_PAGE_SELECTION,
                               IDD_PAGE_CONFIRM};
  HWND page = Start();
  for (int i = 0; i < 4; ++i) {
    int marker = kPages[i];
    SCOPED_TRACE("page " + std::to_string(marker));
    ASSERT_NE(nullptr, page);
    if (marker == IDD_PAGE_AGREEMENT) {
      ASSERT_TRUE(ClickControl(page, IDC_AGREEMENT_BOX));
    }
    if (marker == IDD_PAGE_SELECTION) {
      ASSERT_TRUE(ClickControl(page, IDC_COMPONENT2));
    }
    ASSERT_TRUE(ClickControl(page, IDCANCEL));
    HWND box = ExpectQuestionFor(page);
    ASSERT_NE(nullptr, box);
    ASSERT_TRUE(AnswerMessageBox(box, IDNO));

    page = WaitForPage(&run_, marker);
    ASSERT_NE(nullptr, page) << "the page did not come back";
    EXPECT_EQ(kSetupTitle, Caption(page));
    if (marker == IDD_PAGE_AGREEMENT) {
      EXPECT_FALSE(ControlChecked(page, IDC_AGREEMENT_BOX));
      EXPECT_FALSE(ControlEnabled(page, IDOK));
    }
    if (marker == IDD_PAGE_SELECTION) {
      EXPECT_FALSE(ControlChecked(page, IDC_COMPONENT2));
      EXPECT_TRUE(ControlChecked(page, IDC_COMPONENT4));
      EXPECT_TRUE(ControlEnabled(page, IDOK));
    }
    if (i < 3) page = Forward(page, kPages[i + 1]);
  }
}

struct CancelWay {
  const char* label;
  void (*act)(HWND page);
};

void PressEscape(HWND page) { PressKey(page, VK_ESCAPE); }
void CloseBox(HWND page) { PostMessageA(page, WM_SYSCOMMAND, SC_CLOSE, 0); }
void CloseMessage(HWND page) { PostMessageA(page, WM_CLOSE, 0, 0); }

// The dialog manager turns all three into Cancel. On the agreement page the
// focus rests on the check box (Next is disabled), on the selection page on
// a component's box: Escape must get through either.
TEST_F(CancelQuestion, EscapeAndTheCloseBoxAskLikeCancel) {
  static const CancelWay kWays[] = {
      {"Escape key", PressEscape},
      {"close box (SC_CLOSE)", CloseBox},
      {"WM_CLOSE", CloseMessage},
  };
  static const int kPages[] = {IDD_PAGE_INFO, IDD_PAGE_AGREEMENT, IDD_PAGE_SELECTION,
                               IDD_PAGE_CONFIRM};
  HWND page = Start();
  for (int i = 0; i < 4; ++i) {
    for (const CancelWay& way : kWays) {
      SCOPED_TRACE(std::string(way.label) + " on page " +
                   std::to_string(kPages[i]));
      ASSERT_NE(nullptr, page);
      way.act(page);
      HWND box = ExpectQuestionFor(page);
      ASSERT_NE(nullptr, box);
      ASSERT_TRUE(AnswerMessageBox(box, IDNO));
      page = WaitForPage(&run_, kPages[i]);
    }
    if (i < 3) page = Forward(page, kPages[i + 1]);
  }
  ASSERT_NE(nullptr, page);
}

// ---------------------------------------------------------------------------
// The agreement gate

struct AgreementGate : WizardTest {};

TEST_F(AgreementGate, NextFollowsTheTickAndIsWithdrawnOnEveryEntry) {
  HWND page = WalkTo(IDD_PAGE_AGREEMENT);
  ASSERT_NE(nullptr, page);
  EXPECT_FALSE(ControlChecked(page, IDC_AGREEMENT_BOX));
  EXPECT_FALSE(ControlEnabled(page, IDOK));

  // Commands from the licence box must not touch the gate either way.
  struct Action {
    const char* label;
    int command;
    bool ticked;
  };
  static const Action kActions[] = {
      {"tick", IDC_AGREEMENT_BOX, true},
      {"licence box command while ticked", IDC_LICENCE_TEXT, true},
      {"untick", IDC_AGREEMENT_BOX, false},
      {"licence box command while unticked", IDC_LICENCE_TEXT, false},
      {"tick again", IDC_AGREEMENT_BOX, true},
  };
  for (const Action& action : kActions) {
    SCOPED_TRACE(action.label);
    if (action.command == IDC_AGREEMENT_BOX) {
      ASSERT_TRUE(ClickControl(page, IDC_AGREEMENT_BOX));
    } else {
      ASSERT_TRUE(PostCommand(page, action.command));
    }
    EXPECT_EQ(action.ticked, ControlChecked(page, IDC_AGREEMENT_BOX));
    EXPECT_EQ(action.ticked, ControlEnabled(page, IDOK));
  }

  // Back to the information page and forward again: a new agreement page.
  page = Press(page, IDC_BACK, IDD_PAGE_INFO);
  page = Press(page, IDOK, IDD_PAGE_AGREEMENT);
  ASSERT_NE(nullptr, page);
  EXPECT_FALSE(ControlChecked(page, IDC_AGREEMENT_BOX)) << "after Back and Next";
  EXPECT_FALSE(ControlEnabled(page, IDOK)) << "after Back and Next";

  // Back from the selection page, the agreement once given.
  page = Forward(page, IDD_PAGE_SELECTION);
  page = Press(page, IDC_BACK, IDD_PAGE_AGREEMENT);
  ASSERT_NE(nullptr, page);
  EXPECT_FALSE(ControlChecked(page, IDC_AGREEMENT_BOX)) << "after Back from the selection page";
  EXPECT_FALSE(ControlEnabled(page, IDOK)) << "after Back from the selection page";

  // The gate is the button's state alone: command 1 still moves on.
  ASSERT_TRUE(PostCommand(page, IDOK));
  ASSERT_TRUE(WaitForWindowGone(page));
  EXPECT_NE(nullptr, WaitForPage(&run_, IDD_PAGE_SELECTION));
}

// ---------------------------------------------------------------------------
// The selection page

struct SelectionPage : WizardTest {};

TEST_F(SelectionPage, EmptySelectionIsRefusedAndOfferedAgainEmpty) {
  HWND page = WalkTo(IDD_PAGE_SELECTION);
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(ControlChecked(page, IDC_COMPONENT2));
  ASSERT_TRUE(ControlChecked(page, IDC_COMPONENT4));

  // A command that comes without a click leaves the box as it is; the
  // selection must follow the box, not flip with every command.
  struct Action {
    const char* label;
    int box;
    bool click;
    bool nextEnabled;
  };
  static const Action kActions[] = {
      {"untick component 2", IDC_COMPONENT2, true, true},
      {"untick component 4, the last", IDC_COMPONENT4, true, false},
      {"tick component 2", IDC_COMPONENT2, true, true},
      {"command from the ticked box", IDC_COMPONENT2, false, true},
      {"untick component 2 again", IDC_COMPONENT2, true, false},
  };
  for (const Action& action : kActions) {
    SCOPED_TRACE(action.label);
    if (action.click) {
      ASSERT_TRUE(ClickControl(page, action.box));
    } else {
      ASSERT_TRUE(PostCommand(page, action.box));
    }
    EXPECT_EQ(action.nextEnabled, ControlEnabled(page, IDOK));
  }

  // A Next that reaches the setup with nothing selected.
  ASSERT_TRUE(PostCommand(page, IDOK));
  HWND box = BoxInsteadOf(page, kSelectionRequiredCaption);
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(kSelectionRequiredText, BoxText(box));
  EXPECT_EQ(backdrop_, GetWindow(box, GW_OWNER));
  EXPECT_TRUE(ControlVisible(box, IDOK));
  EXPECT_FALSE(ControlVisible(box, IDNO));
  ASSERT_TRUE(AnswerMessageBox(box, IDOK));

  page = WaitForPage(&run_, IDD_PAGE_SELECTION);
  ASSERT_NE(nullptr, page);
  for (int id : kComponentBoxes) {
    EXPECT_FALSE(ControlChecked(page, id)) << "box " << id;
  }
  EXPECT_FALSE(ControlEnabled(page, IDOK));

  ASSERT_TRUE(ClickControl(page, IDC_COMPONENT4));
  EXPECT_NE(nullptr, Forward(page, IDD_PAGE_CONFIRM));
}

TEST_F(SelectionPage, ChoicesOutlastBackAndTheAgreementPage) {
  HWND page = WalkTo(IDD_PAGE_SELECTION);
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(ClickControl(page, IDC_COMPONENT2));

  // Each way back to the selection page.
  struct Return {
    const char* label;
    int leave;   // button that leaves the selection page
    int via;     // the page it leads to
  };
  static const Return kReturns[] = {
      {"Back from the confirmation page", IDOK, IDD_PAGE_CONFIRM},
      {"Next from the agreement page", IDC_BACK, IDD_PAGE_AGREEMENT},
  };
  for (const Return& way : kReturns) {
    SCOPED_TRACE(way.label);
    page = Press(page, way.leave, way.via);
    page = way.via == IDD_PAGE_CONFIRM ? Press(page, IDC_BACK, IDD_PAGE_SELECTION)
                                   : Forward(page, IDD_PAGE_SELECTION);
    ASSERT_NE(nullptr, page);
    EXPECT_FALSE(ControlChecked(page, IDC_COMPONENT2));
    EXPECT_TRUE(ControlChecked(page, IDC_COMPONENT4));
    EXPECT_TRUE(ControlEnabled(page, IDOK));
  }
  EXPECT_NE(nullptr, Forward(page, IDD_PAGE_CONFIRM));
}

// [selectiondlg] requiredN=1 keeps component N ticked in a disabled box,
// which a click cannot change, the keyboard passes over and a screen reader
// tells as ticked and unavailable; defaultN=0 starts N unticked in a box
// that works as ever. Next follows what is ticked: with the required one
// ticked it is enabled whatever the others are.
TEST_F(SelectionPage, RequiredStaysTickedAndDefaultZeroStartsUnticked) {
  ini_.Set("selectiondlg", "required2", 1);
  ini_.Set("selectiondlg", "default4", 0);
  HWND page = WalkTo(IDD_PAGE_SELECTION);
  ASSERT_NE(nullptr, page);
  EXPECT_TRUE(ControlChecked(page, IDC_COMPONENT2));
  EXPECT_FALSE(ControlEnabled(page, IDC_COMPONENT2));
  EXPECT_FALSE(ControlChecked(page, IDC_COMPONENT4));
  EXPECT_TRUE(ControlEnabled(page, IDC_COMPONENT4));
  EXPECT_TRUE(ControlEnabled(page, IDOK));
  long state = AccessibleState(ControlOf(page, IDC_COMPONENT2));
  ASSERT_NE(-1, state);
  // Unavailable, as the disabled box is. Windows' client object of a check
  // box also says checked; Wine 8's says only what the window's style and
  // enabled state give, so the tick is read from the box above.
  EXPECT_NE(0, state & STATE_SYSTEM_UNAVAILABLE);

  // A round of Tab over the page: the optional box gets the focus, the
  // required one never.
  bool optional = false;
  for (int k = 0; k < 8; ++k) {
    HWND before = FocusedControl(page);
    ASSERT_TRUE(TypeKey(page, VK_TAB));
    ASSERT_TRUE(PollUntil(2000, [&] { return FocusedControl(page) != before; }));
    EXPECT_NE(ControlOf(page, IDC_COMPONENT2), FocusedControl(page));
    optional = optional || FocusedControl(page) == ControlOf(page, IDC_COMPONENT4);
  }
  EXPECT_TRUE(optional) << "the keyboard never reached component 4's box";

  ClickControl(page, IDC_COMPONENT2);
  EXPECT_TRUE(ControlChecked(page, IDC_COMPONENT2)) << "after a click";
  ASSERT_TRUE(ClickControl(page, IDC_COMPONENT4));
  EXPECT_TRUE(ControlChecked(page, IDC_COMPONENT4));
  ASSERT_TRUE(ClickControl(page, IDC_COMPONENT4));
  EXPECT_TRUE(ControlEnabled(page, IDOK)) << "the required one still ticked";
}

// Every component optional and starting unticked: Next waits for a tick.
TEST_F(SelectionPage, AllUntickedByDefaultHoldsNextUntilOneIsTicked) {
  ini_.Set("selectiondlg", "default2", 0);
  ini_.Set("selectiondlg", "default4", 0);
  HWND page = WalkTo(IDD_PAGE_SELECTION);
  ASSERT_NE(nullptr, page);
  EXPECT_FALSE(ControlChecked(page, IDC_COMPONENT2));
  EXPECT_FALSE(ControlChecked(page, IDC_COMPONENT4));
  EXPECT_FALSE(ControlEnabled(page, IDOK));
  ASSERT_TRUE(ClickControl(page, IDC_COMPONENT4));
  EXPECT_TRUE(ControlEnabled(page, IDOK));
  EXPECT_NE(nullptr, Forward(page, IDD_PAGE_CONFIRM));
}

TEST_F(SelectionPage, WithoutComponentsOnlyBackAndCancelLeave) {
  ini_.Set("selectiondlg", "text2", "");
  ini_.Set("selectiondlg", "text4", "");
  HWND page = WalkTo(IDD_PAGE_SELECTION);
  ASSERT_NE(nullptr, page);
  for (int id : kComponentBoxes) {
    EXPECT_FALSE(ControlVisible(page, id)) << "box " << id;
  }
  EXPECT_FALSE(ControlEnabled(page, IDOK));

  page = Press(page, IDC_BACK, IDD_PAGE_AGREEMENT);
  page = Forward(page, IDD_PAGE_SELECTION);
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(ClickControl(page, IDCANCEL));
  EXPECT_NE(nullptr, BoxInsteadOf(page, kCancelCaption));
}

// ---------------------------------------------------------------------------
// Texts from setup.ini

struct PageTexts : WizardTest {};

// "\n" in the file is the only way to break a line; a control must receive
// CR LF, which edit and static controls alike show as a line break.
TEST_F(PageTexts, LineBreaksOfTheFileArriveAsCrLf) {
  struct Body {
    const char* section;
    const char* written;
    int page;
    int control;
    const char* shown;
  };
  static const Body kBodies[] = {
      {"infodlg", "First line\\nSecond line\\n\\nLast line", IDD_PAGE_INFO,
       IDC_BODY_TEXT, "First line\r\nSecond line\r\n\r\nLast line"},
      {"euladlg", "1. Terms\\n2. More terms", IDD_PAGE_AGREEMENT, IDC_LICENCE_TEXT,
       "1. Terms\r\n2. More terms"},
      {"confirmdlg", "Ready\\nto install", IDD_PAGE_CONFIRM, IDC_BODY_TEXT,
       "Ready\r\nto install"},
  };
  for (const Body& body : kBodies) ini_.Set(body.section, "text", body.written);

  static const int kPages[] = {IDD_PAGE_INFO, IDD_PAGE_AGREEMENT, IDD_PAGE_SELECTION,
                               IDD_PAGE_CONFIRM};
  HWND page = Start();
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(nullptr, page) << "page " << kPages[i] << " did not come";
    for (const Body& body : kBodies) {
      if (body.page == kPages[i]) {
        EXPECT_EQ(body.shown, Text(page, body.control)) << body.section;
      }
    }
    if (i < 3) page = Forward(page, kPages[i + 1]);
  }
}

// ---------------------------------------------------------------------------
// Where a page stands

struct Placement : WizardTest {
  RECT PageRect(HWND page) {
    RECT rect = {0, 0, 0, 0};
    GetWindowRect(page, &rect);
    return rect;
  }
};

::testing::AssertionResult StandsAt(const RECT& rect, LONG left, LONG top) {
  if (rect.left == left && rect.top == top) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "page at (" << rect.left << ", " << rect.top << "), expected ("
         << left << ", " << top << ")";
}

struct PlacementCase {
  const char* label;
  int dlgcorner;
  // Where the banner point (xlocation + 530, ylocation + 176) lies from the
  // corner of the centred page.
  int dx;
  int dy;
  bool moves;
};

// The first cases sit on the edges of the rule: the page moves only when
// its corner lies strictly left of and above the banner point.
TEST_F(Placement, PageMovesToTheCornerExactlyWhenTheRuleSaysSo) {
  static const PlacementCase kCases[] = {
      {"point one pixel right of and below the corner", 0, 1, 1, true},
      {"point on the corner's column", 0, 0, 1, false},
      {"point on the corner's row", 0, 1, 0, false},
      {"dlgcorner 1, point on the corner", 1, 0, 0, true},
      {"dlgcorner 1, banner far off", 1, -5000, -5000, true},
      {"dlgcorner 2, point on the corner", 2, 0, 0, false},
  };
  // Where the dialog manager centres a page, with the banner far away.
  HWND page = Start();
  ASSERT_NE(nullptr, page);
  RECT centred = PageRect(page);
  LONG width = centred.right - centred.left;
  LONG height = centred.bottom - centred.top;
  RECT work;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  // The premise of every "stays" case: the page was centred, not moved.
  EXPECT_NEAR((work.left + work.right - width) / 2, centred.left, 1);
  EXPECT_NEAR((work.top + work.bottom - height) / 2, centred.top, 1);
  RecordProperty("centred_page",
                 std::to_string(width) + "x" + std::to_string(height) +
                     " at " + std::to_string(centred.left) + "," +
                     std::to_string(centred.top));

  RECT backdrop;
  GetWindowRect(backdrop_, &backdrop);
  const LONG cornerLeft = backdrop.right - width - 16;
  const LONG cornerTop = backdrop.bottom - height - 16;
  ASSERT_FALSE(cornerLeft == centred.left && cornerTop == centred.top);
  POINT corner = {centred.left, centred.top};
  ScreenToClient(backdrop_, &corner);

  for (const PlacementCase& c : kCases) {
    SCOPED_TRACE(c.label);
    ini_.Set("dialog", "dlgcorner", c.dlgcorner);
    ini_.Set("background", "xlocation", corner.x + c.dx - 530);
    ini_.Set("background", "ylocation", corner.y + c.dy - 176);
    page = Start();
    ASSERT_NE(nullptr, page);
    RECT rect = PageRect(page);
    EXPECT_EQ(width, rect.right - rect.left);
    EXPECT_EQ(height, rect.bottom - rect.top);
    if (c.moves) {
      EXPECT_TRUE(StandsAt(rect, cornerLeft, cornerTop));
    } else {
      EXPECT_TRUE(StandsAt(rect, centred.left, centred.top));
    }
  }
}

// Every page is a new dialog that the dialog manager centres again.
TEST_F(Placement, DlgcornerMovesEveryPageOnEveryVisit) {
  ini_.Set("dialog", "dlgcorner", 1);
  static const Step kWalk[] = {
      {IDOK, IDD_PAGE_AGREEMENT}, {IDOK, IDD_PAGE_SELECTION}, {IDOK, IDD_PAGE_CONFIRM},
      {IDC_BACK, IDD_PAGE_SELECTION}, {IDC_BACK, IDD_PAGE_AGREEMENT},
  };
  HWND page = Start();
  ASSERT_NE(nullptr, page);
  RECT backdrop;
  GetWindowRect(backdrop_, &backdrop);
  RECT first = PageRect(page);
  LONG left = backdrop.right - (first.right - first.left) - 16;
  LONG top = backdrop.bottom - (first.bottom - first.top) - 16;
  EXPECT_TRUE(StandsAt(first, left, top)) << "information page";
  for (const Step& step : kWalk) {
    page = step.button == IDOK ? Forward(page, step.page)
                               : Press(page, IDC_BACK, step.page);
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(StandsAt(PageRect(page), left, top)) << "page " << step.page;
  }
}

}  // namespace
