#include "ui/copy_dialogs.h"

#include <commctrl.h>

#include "config/escape.h"
#include "config/settings.h"
#include "config/texts.h"
#include "driver/setup_state.h"
#include "ui/folder_picker.h"
#include "ui/page.h"

// The folder dialog's text; one dialog is open at a time.
static wchar_t* askedFolder;
static int askedSize;

// The progress window's copy: how many files, the thread copying them,
// the number of the file shown (its text is set once per file) and whether
// a stop was asked for, which the copying thread reads.
static struct {
  int count;
  HANDLE copying;
  int shownFile;
  volatile LONG stop;
} progressView;

// Windows Vista's calls that tell the user, at logoff or shut-down, why a
// window holds the session up.
typedef BOOL(WINAPI* BlockReasonCreateFn)(HWND, LPCWSTR);
typedef BOOL(WINAPI* BlockReasonDestroyFn)(HWND);

static void TakeTheLook(HWND dialog) {
  SetWindowTextW(dialog, setupState.windowTitle);
  ApplyTemplateTexts(dialog);
}

// A path reads left to right also in a dialog laid out from the right: in
// a mirrored edit box its leading or trailing separator takes the
// paragraph's direction ("E:\" shows as "\:E"). The box alone is laid
// out and read left to right; its place in the dialog stays mirrored.
static void ReadPathLeftToRight(HWND box) {
  LONG style = GetWindowLongW(box, GWL_EXSTYLE);
  SetWindowLongW(box, GWL_EXSTYLE,
                 style & ~(WS_EX_LAYOUTRTL | WS_EX_RTLREADING | WS_EX_RIGHT |
                           WS_EX_LEFTSCROLLBAR));
}

static INT_PTR OnFolderInit(HWND dialog) {
  TakeTheLook(dialog);
  ReadPathLeftToRight(GetDlgItem(dialog, IDC_COPY_FOLDER));
  SendDlgItemMessageW(dialog, IDC_COPY_FOLDER, EM_LIMITTEXT,
                      (WPARAM)(askedSize - 1), 0);
  SetDlgItemTextW(dialog, IDC_COPY_FOLDER, askedFolder);
  // The focus goes to the first tab stop, the edit box, with its text
  // selected.
  return TRUE;
}

// Whether text holds more than blanks.
static int SaysSomething(const wchar_t* text) {
  for (; *text != 0; ++text) {
    if (*text != ' ' && *text != '\t') return 1;
  }
  return 0;
}

// OK: the folder given, or a box owned by the dialog saying that one is
// needed, and the dialog stays.
static void OnFolderOk(HWND dialog) {
  GetDlgItemTextW(dialog, IDC_COPY_FOLDER, askedFolder, askedSize);
  if (SaysSomething(askedFolder)) {
    EndDialog(dialog, IDOK);
    return;
  }
  wchar_t* text = ReadFixedText(kFixedCopyNoFolder);
  MessageBoxW(dialog, text, setupState.windowTitle,
              MB_ICONEXCLAMATION | setupState.boxReading);
  ReleaseSettingText(text);
  SetFocus(GetDlgItem(dialog, IDC_COPY_FOLDER));
}

// The picker opens where the box points; what it gives goes into the box
// whole, however long (OK then says when a path is too long).
static void OnBrowse(HWND dialog) {
  GetDlgItemTextW(dialog, IDC_COPY_FOLDER, askedFolder, askedSize);
  if (PickFolder(dialog, askedFolder, askedSize)) {
    SetDlgItemTextW(dialog, IDC_COPY_FOLDER, askedFolder);
  }
  SetFocus(GetDlgItem(dialog, IDC_COPY_FOLDER));
}

static INT_PTR OnFolderCommand(HWND dialog, int item) {
  switch (item) {
    case IDOK:
      OnFolderOk(dialog);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case IDC_BROWSE:
      OnBrowse(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

static INT_PTR CALLBACK CopyFolderProc(HWND dialog, UINT message,
                                       WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  switch (message) {
    case WM_INITDIALOG:
      return OnFolderInit(dialog);
    case WM_COMMAND:
      return OnFolderCommand(dialog, LOWORD(wParam));
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return FollowReadingOrder(dialog, (HDC)wParam);
    default:
      return FALSE;
  }
}

int AskCopyFolder(wchar_t* folder, int size) {
  askedFolder = folder;
  askedSize = size;
  const DLGTEMPLATE* laidOut = LaidOutTemplate(IDD_COPY_FOLDER);
  if (laidOut == NULL) return 0;
  return DialogBoxIndirectParamW(setupState.instance, laidOut,
                                 setupState.backdropWindow, CopyFolderProc,
                                 0) == IDOK;
}

static FARPROC User32Function(const char* name) {
  return GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
}

// Asks Windows to hold a logoff or shut-down while the copy runs, giving
// the window's label as the reason; Windows XP has no such call and only
// asks the window (WM_QUERYENDSESSION).
static void HoldTheSession(HWND dialog) {
  BlockReasonCreateFn create =
      (BlockReasonCreateFn)(void*)User32Function("ShutdownBlockReasonCreate");
  wchar_t reason[256];
  GetDlgItemTextW(dialog, IDC_UNNUMBERED_TEXT, reason, 256);
  if (create != NULL) create(dialog, reason);
}

static INT_PTR OnProgressInit(HWND dialog) {
  TakeTheLook(dialog);
  progressView.shownFile = 0;
  progressView.stop = 0;
  SendDlgItemMessageW(dialog, IDC_COPY_BAR, PBM_SETRANGE32, 0,
                      kCopyProgressRange);
  HoldTheSession(dialog);
  // The focus goes to the first tab stop, Cancel.
  return TRUE;
}

// "File k of n: name" as [texts] copyfileof words it.
static void ShowFile(HWND dialog, int number, const wchar_t* name) {
  wchar_t numbers[2][12];
  wsprintfW(numbers[0], L"%d", number);
  wsprintfW(numbers[1], L"%d", progressView.count);
  const wchar_t* values[3] = {numbers[0], numbers[1], name};
  wchar_t* pattern = ReadFixedText(kFixedCopyFileOf);
  wchar_t shown[MAX_PATH + 256];
  FillMarkers(shown, MAX_PATH + 256, pattern, values, 3);
  ReleaseSettingText(pattern);
  SetDlgItemTextW(dialog, IDC_COPY_FILE, shown);
}

static INT_PTR OnProgress(HWND dialog, WPARAM wParam, const wchar_t* name) {
  int number = HIWORD(wParam);
  if (number == 0) {
    // A step of the services' mend: the service's name alone.
    SetDlgItemTextW(dialog, IDC_COPY_FILE, name);
  } else if (number != progressView.shownFile) {
    ShowFile(dialog, number, name);
    progressView.shownFile = number;
  }
  SendDlgItemMessageW(dialog, IDC_COPY_BAR, PBM_SETPOS, LOWORD(wParam), 0);
  return TRUE;
}

// Cancel or Escape: the copy stops at its next chunk; the window stays until
// it has.
static void OnStop(HWND dialog) {
  InterlockedExchange(&progressView.stop, 1);
  EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
}

// A logoff or shut-down is asked for: not while a file is half written.
static INT_PTR OnQueryEndSession(HWND dialog) {
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, FALSE);
  return TRUE;
}

// The session ends anyway: the process goes when this returns, so the copy
// is stopped here and awaited, and its temporary file removed by it.
static INT_PTR OnEndSession(HWND dialog, BOOL ending) {
  if (ending) {
    OnStop(dialog);
    if (progressView.copying != NULL) {
      WaitForSingleObject(progressView.copying, INFINITE);
    }
  }
  return TRUE;
}

static void OnProgressDestroy(HWND dialog) {
  BlockReasonDestroyFn destroy =
      (BlockReasonDestroyFn)(void*)User32Function("ShutdownBlockReasonDestroy");
  if (destroy != NULL) destroy(dialog);
}

static INT_PTR CALLBACK CopyProgressProc(HWND dialog, UINT message,
                                         WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnProgressInit(dialog);
    case kCopyProgressMessage:
      return OnProgress(dialog, wParam, (const wchar_t*)lParam);
    case WM_COMMAND:
      if (LOWORD(wParam) != IDCANCEL) return FALSE;
      OnStop(dialog);
      return TRUE;
    case WM_QUERYENDSESSION:
      return OnQueryEndSession(dialog);
    case WM_ENDSESSION:
      return OnEndSession(dialog, (BOOL)wParam);
    case WM_DESTROY:
      OnProgressDestroy(dialog);
      return FALSE;
    case WM_CTLCOLORSTATIC:
      return FollowReadingOrder(dialog, (HDC)wParam);
    default:
      return FALSE;
  }
}

HWND OpenProgressWindow(int templateNumber, int count, HANDLE working) {
  progressView.count = count;
  progressView.copying = working;
  const DLGTEMPLATE* laidOut = LaidOutTemplate(templateNumber);
  if (laidOut == NULL) return NULL;
  HWND window = CreateDialogIndirectParamW(setupState.instance, laidOut,
                                           setupState.backdropWindow,
                                           CopyProgressProc, 0);
  if (window != NULL) ShowWindow(window, SW_SHOW);
  return window;
}

int CopyStopAsked() { return progressView.stop != 0; }
