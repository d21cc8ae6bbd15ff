#include "text_encoding.h"

namespace {

const unsigned char kUtf8Mark[3] = {0xEF, 0xBB, 0xBF};

unsigned MarkLength(const unsigned char* bytes, unsigned length) {
  return length >= 3 && bytes[0] == kUtf8Mark[0] && bytes[1] == kUtf8Mark[1] &&
                 bytes[2] == kUtf8Mark[2]
             ? 3
             : 0;
}

// The length of the well-formed UTF-8 character of more than one byte at
// bytes[at], or 0.
unsigned Utf8Character(const unsigned char* bytes, unsigned length,
                       unsigned at) {
  unsigned char lead = bytes[at];
  unsigned size;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (at + size > length) return 0;
  if (bytes[at + 1] < low || bytes[at + 1] > high) return 0;
  for (unsigned i = 2; i < size; ++i) {
    if (bytes[at + i] < 0x80 || bytes[at + i] > 0xBF) return 0;
  }
  return size;
}

int IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

FileEncoding DetectFileEncoding(const unsigned char* bytes, unsigned length) {
  if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    return kEncodingUtf16Le;
  }
  int outside = 0;
  for (unsigned at = MarkLength(bytes, length); at < length;) {
    if (bytes[at] < 0x80) {
      ++at;
      continue;
    }
    unsigned size = Utf8Character(bytes, length, at);
    if (size == 0) return kEncodingAnsi;
    outside = 1;
    at += size;
  }
  return outside ? kEncodingUtf8 : kEncodingAscii;
}

int FirstLineOutsideAscii(const char* text, unsigned length, unsigned* start,
                          unsigned* end) {
  const unsigned char* bytes = (const unsigned char*)text;
  int line = 1;
  unsigned lineStart = MarkLength(bytes, length);
  for (unsigned at = lineStart; at < length; ++at) {
    if (text[at] == '\n') {
      ++line;
      lineStart = at + 1;
      continue;
    }
    if (bytes[at] < 0x80) continue;
    unsigned lineEnd = at;
    while (lineEnd < length && text[lineEnd] != '\n' && text[lineEnd] != '\r') {
      ++lineEnd;
    }
    unsigned from = lineStart;
    for (unsigned i = lineStart; i < lineEnd; ++i) {
      if (text[i] == '=') {
        from = i + 1;
        break;
      }
    }
    while (from < lineEnd && IsBlank(text[from])) ++from;
    while (lineEnd > from && IsBlank(text[lineEnd - 1])) --lineEnd;
    *start = from;
    *end = lineEnd;
    return line;
  }
  return 0;
}

unsigned QuoteFrom(const char* text, unsigned start, unsigned end) {
  unsigned first = start;
  while (first < end && (unsigned char)text[first] < 0x80) ++first;
  if (first == end || first - start <= kQuoteLead) return start;
  unsigned from = first - kQuoteLead;
  // The bytes before the first one outside ASCII are whole characters.
  for (unsigned i = first; i > from; --i) {
    if (IsBlank(text[i - 1])) return i;
  }
  return from;
}

int MarkHidesFirstHeader(const char* text, unsigned length, const char** name,
                         unsigned* nameLength) {
  unsigned at = MarkLength((const unsigned char*)text, length);
  if (at == 0) return 0;
  while (at < length && IsBlank(text[at])) ++at;
  if (at >= length || text[at] != '[') return 0;
  unsigned start = at + 1;
  unsigned end = start;
  while (end < length && text[end] != ']' && text[end] != '\r' &&
         text[end] != '\n') {
    ++end;
  }
  *name = text + start;
  *nameLength = end - start;
  return 1;
}
