#pragma once

#include <windows.h>

// Window procedure of the full-screen backdrop (class "SETUP"): paints the
// two gradient bands, the brand bars and the banner lines from [background]
// at every paint. Ignores WM_CLOSE: it stays until the process ends. Runs on
// the main thread only.
LRESULT CALLBACK BackdropWndProc(HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam);

// Registers the backdrop's window class under className, with the exe's
// icon and no background brush. Before CreateBackdrop.
void RegisterBackdropClass(HINSTANCE instance, const wchar_t* className);

// Creates the backdrop, captioned title, shows it and sizes it to the
// desktop on top of the other windows. The show command the starter asked
// for is ignored: the backdrop is always shown. Null when it cannot be made.
HWND CreateBackdrop(HINSTANCE instance, const wchar_t* className,
                    const wchar_t* title);

// Reads the banner's words ([texts] installing and from) into setupState in
// the language the readers are set to. Before CreateBackdrop, and again when
// the language changes.
void ReadBannerWords();

// Tells accessibility clients the banner's sentence anew, after the product
// line or the words were read again in another language; the next paint
// shows them.
void RetellBanner();
