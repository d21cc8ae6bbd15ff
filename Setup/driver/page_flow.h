// The wizard's transition table, free of Windows so the host tests can walk
// it. The cursor is an index into pageSequence: information, agreement,
// selection, confirmation.
#pragma once

enum PageAction {
  kShowPage,            // show the page at the (possibly moved) cursor
  kSelectionRequired,   // tell the user to select something, then the page
  kAskCancel,           // ask whether to cancel; No shows the page again
  kStartInstall,        // Install on the confirmation page
};

enum { kPageCount = 4 };

// Acts on the result with which the page at *cursor ended: 1 Next/Install,
// 2 Cancel, 3 Back, anything else shows the same page again. Moves *cursor
// and says what comes next.
PageAction NextPageAction(int* cursor, int result, int selectionMask);
