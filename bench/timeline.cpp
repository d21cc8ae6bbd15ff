// The way from process start to the first painted page, step by step, for
// several programs started alternately in one Wine session.
//
//   timeline.exe [-rounds N] [-warmup N] [-pause MS] LABEL EXE FOLDER ...
//
// Each start is timed from just before CreateProcess. From outside, polled
// every millisecond, it notes when the process's first top-level window
// exists, when one is visible, when a dialog (#32770) exists, when one is
// visible and when that dialog and its controls have been painted: no update
// region is left in them and a message sent to the dialog has been answered,
// which its thread does only once the paint has returned. A program started
// with SETUP_MARKS_FILE in its environment that writes marks there (the
// bench's copy of setup.exe, see Setup/driver/marks.h) adds its own steps;
// their QueryPerformanceCounter values are on this program's clock.
// Wine's +loaddll trace, when on, dates each DLL load in Wine's tick count;
// the "start" line gives the tick count at the start so that they can be laid
// beside the rest (timeline.py does that).
// One CSV line per step on stdout:
//   label,round,source,step,ms      source: seen, mark
//   label,round,start,PID,TICKS     the process id (hex, as Wine's trace
//                                   writes it) and GetTickCount at the start
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "options.h"
#include "setup_driver.h"

namespace {

struct Seen {
  double firstWindow;
  double firstVisible;
  double dialogCreated;
  double dialogVisible;
  double dialogPainted;
};

double Since(LARGE_INTEGER start, LONGLONG counter, LARGE_INTEGER frequency) {
  return (double)(counter - start.QuadPart) * 1000.0 /
         (double)frequency.QuadPart;
}

struct Scan {
  DWORD processId;
  bool any;
  bool visible;
  HWND dialog;
  bool dialogVisible;
};

BOOL CALLBACK ScanWindow(HWND window, LPARAM context) {
  Scan* scan = (Scan*)context;
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != scan->processId) return TRUE;
  scan->any = true;
  bool visible = IsWindowVisible(window) != FALSE;
  if (visible) scan->visible = true;
  if (HasClass(window, kDialogClass) && !scan->dialogVisible) {
    scan->dialog = window;
    scan->dialogVisible = visible;
  }
  return TRUE;
}

BOOL CALLBACK FindPendingChild(HWND child, LPARAM context) {
  if (GetUpdateRect(child, NULL, FALSE)) {
    *(bool*)context = true;
    return FALSE;
  }
  return TRUE;
}

bool Painted(HWND dialog) {
  bool pending = GetUpdateRect(dialog, NULL, FALSE) != FALSE;
  if (!pending) EnumChildWindows(dialog, FindPendingChild, (LPARAM)&pending);
  if (pending) return false;
  DWORD_PTR ignored;
  return SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000,
                             &ignored) != 0;
}

void PrintMarks(const char* label, int round, const char* marksFile,
                LARGE_INTEGER start, LARGE_INTEGER frequency) {
  FILE* marks = fopen(marksFile, "r");
  if (marks == NULL) return;
  char line[256];
  // A mark that comes again (a message given again, a second paint) is
  // numbered: "backdrop WM_PAINT #2".
  char names[64][128];
  int times[64];
  int count = 0;
  while (fgets(line, sizeof(line), marks) != NULL) {
    char* comma = strrchr(line, ',');
    if (comma == NULL) continue;
    *comma = '\0';
    int seen = 0;
    for (int i = 0; i < count && seen == 0; ++i) {
      if (strcmp(names[i], line) == 0) seen = ++times[i];
    }
    if (seen == 0 && count < 64) {
      snprintf(names[count], sizeof(names[0]), "%s", line);
      times[count++] = 1;
    }
    double ms = Since(start, _strtoi64(comma + 1, NULL, 10), frequency);
    if (seen > 1) {
      printf("%s,%d,mark,%s #%d,%.2f\n", label, round, line, seen, ms);
    } else {
      printf("%s,%d,mark,%s,%.2f\n", label, round, line, ms);
    }
  }
  fclose(marks);
}

bool RunOnce(const Program& program, int round, const char* marksFile) {
  DeleteFileA(marksFile);
  SetEnvironmentVariableA("SETUP_MARKS_FILE", marksFile);
  Seen seen = {-1, -1, -1, -1, -1};
  LARGE_INTEGER frequency;
  LARGE_INTEGER start;
  QueryPerformanceFrequency(&frequency);
  DWORD startTicks = GetTickCount();
  QueryPerformanceCounter(&start);
  ProcessRun run;
  if (!StartProcess(&run, program.exe, program.folder)) {
    fprintf(stderr, "timeline: cannot start %s (error %lu)\n", program.exe,
            GetLastError());
    return false;
  }
  PollUntil(20000, [&] {
    Scan scan = {run.process.dwProcessId, false, false, NULL, false};
    EnumWindows(ScanWindow, (LPARAM)&scan);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    double ms = Since(start, now.QuadPart, frequency);
    if (scan.any && seen.firstWindow < 0) seen.firstWindow = ms;
    if (scan.visible && seen.firstVisible < 0) seen.firstVisible = ms;
    if (scan.dialog != NULL && seen.dialogCreated < 0) seen.dialogCreated = ms;
    if (scan.dialogVisible && seen.dialogVisible < 0) seen.dialogVisible = ms;
    if (scan.dialogVisible && Painted(scan.dialog)) {
      QueryPerformanceCounter(&now);
      seen.dialogPainted = Since(start, now.QuadPart, frequency);
      return true;
    }
    return ProcessEnded(&run);
  }, 1);
  EndProcess(&run);
  printf("%s,%d,start,%lx,%lu\n", program.label, round,
         run.process.dwProcessId, startTicks);
  const struct {
    const char* step;
    double ms;
  } steps[] = {
      {"first window exists", seen.firstWindow},
      {"first window visible", seen.firstVisible},
      {"dialog exists", seen.dialogCreated},
      {"dialog visible", seen.dialogVisible},
      {"dialog painted", seen.dialogPainted},
  };
  for (const auto& step : steps) {
    if (step.ms >= 0) {
      printf("%s,%d,seen,%s,%.2f\n", program.label, round, step.step, step.ms);
    }
  }
  PrintMarks(program.label, round, marksFile, start, frequency);
  fflush(stdout);
  return seen.dialogPainted >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  int warmup = 1;
  int pauseMs = 300;
  const NumberOption options[] = {
      {"-rounds", &rounds}, {"-warmup", &warmup}, {"-pause", &pauseMs}};
  Program programs[kMostPrograms];
  int count = 0;
  for (int i = 1; i < argc;) {
    if (!TakeNumberOption(argc, argv, &i, options) &&
        !TakeProgram(argc, argv, &i, programs, &count)) {
      fprintf(stderr,
              "usage: timeline [-rounds N] [-warmup N] [-pause MS] "
              "LABEL EXE FOLDER...\n");
      return 2;
    }
  }
  if (count == 0) return 2;
  char marksFile[MAX_PATH];
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "mrk", 0, marksFile);
  int failures = 0;
  printf("label,round,source,step,ms\n");
  for (int round = 1 - warmup; round <= rounds; ++round) {
    for (int p = 0; p < count; ++p) {
      if (!RunOnce(programs[p], round < 0 ? 0 : round, marksFile)) ++failures;
      // The last program's teardown must not overlap the next start.
      Sleep((DWORD)pauseMs);
    }
  }
  DeleteFileA(marksFile);
  return failures == 0 ? 0 : 1;
}
