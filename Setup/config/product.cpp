#include "config/product.h"

#include "config/settings.h"

static const char kSelection[] = "selectiondlg";

void ReadProductLine(char line[kTextLarge]) {
  char* title = ReadSettingText("general", "title");
  char* version = ReadSettingText("general", "version");
  // wsprintfA stops at 1024 bytes and the line holds 1000.
  CopyToField(line, kTextLarge, title);
  int length = lstrlenA(line);
  if (length < kTextLarge - 1) {
    line[length] = ' ';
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
    char* label = ReadSettingText(kSelection, key);
    CopyToField(slot->label, kTextSlot, label);
    ReleaseSettingText(label);

    wsprintfA(key, "ini%d", n);
    char* iniName = ReadSettingName(kSelection, key);
    if (lstrlenA(iniName) < kTextSlot) {
      lstrcpyA(slot->iniName, iniName);
    } else {
      slot->iniNameTooLong = 1;
    }
    ReleaseSettingText(iniName);

    if (slot->label[0] != '\0') selection |= componentBits[n - 1];
  }
  return selection;
}
