// The floor: the least a program can do to show a one-page dialog, built with
// the same compiler and size flags as setup.exe. What setup.exe takes beyond
// this, in start-up time, memory and size, is its own.
#include <windows.h>

#include "floor_page.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                   int showCommand) {
  (void)previous;
  (void)commandLine;
  (void)showCommand;
  DialogBoxParamA(instance, MAKEINTRESOURCEA(1), NULL, FloorPage, 0);
  return 0;
}
