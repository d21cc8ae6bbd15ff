// The system's folder picker, for the copy's folder dialog.
#pragma once

#include <windows.h>

// Lets the user pick a folder in the system's picker, owned by owner,
// opened at the folder that folder holds (where it exists), and writes the
// picked path into folder (size characters). Returns 1 when one was
// picked, 0 when the user cancelled or no picker could be shown. The
// picker of Windows Vista and later (IFileOpenDialog with FOS_PICKFOLDERS)
// is asked for first, the older one (SHBrowseForFolder, Windows 2000) where
// that cannot be made; ole32 and shell32 are loaded from the system folder
// when needed, never imported. Main thread.
int PickFolder(HWND owner, wchar_t* folder, int size);
