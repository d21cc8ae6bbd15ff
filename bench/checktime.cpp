// Time setupcheck.exe takes on several product folders, run in turn in one
// Wine session, so that the runs share its load and caches.
//
//   checktime.exe [-rounds N] [-warmup N] [-timeout S] CHECKEXE
//                 LABEL FOLDER [LABEL FOLDER ...]
//
// Each round checks every folder once, in the order given. A run is timed
// from just before CreateProcess until the process has ended; its output is
// read through a pipe as it comes, so that a full pipe never holds it up.
// Warm-up rounds are printed as round 0. One CSV line per run on stdout:
//   label,round,ms,exit_code,summary
// summary is setupcheck's last line ("N errors, M warnings"), which shows
// the run checked what it was given; ms is -1 for a run stopped at the
// time-out.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "options.h"

namespace {

struct Folder {
  const char* label;
  const char* path;
};

struct Run {
  double ms;
  DWORD exitCode;
  std::string lastLine;
};

struct Reader {
  HANDLE pipe;
  std::string text;
};

DWORD WINAPI ReadAll(void* parameter) {
  Reader* reader = (Reader*)parameter;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(reader->pipe, buffer, sizeof buffer, &got, NULL) && got > 0) {
    reader->text.append(buffer, got);
  }
  return 0;
}

std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return "";
  size_t start = text.find_last_of('\n', end);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, end + 1 - start);
}

bool CheckOnce(const char* exe, const Folder& folder, DWORD timeoutMs,
               Run* run) {
  run->ms = -1;
  run->exitCode = 0;
  run->lastLine.clear();
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
  HANDLE outRead;
  HANDLE outWrite;
  if (!CreatePipe(&outRead, &outWrite, &inherit, 1 << 16)) return false;
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outWrite;
  startup.hStdError = outWrite;
  std::string commandLine =
      std::string("\"") + exe + "\" \"" + folder.path + "\"";
  Reader reader = {outRead, ""};
  HANDLE thread = CreateThread(NULL, 0, ReadAll, &reader, 0, NULL);
  LARGE_INTEGER frequency;
  LARGE_INTEGER start;
  LARGE_INTEGER end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  PROCESS_INFORMATION process;
  bool started = CreateProcessA(exe, &commandLine[0], NULL, NULL, TRUE,
                                CREATE_NO_WINDOW, NULL, folder.path, &startup,
                                &process) != 0;
  CloseHandle(outWrite);
  bool ended = false;
  if (started) {
    ended = WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0;
    QueryPerformanceCounter(&end);
    if (!ended) TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run->exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    fprintf(stderr, "checktime: cannot start %s (error %lu)\n", exe,
            GetLastError());
  }
  // Every writer is gone, so the reader sees the pipe's end.
  if (thread != NULL) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  CloseHandle(outRead);
  if (ended) {
    run->ms = (double)(end.QuadPart - start.QuadPart) * 1000.0 /
              (double)frequency.QuadPart;
  }
  run->lastLine = LastLine(reader.text);
  return ended;
}

// The line as one CSV field: quoted, its quotes doubled.
std::string CsvField(const std::string& text) {
  std::string field = "\"";
  for (char c : text) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 5;
  int warmup = 1;
  int timeoutSeconds = 600;
  const NumberOption options[] = {{"-rounds", &rounds},
                                  {"-warmup", &warmup},
                                  {"-timeout", &timeoutSeconds}};
  const char* exe = NULL;
  Folder folders[16];
  int count = 0;
  for (int i = 1; i < argc;) {
    if (TakeNumberOption(argc, argv, &i, options)) {
      continue;
    } else if (exe == NULL) {
      exe = argv[i];
      i += 1;
    } else if (i + 1 < argc && count < 16) {
      folders[count].label = argv[i];
      folders[count].path = argv[i + 1];
      ++count;
      i += 2;
    } else {
      count = 0;
      break;
    }
  }
  if (exe == NULL || count == 0) {
    fprintf(stderr,
            "usage: checktime [-rounds N] [-warmup N] [-timeout S] CHECKEXE "
            "LABEL FOLDER...\n");
    return 2;
  }
  int failures = 0;
  printf("label,round,ms,exit_code,summary\n");
  for (int round = 1 - warmup; round <= rounds; ++round) {
    for (int f = 0; f < count; ++f) {
      Run run;
      if (!CheckOnce(exe, folders[f], (DWORD)timeoutSeconds * 1000, &run)) {
        ++failures;
      }
      printf("%s,%d,%.2f,%lu,%s\n", folders[f].label, round < 0 ? 0 : round,
             run.ms, run.exitCode, CsvField(run.lastLine).c_str());
      fflush(stdout);
    }
  }
  return failures == 0 ? 0 : 1;
}
