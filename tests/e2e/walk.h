// Steps shared by the programs that walk a product folder's setup to take
// pictures of it under Xvfb (demo_walk for scripts/demo, preview_walk for
// scripts/preview): the screen saved as a BMP file, and the walk forward
// from the information page through Install to the final page.
#pragma once

#include "setup_driver.h"

// Writes width x height colours (row by row from the top, as ScreenPixels
// reads them) to path as a 24-bit BMP. False when the file could not be
// written.
bool WriteBmp(const char* path, const COLORREF* colours, int width,
              int height);
// The whole screen, width x height, into colours once it has settled
// (ReadSettledScreen); when it did not settle, says so on standard output,
// naming the picture `what`, and leaves the last read in colours.
ScreenRead ReadWholeScreen(COLORREF* colours, int width, int height,
                           const char* what);
// Writes the whole screen, once settled (ReadWholeScreen), to path as a
// 24-bit BMP; false when the screen could not be read or the file written.
bool SaveScreen(const char* path);

// Returns once a page or box, and the window that owns it (the backdrop
// behind a page), have taken up what was sent to them and have no paint
// pending, so that a picture taken now shows them whole once the screen has
// settled (ReadWholeScreen); at most 10 s each.
void Settle(HWND window);

// WaitForPage, saying "<what> did not appear" on standard output when the
// page does not come.
HWND AwaitPage(SetupRun* run, int marker, const char* what,
               DWORD timeoutMs = 15000);

// Called with each of the four wizard pages once it has settled, before the
// walk leaves it. Returns the page to go on from (a visit may close the page
// and come back to a new one), or null to stop the walk.
typedef HWND (*PageVisit)(SetupRun* run, HWND page, int marker, void* context);

// From the information page to Install: ticks the agreement, ticks every
// offered component and presses Install, calling visit (may be null) on each
// page. False, after saying what went wrong, when a page did not come.
bool WalkToInstall(SetupRun* run, PageVisit visit, void* context);

// Waits for the final page, answering each "Installation Failed" box with OK
// and counting it in *failureBoxes; the first box's text goes to firstBox
// (firstBoxSize characters, when given). Null, after saying so, on time-out.
HWND AwaitFinalPage(SetupRun* run, int* failureBoxes,
                    DWORD timeoutMs = 120000, wchar_t* firstBox = NULL,
                    int firstBoxSize = 0);
