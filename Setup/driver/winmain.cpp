// Entry point: reads what stays fixed for the run, puts up the backdrop,
// runs the wizard and, after Install, the install phase. Exit code 0 always.
#include "config/settings.h"
#include "driver/driver.h"
#include "driver/setup_state.h"
#include "res/resource.h"
#include "ui/backdrop.h"

// Setups are started from download folders, where a planted DLL named like a
// system one would run with the user's rights. Where Windows offers it
// (Windows 8, or 7 with KB2533623) take the application folder and the
// current directory out of the DLL search before anything loads a DLL.
static void RestrictDllSearch() {
  typedef BOOL(WINAPI * SetDirsFn)(DWORD);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  SetDirsFn setDirs =
      (SetDirsFn)(void*)GetProcAddress(kernel, "SetDefaultDllDirectories");
  if (setDirs != NULL) setDirs(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// comctl32 is not imported but loaded by its full path in the system folder,
// so that a comctl32.dll beside setup.exe is never used, on any Windows.
static void InitCommonControlsFromSystem() {
  char path[MAX_PATH + 16];
  UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  lstrcatA(path, "\\comctl32.dll");
  HMODULE comctl = LoadLibraryA(path);
  if (comctl == NULL) return;
  typedef void(WINAPI * InitFn)(void);
  InitFn init = (InitFn)(void*)GetProcAddress(comctl, "InitCommonControls");
  if (init != NULL) init();
}

static void ReadProductLine() {
  char* title = ReadSettingText("general", "title");
  char* version = ReadSettingText("general", "version");
  // wsprintfA stops at 1024 bytes and productLine holds 1000.
  CopyToField(setupState.productLine, kTextLarge, title);
  int length = lstrlenA(setupState.productLine);
  if (length < kTextLarge - 1) {
    setupState.productLine[length] = ' ';
    CopyToField(setupState.productLine + length + 1, kTextLarge - length - 1,
                version);
  }
  ReleaseSettingText(title);
  ReleaseSettingText(version);
}

static void LoadBannerIcon() {
  char* name = ReadSettingName("dialog", "bannericon");
  setupState.bannerIcon =
      (HICON)LoadImageA(NULL, name, IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
  ReleaseSettingText(name);
}

static void ReadComponents() {
  for (int n = 1; n <= kComponentCount; ++n) {
    ComponentSlot* slot = &setupState.components[n - 1];
    char key[8];
    wsprintfA(key, "text%d", n);
    char* label = ReadSettingText("selectiondlg", key);
    CopyToField(slot->label, kTextSlot, label);
    ReleaseSettingText(label);

    wsprintfA(key, "ini%d", n);
    char* iniName = ReadSettingName("selectiondlg", key);
    if (lstrlenA(iniName) < kTextSlot) {
      lstrcpyA(slot->iniName, iniName);
    } else {
      slot->iniNameTooLong = 1;
    }
    ReleaseSettingText(iniName);

    if (slot->label[0] != '\0') setupState.selectionMask |= componentBits[n - 1];
  }
}

void RegisterBackdropClass(HINSTANCE instance) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = BackdropWndProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SETUP));
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.lpszClassName = setupState.className;
  windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SETUP));
  RegisterClassExA(&windowClass);
}

// Covers the desktop and stands on top. The show command the starter asked
// for is ignored: the backdrop is always shown.
static HWND CreateBackdrop(HINSTANCE instance) {
  HWND backdrop = CreateWindowExA(0, setupState.className,
                                  setupState.windowTitle, WS_POPUP | WS_VISIBLE,
                                  CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, NULL, NULL,
                                  instance, NULL);
  if (backdrop == NULL) return NULL;
  ShowWindow(backdrop, SW_SHOW);
  UpdateWindow(backdrop);
  RECT desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  SetWindowPos(backdrop, HWND_TOP, desktop.left, desktop.top, desktop.right,
               desktop.bottom, SWP_SHOWWINDOW);
  return backdrop;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                   int showCommand) {
  (void)previous;
  (void)commandLine;
  (void)showCommand;
  setupState.installOk = 1;
  RestrictDllSearch();
  InitCommonControlsFromSystem();
  ReadProductLine();
  LoadBannerIcon();
  ReadComponents();
  LoadStringA(instance, IDS_WINDOW_TITLE, setupState.windowTitle, kTextSmall);
  LoadStringA(instance, IDS_CLASS_NAME, setupState.className, kTextSmall);
  RegisterBackdropClass(instance);
  setupState.instance = instance;
  setupState.backdropWindow = CreateBackdrop(instance);
  if (setupState.backdropWindow != NULL &&
      RunPageSequence() == kOutcomeInstall) {
    RunInstallPhase();
  }
  if (setupState.bannerIcon != NULL) DestroyIcon(setupState.bannerIcon);
  return 0;
}

// The process starts here, not in the C runtime's start-up code, which setup
// does not link: it has no static constructors, atexit handlers or argv to
// prepare, and that code would cost more room than the whole program.
// Windows before 8 gives 32-bit programs a 4-byte aligned stack; realign it.
extern "C" __attribute__((force_align_arg_pointer)) void SetupEntry() {
  ExitProcess((UINT)WinMain(GetModuleHandleA(NULL), NULL, GetCommandLineA(),
                            SW_SHOWDEFAULT));
}
