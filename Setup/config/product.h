// What setup.ini says about the product for the whole run, read once at
// start-up: the product line and the five component slots. The driver's
// record keeps what these readers produce.
#pragma once

enum {
  kTextSlot = 255,    // a component's label and description file name
  kTextLarge = 1000,  // the product line, the page header
  kComponentCount = 5
};

// Sizes in characters, terminator included.
struct ComponentSlot {
  wchar_t label[kTextSlot];    // text beside the check box; empty: not offered
  wchar_t iniName[kTextSlot];  // description file, relative to the current dir
  // The name in setup.ini did not fit iniName. The slot then holds no name at
  // all rather than a cut one, which could name some other file; the worker
  // fails the component with a message instead of skipping it.
  int iniNameTooLong;
  // [selectiondlg] requiredN=1 on an offered slot: its box stays ticked and
  // disabled.
  int required;
};

// Indexed by slot (component 1 is index 0): the slot's bit in a selection.
extern const int componentBits[kComponentCount];

// Writes "<[general] title> <[general] version>" into line (kTextLarge
// characters), cut to fit: the title first, then the blank and the version
// as far as room remains.
void ReadProductLine(wchar_t line[kTextLarge]);

// Fills the slots from [selectiondlg] text1..text5 (labels, cut to fit) and
// ini1..ini5 (description file names, never cut: a name that does not fit is
// left empty and marked iniNameTooLong), and required1..required5. slots must
// start zeroed. Returns the default selection: the bit of every slot that
// has a label, but for one whose defaultN is written and reads as 0 and that
// is not required.
int ReadComponents(ComponentSlot slots[kComponentCount]);
