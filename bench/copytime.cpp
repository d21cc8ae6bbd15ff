// The copy of the files for the device, timed from outside: setup.exe is
// started in a product folder whose setup.ini has copyfallback=1, walked to
// Install with no application manager, the offer taken and the folder
// given. Two times, polled every millisecond, end when the copy stands
// under its own name in the destination (the setup puts it there only
// after writing and flushing it): the copy's own from when its temporary
// file appears there, which is what cp and sync compare with, and the
// whole from OK in the folder dialog, which adds the dialog's close and the
// progress window's start. The final page must follow without a failure
// box. One line of CSV per round on stdout:
//   copytime -rounds N product-folder destination-folder file-name
// The destination's copy is removed before each round; scripts/bench times
// cp and sync to the same file system between the rounds.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "../tests/e2e/setup_driver.h"
#include "../tests/e2e/walk.h"

static double Now() {
  static LARGE_INTEGER frequency;
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart * 1000.0 / frequency.QuadPart;
}

// Whether a temporary file of the copy, or the copy itself, stands there.
static bool CopyBegun(const char* pattern, const char* copied) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern, &found);
  if (search != INVALID_HANDLE_VALUE) {
    FindClose(search);
    return true;
  }
  return GetFileAttributesA(copied) != INVALID_FILE_ATTRIBUTES;
}

// One copy: its own milliseconds and the whole's in *whole, or a negative
// number when a step failed.
static double TimeOneCopy(const char* product, const char* destination,
                          const char* copied, double* whole) {
  DeleteFileA(copied);
  char pattern[MAX_PATH];
  wsprintfA(pattern, "%s\\*.tmp", destination);
  SetupRun run;
  if (!StartSetup(&run, product)) return -1;
  double ms = -2;
  HWND window = NULL;
  int boxes = 0;
  if (WaitForBackdrop(&run) == NULL || !WalkToInstall(&run, NULL, NULL)) {
    fprintf(stderr, "copytime: the walk did not reach Install\n");
  } else if ((window = WaitForMessageBox(&run, NULL, 120000)) == NULL ||
             !AnswerMessageBox(window, IDYES)) {
    fprintf(stderr, "copytime: no offer to copy\n");
  } else if ((window = AwaitPage(&run, IDD_COPY_FOLDER,
                                 "the folder dialog")) != NULL) {
    SendMessageA(ControlOf(window, IDC_COPY_FOLDER), WM_SETTEXT, 0,
                 (LPARAM)destination);
    double start = Now();
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 (LPARAM)ControlOf(window, IDOK));
    PollUntil(600000, [&] { return CopyBegun(pattern, copied); }, 1);
    double begun = Now();
    PollUntil(600000, [&] {
      return GetFileAttributesA(copied) != INVALID_FILE_ATTRIBUTES;
    }, 1);
    double end = Now();
    HWND page = AwaitFinalPage(&run, &boxes, 600000);
    if (page != NULL && boxes == 0) {
      ms = end - begun;
      *whole = end - start;
    }
    if (boxes != 0) fprintf(stderr, "copytime: the copy failed\n");
    if (page != NULL) ClickControl(page, IDCANCEL);
    WaitForExit(&run);
  }
  EndProcess(&run);
  return ms;
}

int main(int argc, char** argv) {
  if (argc != 6 || strcmp(argv[1], "-rounds") != 0) {
    fprintf(stderr, "usage: copytime -rounds N product destination name\n");
    return 2;
  }
  char copied[MAX_PATH];
  wsprintfA(copied, "%s\\%s", argv[4], argv[5]);
  int rounds = atoi(argv[2]);
  MakeNoAppManager();
  printf("round,setup_copy_ms,setup_whole_ms\n");
  int failed = 0;
  for (int round = 0; round < rounds; ++round) {
    double whole = -1;
    double ms = TimeOneCopy(argv[3], argv[4], copied, &whole);
    if (ms < 0) ++failed;
    printf("%d,%.1f,%.1f\n", round, ms, whole);
    fflush(stdout);
  }
  RemoveActiveSyncKey();
  return failed == 0 ? 0 : 1;
}
