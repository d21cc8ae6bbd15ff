// The course of the wizard once the backdrop stands.
#include "driver/driver.h"

#include "config/settings.h"
#include "config/texts.h"
#include "driver/marks.h"
#include "driver/page_flow.h"
#include "driver/setup_state.h"
#include "ui/page.h"

// A page that fails to come up this many times in a row will not come up:
// without a bound the same page would be tried for ever, with nothing on
// the screen but the backdrop.
enum { kMaxPageFailures = 3 };

// Shows a box with the fixed text and caption (each [texts]' or English)
// over the backdrop; returns the box's answer, 0 when it could not be shown.
static int AskWithFixedTexts(FixedText text, FixedText caption, UINT style) {
  wchar_t* shownText = ReadFixedText(text);
  wchar_t* shownCaption = ReadFixedText(caption);
  int answer = MessageBoxW(setupState.backdropWindow, shownText, shownCaption,
                           style | setupState.boxReading);
  ReleaseSettingText(shownCaption);
  ReleaseSettingText(shownText);
  return answer;
}

static int ShowSequencePage(int number) {
  Mark("page dialog called");
  return (int)ShowPage(number);
}

static int UserConfirmsCancel() {
  int answer = AskWithFixedTexts(kFixedCancelText, kFixedCancelCaption,
                                 MB_ICONQUESTION | MB_YESNO);
  // 0 (the box could not be shown) counts as Yes, as any answer but No.
  return answer != IDNO;
}

static void ReportPageFailure() {
  MessageBoxW(setupState.backdropWindow,
              L"The setup cannot continue because one of its pages could not "
              L"be shown.",
              setupState.windowTitle, MB_ICONERROR | setupState.boxReading);
}

SetupOutcome RunPageSequence() {
  int cursor = 0;
  int failures = 0;
  for (;;) {
    int result = ShowSequencePage(pageSequence[cursor]);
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
        AskWithFixedTexts(kFixedSelectionText, kFixedSelectionCaption,
                          MB_ICONERROR);
        break;
      case kAskCancel:
        if (UserConfirmsCancel()) return kOutcomeCancelled;
        break;
      case kShowPage:
        break;
    }
  }
}
