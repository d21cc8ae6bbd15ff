// Walks a product folder's setup from the first page to the final page under
// Xvfb, saving a screenshot of every page and message box, for scripts/demo.
//   demo_walk.exe PRODUCT_FOLDER SHOT_FOLDER
#include <stdio.h>

#include <windows.h>

#include <shellapi.h>

#include "walk.h"

static const char* shotFolder;
static int shotNumber;  // pictures taken
static int shotsSaved;  // of them, saved

// The screen as SHOT_FOLDER\NN-name.bmp; scripts/demo turns it into PNG.
static void Shoot(HWND window, const char* name) {
  Settle(window);
  char path[MAX_PATH];
  wsprintfA(path, "%s\\%02d-%s.bmp", shotFolder, ++shotNumber, name);
  if (SaveScreen(path)) {
    ++shotsSaved;
  } else {
    printf("demo walk: %s could not be saved\n", path);
  }
}

// The box is any dialog of the setup that is no page: a folder's [texts]
// may give it a caption of its own in any language; `what` names it in the
// walk's report.
static HWND ExpectBox(SetupRun* run, const char* what) {
  HWND box = WaitForMessageBox(run, NULL);
  if (box == NULL) printf("demo walk: \"%s\" did not appear\n", what);
  return box;
}

// Shows the questions the wizard can ask: clears every box and presses
// Next, then Cancel and answers No. A required component's box
// ([selectiondlg] requiredN) stays ticked, and then no selection can be
// empty: only the cancel question comes. Returns the selection page it
// ends on.
static HWND AskBothQuestions(SetupRun* run, HWND page) {
  int cleared = 1;
  for (int id : kComponentBoxes) {
    if (ControlVisible(page, id) && ControlChecked(page, id)) ClickControl(page, id);
    if (ControlVisible(page, id) && ControlChecked(page, id)) cleared = 0;
  }
  HWND box;
  if (cleared) {
    PostCommand(page, IDOK);
    if ((box = ExpectBox(run, "Selection Required")) == NULL) return NULL;
    Shoot(box, "selection-required");
    AnswerMessageBox(box, IDOK);
    page = AwaitPage(run, IDD_PAGE_SELECTION, "the selection page again");
    if (page == NULL) return NULL;
  }
  ClickControl(page, IDCANCEL);
  if ((box = ExpectBox(run, "Installation Cancelled")) == NULL) return NULL;
  Shoot(box, "cancel-question");
  AnswerMessageBox(box, IDNO);
  return AwaitPage(run, IDD_PAGE_SELECTION, "the selection page again");
}

static HWND ShootPage(SetupRun* run, HWND page, int marker, void*) {
  switch (marker) {
    case IDD_PAGE_INFO:
      Shoot(page, "information");
      return page;
    case IDD_PAGE_AGREEMENT:
      Shoot(page, "agreement");
      ClickControl(page, IDC_AGREEMENT_BOX);
      Shoot(page, "agreement-ticked");
      return page;
    case IDD_PAGE_SELECTION:
      Shoot(page, "selection");
      return AskBothQuestions(run, page);
    default:
      Shoot(page, "confirmation");
      return page;
  }
}

int main(int argc, char** argv) {
  if (argc != 3) {
    printf("usage: demo_walk PRODUCT_FOLDER SHOT_FOLDER\n");
    return 2;
  }
  shotFolder = argv[2];
  // The product folder as the command line gives it in UTF-16: its name may
  // hold characters that the ANSI code page, and so argv, lacks.
  int wideCount = 0;
  wchar_t** wideArgs = CommandLineToArgvW(GetCommandLineW(), &wideCount);
  SetupRun run;
  if (wideArgs == NULL || wideCount != 3 || !StartSetup(&run, wideArgs[1])) {
    printf("demo walk: setup.exe did not start\n");
    return 1;
  }
  int ok = 0;
  int failureBoxes = 0;
  HWND page;
  if (WaitForBackdrop(&run) == NULL) {
    printf("demo walk: the backdrop did not appear\n");
  } else if (WalkToInstall(&run, ShootPage, NULL) &&
             (page = AwaitFinalPage(&run, &failureBoxes)) != NULL) {
    Shoot(page, "final");
    ClickControl(page, IDCANCEL);
    ok = WaitForExit(&run);
    printf("demo walk: setup ended with exit code %lu\n", run.exitCode);
  }
  EndProcess(&run);
  // scripts/demo checks that every picture taken arrived: a walk that ended
  // early or lost one has not shown the whole setup.
  printf("demo walk: %d of %d pictures saved\n", shotsSaved, shotNumber);
  return ok && shotsSaved == shotNumber ? 0 : 1;
}
