// Text rules of setup.ini that need no Windows: the line-break escape and the
// path of the file. Host-tested.
//
// setup.exe reads setup.ini through the wide (UTF-16) profile functions and
// uses the wchar_t forms; setupcheck still uses the char forms on ANSI text.
// Each pair is one routine written once for both character types.
#pragma once

// Turns every backslash-n pair of text into CR LF, in place, left to right.
// The length stays; "\\n" gives a backslash and a line break, "\N" stays.
// The wide form works on UTF-16 characters, so a double-byte character of
// code page 932 whose second byte is 0x5C (the backslash) is no backslash
// here: it is one character of its own, read as Unicode.
void ApplyLineBreakEscape(char* text);
void ApplyLineBreakEscape(wchar_t* text);

enum { kSetupPathSize = 1000 };  // characters, terminator included

// path holds the current directory, dirLength characters long (as
// GetCurrentDirectory reported it; 0 or >= size means it could not be read
// whole). Appends "\setup.ini" even after a root's own backslash. Returns 0,
// leaving path empty, when the directory is unknown or the result would not
// fit size characters: the caller then reads every setting as missing.
int FinishSetupPath(char* path, unsigned dirLength, unsigned size);
int FinishSetupPath(wchar_t* path, unsigned dirLength, unsigned size);

// Copies pattern into out (size characters, terminator included, cut at
// its end), with each "%1" to "%9" replaced by values[0] to values[8]
// (count at most 9); a marker past count, or any other "%", stays as
// written. A translation puts
// the markers in its own order.
void FillMarkers(wchar_t* out, int size, const wchar_t* pattern,
                 const wchar_t* const* values, int count);
