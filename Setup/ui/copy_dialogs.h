// The windows of the copy of the device files: the folder dialog and the
// progress window. Both are the setup's own dialogs, owned by the backdrop,
// captioned and laid out like the pages, with their words from [texts].
#pragma once

#include <windows.h>

// Posted to the progress window by the copying thread: wParam the share of
// the file done, in thousandths; lParam the file's plain name (a text that
// lives until the copy has ended).
enum { kCopyProgressMessage = WM_APP + 2 };

// Shows the folder dialog, with folder (size characters) in its edit box,
// until the user gives a folder and presses OK (folder then holds it) or
// cancels. Returns 1 for OK, 0 for Cancel or a dialog that could not be
// shown. Main thread.
int AskCopyFolder(wchar_t* folder, int size);

// Opens a progress window from its template (IDD_COPY_PROGRESS, or
// IDD_SERVICE_PROGRESS, which has no bar), modeless and shown; null when it
// could not be made. kCopyProgressMessage sets its name line and its bar.
// Its messages come through the caller's pump; DestroyWindow ends it.
HWND OpenProgressWindow(int templateNumber);
