#include "driver/box_text.h"

#include "config/settings.h"
#include "driver/setup_state.h"

const wchar_t kBlankLine[] = L"\r\n\r\n";
const wchar_t kLineBreak[] = L"\r\n";

int NewText(Text* text, int size) {
  text->chars = (wchar_t*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                    size * sizeof(wchar_t));
  text->size = size;
  text->length = 0;
  return text->chars != NULL;
}

void Append(Text* text, const wchar_t* piece) {
  int room = text->size - text->length;
  lstrcpynW(text->chars + text->length, piece, room);
  text->length += lstrlenW(text->chars + text->length);
}

void AppendFixedText(Text* text, FixedText which) {
  wchar_t* words = ReadFixedText(which);
  Append(text, words);
  ReleaseSettingText(words);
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
