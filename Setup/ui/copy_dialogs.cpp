#include "ui/copy_dialogs.h"

#include <commctrl.h>

#include "config/settings.h"
#include "config/texts.h"
#include "driver/setup_state.h"
#include "ui/folder_picker.h"
#include "ui/page.h"

// The progress bar's range: thousandths of the file being copied.
enum { kProgressRange = 1000 };

// The folder dialog's text; one dialog is open at a time.
static wchar_t* askedFolder;
static int askedSize;

// The name the progress window shows, to set its text once per file.
static const wchar_t* shownName;

static void TakeTheLook(HWND dialog) {
  SetWindowTextW(dialog, setupState.windowTitle);
  ApplyTemplateTexts(dialog);
}

static INT_PTR OnFolderInit(HWND dialog) {
  TakeTheLook(dialog);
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

static void OnBrowse(HWND dialog) {
  wchar_t picked[MAX_PATH];
  if (PickFolder(dialog, picked, MAX_PATH)) {
    SetDlgItemTextW(dialog, IDC_COPY_FOLDER, picked);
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

static INT_PTR OnProgressInit(HWND dialog) {
  TakeTheLook(dialog);
  shownName = NULL;
  SendDlgItemMessageW(dialog, IDC_COPY_BAR, PBM_SETRANGE32, 0, kProgressRange);
  return FALSE;
}

static INT_PTR OnProgress(HWND dialog, unsigned permille,
                          const wchar_t* name) {
  if (name != shownName) {
    SetDlgItemTextW(dialog, IDC_COPY_FILE, name);
    shownName = name;
  }
  SendDlgItemMessageW(dialog, IDC_COPY_BAR, PBM_SETPOS, permille, 0);
  return TRUE;
}

static INT_PTR CALLBACK CopyProgressProc(HWND dialog, UINT message,
                                         WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnProgressInit(dialog);
    case kCopyProgressMessage:
      return OnProgress(dialog, (unsigned)wParam, (const wchar_t*)lParam);
    case WM_CTLCOLORSTATIC:
      return FollowReadingOrder(dialog, (HDC)wParam);
    default:
      return FALSE;
  }
}

HWND OpenProgressWindow(int templateNumber) {
  const DLGTEMPLATE* laidOut = LaidOutTemplate(templateNumber);
  if (laidOut == NULL) return NULL;
  HWND window = CreateDialogIndirectParamW(setupState.instance, laidOut,
                                           setupState.backdropWindow,
                                           CopyProgressProc, 0);
  if (window != NULL) ShowWindow(window, SW_SHOW);
  return window;
}
