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

#include "config/language.h"
#include "config/product.h"
#include "config/texts.h"

enum {
  kTextSmall = 100,  // className
  kLanguageNameSize = 64,  // a language's own name in the chooser
};

struct SetupState {
  HINSTANCE instance;
  HWND backdropWindow;           // owner of every page and page-sequence box
  // Texts in characters. windowTitle is [texts] title or IDS_WINDOW_TITLE:
  // the caption of the backdrop and the pages.
  wchar_t windowTitle[kTitleSize];
  wchar_t className[kTextSmall];    // IDS_CLASS_NAME: the backdrop's class
  wchar_t productLine[kTextLarge];  // "<title> <version>"
  wchar_t headerText[kTextLarge];   // header of the page that is open
  // The banner's words in the run's language (ReadBannerWords), word
  // FixedText at [word - kFirstBannerWord]; empty: no word there.
  wchar_t bannerWords[kBannerWordCount][kBannerWordSize];
  // [general] maker and makermark in the run's language; an empty maker:
  // the banner's own maker's name and registered sign.
  wchar_t maker[kBannerWordSize];
  wchar_t makerMark[kBannerWordSize];
  HICON bannerIcon;              // may be null: pages then draw no icon
  ComponentSlot components[kComponentCount];
  int selectionMask;             // bit componentBits[i] set: slot i selected
  int installOk;                 // 1 until a launch of the app manager fails
  // Set by the worker instead of telling the set-up message, when setup.ini
  // has [general] copyfallback=1 and no application manager was found: the
  // install phase then offers to copy the device files. Read by the main
  // thread after the worker's end, as installOk.
  int appManagerMissing;
  // After a copy of the device files: what the final page shows in place of
  // the success or failure text (main thread; never released). Null: no
  // copy was made.
  wchar_t* copiedReport;
  UINT boxReading;  // MB_RTLREADING | MB_RIGHT when the setup reads right
                    // to left, else 0: added to every message box's style
  // The languages setup.ini carries, for the chooser: entry 0 the base
  // sections (under [general] baselanguage, else "en"), then each variant's
  // tag; none when it carries no variants. languageChoice is the entry in
  // use, languageNames their own names once the chooser is to be shown.
  wchar_t languageTags[kLanguageMax + 1][kLanguageTagSize];
  wchar_t languageNames[kLanguageMax + 1][kLanguageNameSize];
  int languageCount;
  int languageChoice;
};

extern SetupState setupState;

// Pages in the order the wizard shows them; the final page is not here.
extern const int pageSequence[4];
// Indexed by slot (component 1 is index 0): IDC_COMPONENT1 to IDC_COMPONENT5,
// whose numbers are not ascending (see res/resource.h).
extern const int checkboxIds[kComponentCount];
