// Text rules of setup.ini that need no Windows: the line-break escape and the
// path of the file. Host-tested.
#pragma once

// Turns every backslash-n pair of text into CR LF, in place, left to right.
// The length stays; "\\n" gives a backslash and a line break, "\N" stays.
void ApplyLineBreakEscape(char* text);

enum { kSetupPathSize = 1000 };

// path holds the current directory, dirLength characters long (as
// GetCurrentDirectoryA reported it; 0 or >= size means it could not be read
// whole). Appends "\setup.ini" even after a root's own backslash. Returns 0,
// leaving path empty, when the directory is unknown or the result would not
// fit size bytes: the caller then reads every setting as missing.
int FinishSetupPath(char* path, unsigned dirLength, unsigned size);
