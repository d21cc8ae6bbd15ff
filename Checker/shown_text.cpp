#include "shown_text.h"

#include <string.h>

// The length of the UTF-8 sequence at p when it is one character that may
// be shown: not overlong, no surrogate, at most U+10FFFF, and no C1 control
// (U+0080 to U+009F, which terminals take as commands). 0 otherwise.
static int ShownSequence(const unsigned char* p) {
  if (p[0] >= 0x20 && p[0] < 0x7F) return 1;
  int length;
  unsigned value;
  if (p[0] >= 0xC2 && p[0] <= 0xDF) {
    length = 2;
    value = p[0] & 0x1F;
  } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
    length = 3;
    value = p[0] & 0x0F;
  } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
    length = 4;
    value = p[0] & 0x07;
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;  // also stops at the ending '\0'
    value = (value << 6) | (p[i] & 0x3F);
  }
  if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) ||
      (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF ||
      value < 0xA0) {
    return 0;
  }
  return length;
}

// Writes the character or escape at *p to out at *n, when it fits before
// end; moves *p past it. Returns 0, writing nothing, when it does not fit.
static int PutShown(char* out, int* n, int end, const unsigned char** p) {
  int length = ShownSequence(*p);
  if (length == 0) {
    if (*n + 4 > end) return 0;
    static const char kHex[] = "0123456789ABCDEF";
    out[(*n)++] = '\\';
    out[(*n)++] = 'x';
    out[(*n)++] = kHex[**p >> 4];
    out[(*n)++] = kHex[**p & 15];
    ++*p;
    return 1;
  }
  if (*n + length > end) return 0;
  memcpy(out + *n, *p, length);
  *n += length;
  *p += length;
  return 1;
}

void ShowText(char* out, int size, const char* text) {
  if (size <= 0) return;
  int n = 0;
  const unsigned char* p = (const unsigned char*)text;
  while (*p != '\0' && PutShown(out, &n, size - 1, &p)) {
  }
  out[n] = '\0';
}

void QuoteValue(char* out, int size, const char* value) {
  enum { kShown = 40 };
  if (size < kQuotedSize) {
    if (size > 0) out[0] = '\0';
    return;
  }
  int n = 0;
  out[n++] = '"';
  const unsigned char* p = (const unsigned char*)value;
  for (int shown = 0; *p != '\0' && shown < kShown; ++shown) {
    PutShown(out, &n, size - 5, &p);
  }
  if (*p != '\0') {
    memcpy(out + n, "...", 3);
    n += 3;
  }
  out[n++] = '"';
  out[n] = '\0';
}
