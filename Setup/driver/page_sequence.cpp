// The course of the wizard once the backdrop stands.
#include "driver/driver.h"

#include "driver/marks.h"
#include "driver/page_flow.h"
#include "driver/setup_state.h"
#include "ui/page.h"

// A page that fails to come up this many times in a row will not come up:
// without a bound the same page would be tried for ever, with nothing on
// the screen but the backdrop.
enum { kMaxPageFailures = 3 };

static const char kSelectionRequiredText[] =
    "Please select at least one component to be installed.\n\n"
    "If you do not wish to install any component at this time, please "
    "select the Cancel button!";

static int ShowPage(int number) {
  Mark("page dialog called");
  return (int)DialogBoxParamA(setupState.instance, MAKEINTRESOURCEA(number),
                              setupState.backdropWindow, PageDlgProc, 0);
}

static int UserConfirmsCancel() {
  int answer = MessageBoxA(setupState.backdropWindow,
                           "Are you sure you want to cancel the installation?",
                           "Installation Cancelled", MB_ICONQUESTION | MB_YESNO);
  // 0 (the box could not be shown) counts as Yes, as any answer but No.
  return answer != IDNO;
}

static void ReportPageFailure() {
  MessageBoxA(setupState.backdropWindow,
              "The setup cannot continue because one of its pages could not "
              "be shown.",
              setupState.windowTitle, MB_ICONERROR);
}

SetupOutcome RunPageSequence() {
  int cursor = 0;
  int failures = 0;
  for (;;) {
    int result = ShowPage(pageSequence[cursor]);
    if (result < 1 || result > 3) {
      if (++failures >= kMaxPageFailures) {
        ReportPageFailure();
        return kOutcomeCancelled;
      }
    } else {
      failures = 0;
    }
    switch (NextPageAction(&cursor, result, setupState.selectionMask)) {
      case kStartInstall:
        return kOutcomeInstall;
      case kSelectionRequired:
        MessageBoxA(setupState.backdropWindow, kSelectionRequiredText,
                    "Selection Required", MB_ICONERROR);
        break;
      case kAskCancel:
        if (UserConfirmsCancel()) return kOutcomeCancelled;
        break;
      case kShowPage:
        break;
    }
  }
}
