// Texts of the boxes the main thread shows, made of pieces: [texts] words,
// paths, the system's words for an error.
#pragma once

#include <windows.h>

#include "config/texts.h"

// A text made of pieces in a buffer of its own, cut at its size.
struct Text {
  wchar_t* chars;
  int size;
  int length;
};

extern const wchar_t kBlankLine[];
extern const wchar_t kLineBreak[];

// A new empty text of size characters; 0 when there is no memory for it.
// Release chars with HeapFree.
int NewText(Text* text, int size);
void Append(Text* text, const wchar_t* piece);
void AppendFixedText(Text* text, FixedText which);
// The words of which with "%1" replaced by number, written in the user's
// number format (digit groups, no decimals).
void AppendFixedTextWithNumber(Text* text, FixedText which,
                               ULONGLONG number);
// The system's words for error, without the line break they end in; its
// number where the system has none.
void AppendReason(Text* text, DWORD error);

// Shows text in a message box owned by the backdrop, in the reading order
// of the setup's boxes, with caption (null: [texts] failedcaption). On the
// main thread a box without an owner falls behind the full-screen backdrop
// at its first click, and only Alt+Tab brings it back. Returns the button
// chosen.
int BackdropBox(const wchar_t* text, const wchar_t* caption, UINT style);
