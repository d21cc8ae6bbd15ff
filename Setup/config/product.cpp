#include "config/product.h"

#include <windows.h>

#include "config/settings.h"

static const char kSelection[] = "selectiondlg";

const int componentBits[kComponentCount] = {1, 2, 4, 8, 16};

void ReadProductLine(wchar_t line[kTextLarge]) {
  wchar_t* title = ReadSettingText("general", "title");
  wchar_t* version = ReadSettingText("general", "version");
  // wsprintf stops at 1024 characters and the line holds 1000.
  CopyToField(line, kTextLarge, title);
  int length = lstrlenW(line);
  if (length < kTextLarge - 1) {
    line[length] = L' ';
    CopyToField(line + length + 1, kTextLarge - length - 1, version);
  }
  ReleaseSettingText(title);
  ReleaseSettingText(version);
}

int ReadComponents(ComponentSlot slots[kComponentCount]) {
  int selection = 0;
  for (int n = 1; n <= kComponentCount; ++n) {
    ComponentSlot* slot = &slots[n - 1];
    char key[8];
    wsprintfA(key, "text%d", n);
    wchar_t* label = ReadSettingText(kSelection, key);
    CopyToField(slot->label, kTextSlot, label);
    ReleaseSettingText(label);

    wsprintfA(key, "ini%d", n);
    wchar_t* iniName = ReadSettingName(kSelection, key);
    if (lstrlenW(iniName) < kTextSlot) {
      lstrcpyW(slot->iniName, iniName);
    } else {
      slot->iniNameTooLong = 1;
    }
    ReleaseSettingText(iniName);

    if (slot->label[0] == 0) continue;
    wsprintfA(key, "required%d", n);
    slot->required = ReadSettingInt(kSelection, key) == 1;
    wsprintfA(key, "default%d", n);
    wchar_t* ticked = ReadSettingText(kSelection, key);
    if (slot->required || ticked[0] == 0 || ReadSettingInt(kSelection, key) != 0) {
      selection |= componentBits[n - 1];
    }
    ReleaseSettingText(ticked);
  }
  return selection;
}
