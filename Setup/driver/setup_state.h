// The one process-wide record that every part of the setup shares.
//
// Two threads touch it: the main thread (start-up, backdrop, pages, message
// pump) and the installation worker. No lock guards it; the order of events
// keeps them apart. The main thread last writes selectionMask on the
// selection page, before the worker exists; the worker alone writes
// installOk; the main thread reads installOk only after it has seen the
// worker's thread end.
#pragma once

#include <windows.h>

enum {
  kTextSmall = 100,   // windowTitle, className
  kTextSlot = 255,    // a component's label and description file name
  kTextLarge = 1000,  // productLine, headerText
  kComponentCount = 5
};

struct ComponentSlot {
  char label[kTextSlot];    // text beside the check box; empty: not offered
  char iniName[kTextSlot];  // description file, relative to the current dir
  // The name in setup.ini did not fit iniName. The slot then holds no name at
  // all rather than a cut one, which could name some other file; the worker
  // fails the component with a message instead of skipping it.
  int iniNameTooLong;
};

struct SetupState {
  HINSTANCE instance;
  HWND backdropWindow;           // owner of every page and page-sequence box
  char windowTitle[kTextSmall];  // IDS_WINDOW_TITLE: backdrop, pages
  char className[kTextSmall];    // IDS_CLASS_NAME: the backdrop's class
  char productLine[kTextLarge];  // "<title> <version>"
  char headerText[kTextLarge];   // header of the page that is open
  HICON bannerIcon;              // may be null: pages then draw no icon
  ComponentSlot components[kComponentCount];
  int selectionMask;             // bit componentBits[i] set: slot i selected
  int installOk;                 // 1 until a launch of the app manager fails
};

extern SetupState setupState;

// Pages in the order the wizard shows them; the final page is not here.
extern const int pageSequence[4];
// Indexed by slot (component 1 is index 0): IDC_COMPONENT1 to IDC_COMPONENT5,
// whose numbers are not ascending (see res/resource.h).
extern const int checkboxIds[kComponentCount];
extern const int componentBits[kComponentCount];

// Copies src into a field of fieldSize bytes, cutting it to fit.
void CopyToField(char* field, int fieldSize, const char* src);
