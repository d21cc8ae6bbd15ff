// The windows of the copy of the device files: the folder dialog and the
// progress window. Both are the setup's own dialogs, owned by the backdrop,
// captioned and laid out like the pages, with their words from [texts].
#pragma once

#include <windows.h>

// Posted to the progress window by the copying thread: wParam's low word
// the share of the whole copy done, in thousandths, its high word the
// file's number from 1; lParam the file's plain name (a text that lives
// until the copy has ended).
enum { kCopyProgressMessage = WM_APP + 2 };

// The progress bar's range: thousandths of the whole copy.
enum { kCopyProgressRange = 1000 };

// Shows the folder dialog, with folder (size characters) in its edit box,
// until the user gives a folder and presses OK (folder then holds it) or
// cancels. Returns 1 for OK, 0 for Cancel or a dialog that could not be
// shown. Main thread.
int AskCopyFolder(wchar_t* folder, int size);

// Opens a progress window from its template, modeless and shown: the
// copy's (IDD_COPY_PROGRESS) for count files on the thread working (null
// when it runs on this one), or the services' mend's (IDD_SERVICE_PROGRESS,
// count 0), which has no bar and no Cancel. Null when it could not be made.
// kCopyProgressMessage sets its name line and its bar; its messages come
// through the caller's pump, which gives it its keys (IsDialogMessage);
// DestroyWindow ends it. While it is open Windows is asked to hold a logoff
// or shut-down; if the session ends anyway the thread working is stopped
// (CopyStopAsked) and awaited before the process goes.
HWND OpenProgressWindow(int templateNumber, int count, HANDLE working);

// Whether the user has asked the copy to stop (Cancel, Escape) or the
// session is ending. Any thread.
int CopyStopAsked();
