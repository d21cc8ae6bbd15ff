#include "ui/accessibility.h"

PaintColours CurrentPaintColours(COLORREF text, COLORREF contour) {
  HIGHCONTRASTW contrast = {};
  contrast.cbSize = sizeof(contrast);
  int on = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast),
                                 &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
  SystemColours system = {GetSysColor(COLOR_WINDOW),
                          GetSysColor(COLOR_WINDOWTEXT),
                          GetSysColor(COLOR_HIGHLIGHT)};
  return ChoosePaintColours(on, &system, text, contour);
}

void PaintPlainGround(HDC dc, const RECT* area, COLORREF ground) {
  HBRUSH brush = CreateSolidBrush(ground);
  FillRect(dc, area, brush);
  DeleteObject(brush);
}

HWND CreateSpokenText(HWND parent, const wchar_t* text, const RECT* area) {
  HWND spoken = CreateWindowExW(
      0, L"STATIC", text,
      WS_CHILD | WS_VISIBLE | WS_GROUP | SS_OWNERDRAW | SS_NOPREFIX,
      area->left, area->top, area->right - area->left,
      area->bottom - area->top, parent, NULL, NULL, NULL);
  SetWindowPos(spoken, HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The sibling after it starts the next group, whatever its style said.
  HWND next = GetWindow(spoken, GW_HWNDNEXT);
  if (next != NULL) {
    SetWindowLongW(next, GWL_STYLE,
                   GetWindowLongW(next, GWL_STYLE) | WS_GROUP);
  }
  return spoken;
}
