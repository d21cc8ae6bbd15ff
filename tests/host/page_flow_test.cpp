/*
 * Runs NextPageAction over a table of cursor, result and mask, checking both the action returned
 * and the cursor left behind. In the table, result 1 goes forward, 3 goes back, 2 asks about
 * cancelling, and other values show the same page again.
 */
#include "driver/page_flow.h"

#include <gtest/gtest.h>

namespace {

struct FlowCase {
  int cursor, result, mask;
  PageAction action;
  int cursorAfter;
};

// Cursor 0..3 stands for pages 102, 103, 105, 106.
TEST(NextPageAction, TransitionTable) {
  const FlowCase cases[] = {
      {0, 1, 0, kShowPage, 1},          {1, 1, 0, kShowPage, 2},
      {2, 1, 1, kShowPage, 3},          {3, 1, 1, kStartInstall, 3},
      {2, 1, 0, kSelectionRequired, 2},  // empty selection stays put
      {3, 1, 0, kStartInstall, 3},       // the mask is checked on 105 only
      {1, 3, 0, kShowPage, 0},          {2, 3, 1, kShowPage, 1},
      {3, 3, 1, kShowPage, 2},          {0, 3, 0, kShowPage, 0},
      {0, 2, 0, kAskCancel, 0},         {3, 2, 1, kAskCancel, 3},
      {1, -1, 0, kShowPage, 1},         {2, 0, 1, kShowPage, 2},
      {3, 7, 1, kShowPage, 3},
  };
  for (const FlowCase& c : cases) {
    // NextPageAction updates the cursor through the pointer, so each row hands it a copy and the
    // messages still show the starting value.
    int cursor = c.cursor;
    EXPECT_EQ(c.action, NextPageAction(&cursor, c.result, c.mask))
        << "cursor " << c.cursor << " result " << c.result;
    EXPECT_EQ(c.cursorAfter, cursor)
        << "cursor " << c.cursor << " result " << c.result;
  }
}

}  // namespace
