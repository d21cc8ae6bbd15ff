// Time to first page, and memory at that moment, of several programs started
// alternately in one Wine session, so that they share its load and caches.
//
//   firstwindow.exe [-rounds N] [-warmup N] [-settle MS] [-pause MS]
//                   LABEL EXE FOLDER [LABEL EXE FOLDER ...]
//
// Each round starts every program once, in the order given. A start is timed
// from just before CreateProcess to the moment a visible dialog-class window
// (#32770) of that process exists; the peak working set is read `settle` ms
// later, once the first page has had time to paint. Then the program, and
// whatever it started, is ended. Warm-up rounds are printed as round 0.
// One CSV line per start on stdout:
//   label,round,first_window_ms,first_dialog_ms,peak_working_set_bytes
// first_window_ms is the first visible top-level window of any class (for
// setup.exe, its backdrop); -1 marks a start that showed nothing in time.
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "options.h"
#include "setup_driver.h"

namespace {

struct Sample {
  double firstWindowMs;
  double firstDialogMs;
  SIZE_T peakWorkingSet;
};

double Elapsed(LARGE_INTEGER start, LARGE_INTEGER frequency) {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return (double)(now.QuadPart - start.QuadPart) * 1000.0 /
         (double)frequency.QuadPart;
}

bool RunOnce(const Program& program, DWORD settleMs, DWORD timeoutMs,
             Sample* sample) {
  sample->firstWindowMs = -1;
  sample->firstDialogMs = -1;
  sample->peakWorkingSet = 0;
  LARGE_INTEGER frequency;
  LARGE_INTEGER start;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  // Started suspended until it is in the job; the resume follows at once,
  // and the clock already runs, so the short delay is counted against every
  // program alike.
  ProcessRun run;
  if (!StartProcess(&run, program.exe, program.folder)) {
    fprintf(stderr, "firstwindow: cannot start %s (error %lu)\n", program.exe,
            GetLastError());
    return false;
  }
  // 1 ms keeps the resolution without taking a core from the program.
  PollUntil(timeoutMs, [&] {
    HWND windows[kMaxWindows];
    int count = ProcessWindows(&run, windows, kMaxWindows);
    double now = Elapsed(start, frequency);
    if (count > 0 && sample->firstWindowMs < 0) sample->firstWindowMs = now;
    for (int i = 0; i < count && i < kMaxWindows; ++i) {
      if (HasClass(windows[i], kDialogClass)) {
        sample->firstDialogMs = now;
        return true;
      }
    }
    return ProcessEnded(&run);
  }, 1);
  if (sample->firstDialogMs >= 0) {
    Sleep(settleMs);
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(run.process.hProcess, &counters,
                             sizeof(counters))) {
      sample->peakWorkingSet = counters.PeakWorkingSetSize;
    }
  }
  EndProcess(&run);
  return sample->firstDialogMs >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 10;
  int warmup = 1;
  int settleMs = 300;
  int pauseMs = 300;
  const NumberOption options[] = {{"-rounds", &rounds},
                                  {"-warmup", &warmup},
                                  {"-settle", &settleMs},
                                  {"-pause", &pauseMs}};
  const DWORD timeoutMs = 20000;
  Program programs[kMostPrograms];
  int count = 0;
  for (int i = 1; i < argc;) {
    if (!TakeNumberOption(argc, argv, &i, options) &&
        !TakeProgram(argc, argv, &i, programs, &count)) {
      fprintf(stderr,
              "usage: firstwindow [-rounds N] [-warmup N] [-settle MS] "
              "[-pause MS] LABEL EXE FOLDER...\n");
      return 2;
    }
  }
  if (count == 0) return 2;
  int failures = 0;
  printf("label,round,first_window_ms,first_dialog_ms,peak_working_set_bytes\n");
  for (int round = 1 - warmup; round <= rounds; ++round) {
    for (int p = 0; p < count; ++p) {
      Sample sample;
      if (!RunOnce(programs[p], (DWORD)settleMs, timeoutMs, &sample)) {
        ++failures;
      }
      printf("%s,%d,%.2f,%.2f,%llu\n", programs[p].label,
             round < 0 ? 0 : round, sample.firstWindowMs, sample.firstDialogMs,
             (unsigned long long)sample.peakWorkingSet);
      fflush(stdout);
      // The last program's teardown must not overlap the next start.
      Sleep((DWORD)pauseMs);
    }
  }
  return failures == 0 ? 0 : 1;
}
