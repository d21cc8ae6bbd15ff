// The name table that finds repeated names and the lines of names. No
// Windows here, so the host tests run it.
#pragma once

#include <stddef.h>

// Names counted as the profile functions match them (SameName), each
// within a scope the caller numbers, in storage the caller gives. A name is
// found by its hash, not by reading the names counted before it, so a file
// of many keys costs each key about alike.
struct NameCount {
  const char* name;  // length bytes, not ended by '\0'; the caller's
  int length;
  int scope;
  int count;  // occurrences so far
  int next;   // the next name in its bucket, -1 at the end
};
struct NameTable {
  NameCount* names;
  int* buckets;  // each bucket's first name, -1 when empty
  int capacity;  // names it can hold
  int count;     // distinct names it holds
  unsigned mask;  // buckets in use, less one (a power of two less one)
};
// Bytes of storage a table of capacity names needs.
size_t NameTableBytes(int capacity);
// Lays out an empty table of capacity names in storage, which must be
// NameTableBytes(capacity) bytes aligned as malloc aligns them.
void InitNameTable(NameTable* table, void* storage, int capacity);
// Empties the table for up to expected names (capacity when more): clears
// only the buckets they need, so a small use of a large table is cheap.
void ClearNameTable(NameTable* table, int expected);
// Counts one more occurrence of the length bytes at name in scope; they
// must stay where they are while the table is used. Returns the name's
// entry, or null when that would be more than capacity distinct names.
const NameCount* CountName(NameTable* table, int scope, const char* name,
                           int length);
// The entry of name in scope, or null when it was never counted.
const NameCount* FindName(const NameTable* table, int scope, const char* name,
                          int length);
