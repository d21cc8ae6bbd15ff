// The line index of a setup.ini or description file. No Windows here, so the
// host tests run it.
#pragma once

#include "name_table.h"

// Where the section headers and keys of a setup.ini or description file
// stand, found in one reading of its text, so that any number of findings
// get their lines without reading it again. Lines count from 1; a leading
// UTF-8 byte order mark is skipped; lines starting with ';' are comments.
// A zero-filled index is an empty one.
struct LineIndex {
  // Headers in scope 0; a key in the scope of the line of the header above
  // it (keys above every header are left out: no lookup reaches them).
  NameTable names;
  int* lines;   // grouped by name in the order of names, each in text order
  int* starts;  // where each name's lines start in lines
  void* storage;
};
// Texts this long or longer get no index, which bounds the memory an index
// takes; setupcheck reads no setup.ini so large.
enum { kLargestLineText = 64 * 1024 * 1024 };
// Indexes text up to its first '\0'; the index points into text, which must
// outlive it. Returns 0, leaving an empty index, when text is too long or
// memory runs out.
int BuildLineIndex(LineIndex* index, const char* text);
// Frees what BuildLineIndex took and leaves an empty index.
void FreeLineIndex(LineIndex* index);
// The line of the occurrence-th (from 1) header of section, 0 when there is
// none.
int FindSectionLine(const LineIndex* index, const char* section,
                    int occurrence);
// A key is looked for only in the first section of that name, the only one
// the profile functions read.
int FindKeyLine(const LineIndex* index, const char* section, const char* key,
                int occurrence);
