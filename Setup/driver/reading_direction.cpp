#include "driver/reading_direction.h"

#include "config/language.h"
#include "config/settings.h"
#include "driver/setup_state.h"

static int ReadingRightToLeft() {
  wchar_t* direction = ReadSettingName("texts", "direction");
  wchar_t* base = ReadSettingName("general", "baselanguage");
  const wchar_t* language = SettingLanguage();
  int rightToLeft =
      ReadsRightToLeft(direction, language[0] != 0 ? language : base);
  ReleaseSettingText(base);
  ReleaseSettingText(direction);
  return rightToLeft;
}

// Windows mirrors a window laid out from the right itself: its client
// coordinates run from the right edge, its device contexts draw mirrored
// (fills, text places, pictures) while text stays readable, and a dialog's
// controls, tab order and arrow keys follow. SetProcessDefaultLayout gives
// every top-level window made after it that layout, the pages and message
// boxes among them. It exists from Windows 2000 on, as GetLayout and
// SetLayout, which the painting imports too. The backdrop, made before the
// chooser, takes the layout's style bit and paints again.
void FollowReadingDirection() {
  int rightToLeft = ReadingRightToLeft();
  setupState.boxReading = rightToLeft ? MB_RTLREADING | MB_RIGHT : 0;
  SetProcessDefaultLayout(rightToLeft ? LAYOUT_RTL : 0);
  HWND backdrop = setupState.backdropWindow;
  if (backdrop == NULL) return;
  LONG style = GetWindowLongW(backdrop, GWL_EXSTYLE);
  LONG wanted = rightToLeft ? style | WS_EX_LAYOUTRTL : style & ~WS_EX_LAYOUTRTL;
  if (wanted == style) return;
  SetWindowLongW(backdrop, GWL_EXSTYLE, wanted);
  InvalidateRect(backdrop, NULL, FALSE);
}
