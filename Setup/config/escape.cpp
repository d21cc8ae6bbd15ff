#include "config/escape.h"

template <typename Char>
static void EscapeLineBreaks(Char* text) {
  // One pass from the left sees the same pairs as searching again from the
  // start after each change: a written CR or LF can never start or end a pair.
  for (Char* p = text; p[0] != 0; ++p) {
    if (p[0] == '\\' && p[1] == 'n') {
      p[0] = '\r';
      p[1] = '\n';
      ++p;
    }
  }
}

void ApplyLineBreakEscape(char* text) { EscapeLineBreaks(text); }
void ApplyLineBreakEscape(wchar_t* text) { EscapeLineBreaks(text); }

template <typename Char>
static int AppendSetupName(Char* path, unsigned dirLength, unsigned size) {
  static const char kName[] = "\\setup.ini";
  const unsigned nameSize = sizeof(kName);  // with its terminator
  if (dirLength == 0 || dirLength >= size || size - dirLength < nameSize) {
    if (size > 0) path[0] = 0;
    return 0;
  }
  for (unsigned i = 0; i < nameSize; ++i) path[dirLength + i] = kName[i];
  return 1;
}

int FinishSetupPath(char* path, unsigned dirLength, unsigned size) {
  return AppendSetupName(path, dirLength, size);
}
int FinishSetupPath(wchar_t* path, unsigned dirLength, unsigned size) {
  return AppendSetupName(path, dirLength, size);
}

void FillMarkers(wchar_t* out, int size, const wchar_t* pattern,
                 const wchar_t* const* values, int count) {
  if (size <= 0) return;
  int length = 0;
  for (const wchar_t* cursor = pattern; *cursor != 0; ++cursor) {
    int which = cursor[0] == '%' ? cursor[1] - '1' : -1;
    const wchar_t* piece = cursor;
    int pieceLength = 1;
    if (which >= 0 && which < count) {
      piece = values[which];
      for (pieceLength = 0; piece[pieceLength] != 0; ++pieceLength) {
      }
      ++cursor;
    }
    for (int i = 0; i < pieceLength && length < size - 1; ++i) {
      out[length++] = piece[i];
    }
  }
  out[length] = 0;
}
