// What setup.ini says about the product for the whole run, read once at
// start-up: the product line and the five component slots.
#pragma once

#include "driver/setup_state.h"

// Writes "<[general] title> <[general] version>" into line (kTextLarge
// bytes), cut to fit: the title first, then the blank and the version as far
// as room remains.
void ReadProductLine(char line[kTextLarge]);

// Fills the slots from [selectiondlg] text1..text5 (labels, cut to fit) and
// ini1..ini5 (description file names, never cut: a name that does not fit is
// left empty and marked iniNameTooLong). slots must start zeroed. Returns the
// default selection: the bit of every slot that has a label.
int ReadComponents(ComponentSlot slots[kComponentCount]);
