// How a finding shows what it quotes from a file: as printable UTF-8 only.
// No Windows here, so the host tests run it.
#pragma once

// Findings are UTF-8 and never carry a byte that a terminal could take as a
// command: text is copied into out (size bytes, cut at a whole character)
// with each control character (C0, DEL, C1) and each byte that is not part
// of a UTF-8 character written as \xNN (uppercase hex digits).
void ShowText(char* out, int size, const char* text);

// value in double quotes for a message, cut to 40 characters with "..."
// after it, shown as ShowText shows it. out is "" when size is less than
// kQuotedSize, the room for 40 characters of 4 bytes, quotes and "...".
enum { kQuotedSize = 4 * 40 + 6 };
void QuoteValue(char* out, int size, const char* value);
