#pragma once

#include <windows.h>

#include "res/resource.h"

// Page results: the number of the button that ended the page.
enum { kResultNext = IDOK, kResultCancel = IDCANCEL, kResultBack = IDC_BACK };

// Dialog procedure of all five pages. Tells them apart by the hidden marker
// control numbered like the page's template; ends a page with kResultNext,
// kResultCancel or kResultBack. Main thread only.
INT_PTR CALLBACK PageDlgProc(HWND page, UINT message, WPARAM wParam,
                             LPARAM lParam);

// Opens page `number` (its template's number) as a modal dialog owned by
// the backdrop, laid out like the backdrop; returns the page's result, or
// -1 or 0 when it could not be shown.
INT_PTR ShowPage(int number);

// Loads the icon file named by [dialog] bannericon, which every page draws
// in its header band: its image nearest to width x height, or with 0, 0 its
// first image at its own size. Null when there is none or it cannot be
// loaded.
HICON LoadBannerIcon(int width, int height);

// The template `number` laid out like the backdrop: a copy of it that asks
// for WS_EX_LAYOUTRTL when the backdrop reads right to left. The copy is
// one buffer, good until the next call; null when the template is missing
// or too large. For the setup's dialogs besides the pages too.
const DLGTEMPLATE* LaidOutTemplate(int number);

// Puts [texts]' words on the template controls of dialog (kTemplateTexts),
// which it tells by its marker control; a control whose key is absent or
// empty keeps the template's English text.
void ApplyTemplateTexts(HWND dialog);

// WM_CTLCOLORSTATIC and WM_CTLCOLORBTN of a dialog of the setup: on one laid
// out from the right, its controls' text reads right to left. Returns FALSE
// (the dialog manager's colours stay).
INT_PTR FollowReadingOrder(HWND dialog, HDC dc);
