// The numeric options of the bench programs ("-rounds 20"), read the same
// way by each of them.
#pragma once

#include <stdlib.h>
#include <string.h>

struct NumberOption {
  const char* name;  // with its dash: "-rounds"
  int* value;
};

// When argv[*i] names one of the options and a number follows it, stores the
// number, moves *i past both and returns true; else leaves all as it is.
template <int N>
bool TakeNumberOption(int argc, char** argv, int* i,
                      const NumberOption (&options)[N]) {
  if (*i + 1 >= argc) return false;
  for (const NumberOption& option : options) {
    if (strcmp(argv[*i], option.name) == 0) {
      *option.value = atoi(argv[*i + 1]);
      *i += 2;
      return true;
    }
  }
  return false;
}

// A program to start: its label in the output, its exe and the folder it
// starts in.
struct Program {
  const char* label;
  const char* exe;
  const char* folder;
};
enum { kMostPrograms = 16 };

// Takes "LABEL EXE FOLDER" at argv[*i] as programs[*count] when all three
// are there and there is room, moving *i past them; else returns false.
inline bool TakeProgram(int argc, char** argv, int* i, Program* programs,
                        int* count) {
  if (*i + 2 >= argc || *count >= kMostPrograms) return false;
  programs[*count].label = argv[*i];
  programs[*count].exe = argv[*i + 1];
  programs[*count].folder = argv[*i + 2];
  ++*count;
  *i += 3;
  return true;
}
