/*
 * Builds message texts piece by piece in a heap buffer of fixed size and shows them in boxes owned
 * by the backdrop. NewText must succeed before anything is appended; each append then writes at
 * length and moves it on, so pieces join without searching for the end.
 */
#include "driver/box_text.h"

#include "config/escape.h"
#include "config/settings.h"
#include "driver/setup_state.h"

const wchar_t kBlankLine[] = L"\r\n\r\n";
const wchar_t kLineBreak[] = L"\r\n";

int NewText(Text* text, int size) {
  // Zeroed memory makes the new text a terminated empty string at once.
  text->chars = (wchar_t*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                    size * sizeof(wchar_t));
  text->size = size;
  text->length = 0;
  return text->chars != NULL;
}

void Append(Text* text, const wchar_t* piece) {
  // Room counts the terminator: with size 10 and length 7 it is 3, so two characters fit. Length
  // therefore stays below size and room never falls under 1.
  int room = text->size - text->length;
  lstrcpynW(text->chars + text->length, piece, room);
  text->length += lstrlenW(text->chars + text->length);
}

void AppendFixedText(Text* text, FixedText which) {
  wchar_t* words = ReadFixedText(which);
  Append(text, words);
  ReleaseSettingText(words);
}

// number in the user's number format into out (size characters). Its
// format has decimals (".00"), cut at the last decimal separator; plain
// digits where the format cannot be had.
static void FormatNumber(ULONGLONG number, wchar_t* out, int size) {
  // The largest 64-bit number has 20 digits, so 24 characters hold it and its terminator.
  wchar_t digits[24];
  wchar_t* first = digits + 23;
  *first = 0;
  // The remainder from the quotient: the 32-bit build has no __umoddi3 of
  // its own (ui/wide_division.h).
  do {
    ULONGLONG rest = number / 10;
    *--first = (wchar_t)('0' + (unsigned)(number - rest * 10));
    number = rest;
  } while (number != 0);
  wchar_t point[8];
  if (!GetNumberFormatW(LOCALE_USER_DEFAULT, 0, first, NULL, out, size) ||
      !GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, point, 8)) {
    lstrcpynW(out, first, size);
    return;
  }
  int pointLength = lstrlenW(point);
  // For "1,234,567.00" the search runs back from index 11, finds the point at 9 and leaves
  // "1,234,567".
  for (int i = lstrlenW(out) - pointLength; i > 0; --i) {
    int k = 0;
    while (k < pointLength && out[i + k] == point[k]) ++k;
    if (k == pointLength) {
      out[i] = 0;
      return;
    }
  }
}

void AppendFixedTextWithNumber(Text* text, FixedText which,
                               ULONGLONG number) {
  wchar_t value[64];
  FormatNumber(number, value, 64);
  const wchar_t* values[1] = {value};
  wchar_t* pattern = ReadFixedText(which);
  int room = text->size - text->length;
  FillMarkers(text->chars + text->length, room, pattern, values, 1);
  text->length += lstrlenW(text->chars + text->length);
  ReleaseSettingText(pattern);
}

void AppendReason(Text* text, DWORD error) {
  wchar_t reason[512];
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error,
      0, reason, 512, NULL);
  while (length > 0 && (reason[length - 1] == '\r' ||
                        reason[length - 1] == '\n' || reason[length - 1] == ' ')) {
    --length;
  }
  // Zero also when FormatMessageW failed.
  if (length == 0) {
    wsprintfW(reason, L"%lu", error);
  } else {
    reason[length] = 0;
  }
  Append(text, reason);
}

int BackdropBox(const wchar_t* text, const wchar_t* caption, UINT style) {
  wchar_t* failed = ReadFixedText(kFixedFailedCaption);
  int answer = MessageBoxW(setupState.backdropWindow, text,
                           caption != NULL ? caption : failed,
                           style | setupState.boxReading);
  ReleaseSettingText(failed);
  return answer;
}
