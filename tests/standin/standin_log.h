// The stand-in's log, as the stand-in writes it and the tests read it: per
// run a line "cmd=<command line>" first, then "cwd=<current directory>",
// and "end" when the run ended by itself.
#pragma once

// Runs logged so far: one "cmd=" line at the start of a line per run.
inline int CountLoggedRuns(const char* log) {
  int runs = 0;
  for (const char* p = log; *p; ++p) {
    if ((p == log || p[-1] == '\n') && p[0] == 'c' && p[1] == 'm' &&
        p[2] == 'd' && p[3] == '=') {
      ++runs;
    }
  }
  return runs;
}
