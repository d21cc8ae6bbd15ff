#include "ui/folder_picker.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "ui/system_library.h"

// Written here rather than taken from the uuid library, which the setup does
// not link.
static const CLSID kFileOpenDialogClass = {
    0xDC1C5A9C, 0xE88A, 0x4DDE, {0xA5, 0xA1, 0x60, 0xF8, 0x2A, 0x20, 0xAE, 0xF7}};
static const IID kFileOpenDialogInterface = {
    0xD57C7288, 0xD4AD, 0x4768, {0xBE, 0x02, 0x9D, 0x96, 0x95, 0x32, 0xD9, 0x60}};
static const IID kShellItemInterface = {
    0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};

typedef HRESULT(WINAPI* OleInitializeFn)(void*);
typedef HRESULT(WINAPI* CoCreateInstanceFn)(REFCLSID, IUnknown*, DWORD, REFIID,
                                            void**);
typedef void(WINAPI* CoTaskMemFreeFn)(void*);
typedef HRESULT(WINAPI* ItemFromPathFn)(const wchar_t*, IBindCtx*, REFIID,
                                        void**);
typedef LPITEMIDLIST(WINAPI* BrowseFn)(BROWSEINFOW*);
typedef BOOL(WINAPI* PathFromListFn)(LPCITEMIDLIST, wchar_t*);

struct Com {
  CoCreateInstanceFn create;
  CoTaskMemFreeFn free;
};

// Opens the picker in folder, where the folder dialog's box points, when it
// names one that exists (SHCreateItemFromParsingName, Windows Vista, as the
// picker itself); else the picker starts where it would.
static void StartIn(IFileOpenDialog* dialog, const wchar_t* folder) {
  HMODULE shell = LoadSystemLibrary(L"shell32.dll");
  ItemFromPathFn itemOf =
      shell == NULL ? NULL
                    : (ItemFromPathFn)(void*)GetProcAddress(
                          shell, "SHCreateItemFromParsingName");
  IShellItem* item = NULL;
  if (itemOf == NULL || folder[0] == 0 ||
      itemOf(folder, NULL, kShellItemInterface, (void**)&item) != S_OK ||
      item == NULL) {
    return;
  }
  dialog->SetFolder(item);
  item->Release();
}

// The older picker's start: the folder in the box selected once it is up
// (posted: the text lives until the picker returns).
static int CALLBACK OnBrowserEvent(HWND window, UINT event, LPARAM parameter,
                                   LPARAM folder) {
  (void)parameter;
  if (event == BFFM_INITIALIZED && ((const wchar_t*)folder)[0] != 0) {
    PostMessageW(window, BFFM_SETSELECTIONW, TRUE, folder);
  }
  return 0;
}

// The picker of Windows Vista and later. Returns 1 when a folder was
// picked; *shown says whether the picker came up at all.
static int PickWithFileDialog(const Com* com, HWND owner, wchar_t* folder,
                              int size, int* shown) {
  IFileOpenDialog* dialog = NULL;
  *shown = 0;
  if (com->create(kFileOpenDialogClass, NULL, CLSCTX_INPROC_SERVER,
                  kFileOpenDialogInterface, (void**)&dialog) != S_OK ||
      dialog == NULL) {
    return 0;
  }
  int picked = 0;
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
  StartIn(dialog, folder);
  HRESULT result = dialog->Show(owner);
  *shown = result == S_OK || result == HRESULT_FROM_WIN32(ERROR_CANCELLED);
  IShellItem* item = NULL;
  if (result == S_OK && dialog->GetResult(&item) == S_OK && item != NULL) {
    wchar_t* path = NULL;
    if (item->GetDisplayName(SIGDN_FILESYSPATH, &path) == S_OK &&
        path != NULL) {
      picked = lstrlenW(path) < size;
      if (picked) lstrcpyW(folder, path);
      com->free(path);
    }
    item->Release();
  }
  dialog->Release();
  return picked;
}

// The picker of Windows 2000 and XP.
static int PickWithBrowser(const Com* com, HWND owner, wchar_t* folder,
                           int size) {
  HMODULE shell = LoadSystemLibrary(L"shell32.dll");
  if (shell == NULL) return 0;
  BrowseFn browse = (BrowseFn)(void*)GetProcAddress(shell, "SHBrowseForFolderW");
  PathFromListFn pathOf =
      (PathFromListFn)(void*)GetProcAddress(shell, "SHGetPathFromIDListW");
  if (browse == NULL || pathOf == NULL) return 0;
  wchar_t path[MAX_PATH];
  BROWSEINFOW info = {};
  info.hwndOwner = owner;
  info.pszDisplayName = path;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = OnBrowserEvent;
  info.lParam = (LPARAM)folder;
  LPITEMIDLIST list = browse(&info);
  if (list == NULL) return 0;
  int picked = pathOf(list, path) && lstrlenW(path) < size;
  if (picked) lstrcpyW(folder, path);
  com->free(list);
  return picked;
}

// Whether this thread's apartment is ready for both pickers. OLE is
// started once, at the first Browse, and kept for the life of the process:
// CoUninitialize after a pick would unload the shell extensions the picker
// loaded while they may still own windows or threads, and the older picker
// wants OLE, not only COM.
static int OleStarted(HMODULE ole) {
  static int started;
  if (!started) {
    OleInitializeFn initialize =
        (OleInitializeFn)(void*)GetProcAddress(ole, "OleInitialize");
    started = initialize != NULL && SUCCEEDED(initialize(NULL));
  }
  return started;
}

int PickFolder(HWND owner, wchar_t* folder, int size) {
  HMODULE ole = LoadSystemLibrary(L"ole32.dll");
  if (ole == NULL || !OleStarted(ole)) return 0;
  Com com = {(CoCreateInstanceFn)(void*)GetProcAddress(ole, "CoCreateInstance"),
             (CoTaskMemFreeFn)(void*)GetProcAddress(ole, "CoTaskMemFree")};
  if (com.create == NULL || com.free == NULL) return 0;
  int shown = 0;
  int picked = PickWithFileDialog(&com, owner, folder, size, &shown);
  if (!shown) picked = PickWithBrowser(&com, owner, folder, size);
  return picked;
}
