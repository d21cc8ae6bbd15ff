#include "driver/page_flow.h"

enum { kSelectionIndex = 2 };

PageAction NextPageAction(int* cursor, int result, int selectionMask) {
  switch (result) {
    case 1:
      if (*cursor == kPageCount - 1) return kStartInstall;
      if (*cursor == kSelectionIndex && selectionMask == 0) {
        return kSelectionRequired;
      }
      ++*cursor;
      return kShowPage;
    case 2:
      return kAskCancel;
    case 3:
      // The information page has no Back button; a stray 3 stays put.
      if (*cursor > 0) --*cursor;
      return kShowPage;
    default:
      return kShowPage;
  }
}
