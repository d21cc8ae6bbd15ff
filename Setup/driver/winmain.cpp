// Entry point: reads what stays fixed for the run, puts up the backdrop,
// runs the wizard and, after Install, the install phase. Exit code 0 always.
#include "config/product.h"
#include "config/settings.h"
#include "config/texts.h"
#include "driver/driver.h"
#include "driver/language_choice.h"
#include "driver/marks.h"
#include "driver/reading_direction.h"
#include "driver/setup_state.h"
#include "res/resource.h"
#include "ui/backdrop.h"
#include "ui/page.h"
#include "ui/system_library.h"

// Setups are started from download folders, where a planted DLL named like a
// system one would run with the user's rights. Where Windows offers it
// (Windows 8, or 7 with KB2533623) take the application folder and the
// current directory out of the DLL search before anything loads a DLL.
static void RestrictDllSearch() {
  typedef BOOL(WINAPI * SetDirsFn)(DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  SetDirsFn setDirs =
      (SetDirsFn)(void*)GetProcAddress(kernel, "SetDefaultDllDirectories");
  if (setDirs != NULL) setDirs(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// comctl32 is not imported but loaded by its full path in the system folder,
// so that a comctl32.dll beside setup.exe is never used, on any Windows.
static void InitCommonControlsFromSystem() {
  HMODULE comctl = LoadSystemLibrary(L"comctl32.dll");
  Mark("comctl32 loaded");
  if (comctl == NULL) return;
  typedef void(WINAPI * InitFn)(void);
  InitFn init = (InitFn)(void*)GetProcAddress(comctl, "InitCommonControls");
  if (init != NULL) init();
}

// The caption of the backdrop and the pages: [texts] title, else the string
// table's.
static void ChooseWindowTitle(HINSTANCE instance) {
  wchar_t* title = ReadFixedText(kFixedTitle);
  if (title[0] != 0) {
    CopyToField(setupState.windowTitle, kTitleSize, title);
  } else {
    LoadStringW(instance, IDS_WINDOW_TITLE, setupState.windowTitle,
                kTitleSize);
  }
  ReleaseSettingText(title);
}

// What stays fixed for the run once its language is known: the product
// line, the banner's words, the banner icon, the components and their
// default selection, the caption.
static void ReadRunSettings(HINSTANCE instance) {
  ReadProductLine(setupState.productLine);
  ReadBannerWords();
  setupState.bannerIcon = LoadBannerIcon(0, 0);
  setupState.selectionMask = ReadComponents(setupState.components);
  Mark("settings read");
  ChooseWindowTitle(instance);
}

// The user picked a language in the chooser: what was read for the run is
// read again in it, and the backdrop shows it.
static void TakeChosenLanguage(HINSTANCE instance) {
  if (setupState.bannerIcon != NULL) DestroyIcon(setupState.bannerIcon);
  // ReadComponents fills zeroed slots.
  ZeroMemory(setupState.components, sizeof(setupState.components));
  ReadRunSettings(instance);
  FollowReadingDirection();
  SetWindowTextW(setupState.backdropWindow, setupState.windowTitle);
  RetellBanner();
  InvalidateRect(setupState.backdropWindow, NULL, FALSE);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine,
                    int showCommand) {
  (void)previous;
  (void)commandLine;
  (void)showCommand;
  Mark("WinMain");
  // As Microsoft recommends for every program: an empty card reader's slot
  // or a card pulled mid-copy fails the call instead of raising Windows'
  // own system-modal "There is no disk in the drive" box behind the
  // backdrop. The modes already set (SEM_NOOPENFILEERRORBOX...) stay.
  SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS);
  setupState.installOk = 1;
  RestrictDllSearch();
  InitCommonControlsFromSystem();
  Mark("common controls initialised");
  int askLanguage = ChooseLanguage();
  FollowReadingDirection();
  ReadRunSettings(instance);
  LoadStringW(instance, IDS_CLASS_NAME, setupState.className, kTextSmall);
  RegisterBackdropClass(instance, setupState.className);
  Mark("class registered");
  setupState.instance = instance;
  setupState.backdropWindow =
      CreateBackdrop(instance, setupState.className, setupState.windowTitle);
  int goOn = setupState.backdropWindow != NULL;
  if (goOn && askLanguage) {
    goOn = RunLanguageChooser();
    if (goOn) TakeChosenLanguage(instance);
  }
  if (goOn && RunPageSequence() == kOutcomeInstall) RunInstallPhase();
  if (setupState.bannerIcon != NULL) DestroyIcon(setupState.bannerIcon);
  return 0;
}

// The process starts here, not in the C runtime's start-up code, which setup
// does not link: it has no static constructors, atexit handlers or argv to
// prepare, and that code would cost more room than the whole program.
// Windows before 8 gives 32-bit programs a 4-byte aligned stack; realign it.
extern "C" __attribute__((force_align_arg_pointer)) void SetupEntry() {
  ExitProcess((UINT)wWinMain(GetModuleHandleW(NULL), NULL, GetCommandLineW(),
                             SW_SHOWDEFAULT));
}
