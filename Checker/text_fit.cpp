#include "text_fit.h"

int DialogUnitsToPixels(int units, int baseUnit, int unitsPerBase) {
  long long product = (long long)units * baseUnit;
  long long half = unitsPerBase / 2;
  long long rounded = product >= 0 ? (product + half) / unitsPerBase
                                   : -((-product + half) / unitsPerBase);
  return (int)rounded;
}

int AverageCharWidth(int alphabetWidth) { return (alphabetWidth / 26 + 1) / 2; }

int TextRoom(TextRoomKind kind, int width, int checkBoxWidth, int zeroWidth) {
  switch (kind) {
    case kRoomPushButton:
      return width - 2 * kPushButtonFrame;
    case kRoomCheckBox:
      return width - checkBoxWidth - zeroWidth / 2 - 1;
    case kRoomStatic:
      return width;
    case kRoomNone:
      break;
  }
  return 0;
}

// Button and static styles a template writes (winuser.h's values).
enum {
  kButtonTypeMask = 0x0F,
  kPushButton = 0x00,
  kDefPushButton = 0x01,
  kCheckBox = 0x02,
  kAutoCheckBox = 0x03,
  kStaticTypeMask = 0x1F,
  kStaticLeft = 0x00,
  kStaticCenter = 0x01,
  kStaticRight = 0x02,
};

TextRoomKind RoomKindOf(const TemplateControl* control) {
  if (control->kind == kClassButton) {
    unsigned type = control->style & kButtonTypeMask;
    if (type == kPushButton || type == kDefPushButton) return kRoomPushButton;
    if (type == kCheckBox || type == kAutoCheckBox) return kRoomCheckBox;
  } else if (control->kind == kClassStatic) {
    unsigned type = control->style & kStaticTypeMask;
    if (type == kStaticLeft || type == kStaticCenter || type == kStaticRight) {
      return kRoomStatic;
    }
  }
  return kRoomNone;
}
