#include "config/escape.h"

#include <string.h>

void ApplyLineBreakEscape(char* text) {
  // One pass from the left sees the same pairs as searching again from the
  // start after each change: a written CR or LF can never start or end a pair.
  for (char* p = text; p[0] != '\0'; ++p) {
    if (p[0] == '\\' && p[1] == 'n') {
      p[0] = '\r';
      p[1] = '\n';
      ++p;
    }
  }
}

int FinishSetupPath(char* path, unsigned dirLength, unsigned size) {
  static const char kName[] = "\\setup.ini";
  if (dirLength == 0 || dirLength >= size ||
      size - dirLength < sizeof(kName)) {
    if (size > 0) path[0] = '\0';
    return 0;
  }
  memcpy(path + dirLength, kName, sizeof(kName));
  return 1;
}
