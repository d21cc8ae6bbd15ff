// The length of a zero-terminated text of either character type, for the
// pure routines that are written once for char and wchar_t.
#pragma once

#include <stddef.h>

template <typename Char>
inline size_t TextLength(const Char* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}
