// What encoding a setup.ini's bytes are in, as far as it matters to how the
// profile functions read it: they read a file that starts with the UTF-16 LE
// byte order mark as Unicode, and any other file in the computer's ANSI code
// page, a UTF-8 one included. No Windows here, so the host tests run it.
#pragma once

enum FileEncoding {
  kEncodingAscii,    // ASCII only (after a UTF-8 byte order mark, if any)
  kEncodingAnsi,     // bytes outside ASCII that are not UTF-8
  kEncodingUtf8,     // UTF-8 with characters outside ASCII, mark or not
  kEncodingUtf16Le,  // starts with FF FE
};
FileEncoding DetectFileEncoding(const unsigned char* bytes, unsigned length);

// The first line (counted from 1) of text that holds a byte outside ASCII;
// *start and *end get the part of it to show: the value after the first '='
// when the line has one, else the whole line, without the blanks around it.
// Returns 0 when every byte is ASCII. A leading UTF-8 byte order mark does
// not count.
int FirstLineOutsideAscii(const char* text, unsigned length, unsigned* start,
                          unsigned* end);

// Where a quote of text[start, end) is to begin so that the first byte
// outside ASCII is among its first characters: start itself when at most
// kQuoteLead characters come before that byte, else the start of the word
// it stands in, or kQuoteLead characters before it when that word is longer.
enum { kQuoteLead = 12 };
unsigned QuoteFrom(const char* text, unsigned start, unsigned end);

// Whether text starts with a UTF-8 byte order mark right before a section
// header ("\xEF\xBB\xBF[general]"): Windows reads the mark as part of that
// line, finds no header there and reads the section's keys as missing (Wine
// reads such a file as UTF-8). *name and *nameLength get the section's
// name as the header writes it.
int MarkHidesFirstHeader(const char* text, unsigned length, const char** name,
                         unsigned* nameLength);
