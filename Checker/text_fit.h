// The arithmetic of fitting a text into its control, as the dialog manager
// and the controls lay it out. No Windows here, so the host tests run it.
#pragma once

#include "page_template.h"

// Dialog units to pixels as MapDialogRect takes them: horizontal units are a
// quarter of the font's average character width, vertical ones an eighth of
// its height, rounded as MulDiv rounds.
int DialogUnitsToPixels(int units, int baseUnit, int unitsPerBase);
// The dialog manager's average character width of a font: from the width in
// pixels of "A" to "Z" and "a" to "z" written together, rounded to nearest.
int AverageCharWidth(int alphabetWidth);

// The pixels of measure a control leaves its text on one line: a push button
// its width inside the 2-pixel frame on either side; a check box its width
// after the box (checkBoxWidth) and a gap of half a zero's width
// (zeroWidth / 2), less the pixel the label is moved right by; a static text
// its whole width. width is the control's width in pixels.
enum { kPushButtonFrame = 2 };
enum TextRoomKind { kRoomPushButton, kRoomCheckBox, kRoomStatic, kRoomNone };
int TextRoom(TextRoomKind kind, int width, int checkBoxWidth, int zeroWidth);
// What room a template control gives: push buttons, check boxes and static
// texts; kRoomNone for others.
TextRoomKind RoomKindOf(const TemplateControl* control);
