// The parts of setupcheck that need no Windows: name matching, finding the
// line a finding is about, judging values and collecting the findings. The
// host tests run them under the sanitizers.
#pragma once

#include <stddef.h>

// Section and key names are matched as the profile functions match them,
// without regard to case (ASCII letters).
int SameName(const char* a, const char* b);

// Edit distance between two names without regard to case: insertions,
// deletions, substitutions and swaps of two neighbours each count 1. Names
// longer than kLongestName count as far from everything.
enum { kLongestName = 64, kFarName = 1000 };
int NameDistance(const char* a, const char* b);

// The known names closest to an unknown one, when they are close enough to
// be a slip of the keyboard: at most 1 edit for names up to 4 characters, 2
// up to 9, 3 beyond. Several names equally close are all given, up to
// three; more than that are no useful hint and none is given. Returns how
// many were written to picks.
int NearestNames(const char* name, const char* const* names, int count,
                 const char* picks[3]);

// The number after stem in key ("ini6" with stem "ini" gives 6, "ini0" 0),
// or -1 when key is not stem followed by a number written without a
// leading zero.
int NumberedKey(const char* key, const char* stem);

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

// Where the section headers and keys of a setup.ini or description file
// stand, found in one reading of its text, so that any number of findings
// get their lines without reading it again. Lines count from 1; a leading
// UTF-8 byte order mark is skipped; lines starting with ';' are comments.
// A zero-filled index is an empty one.
struct LineIndex {
  // Headers in scope 0; a key in the scope of the line of the header above
  // it (keys above every header are left out: no lookup reaches them).
  NameTable names;
  int* lines;   // grouped by name in the order of names, each in text order
  int* starts;  // where each name's lines start in lines
  void* storage;
};
// Texts this long or longer get no index, which bounds the memory an index
// takes; setupcheck reads no setup.ini so large.
enum { kLargestLineText = 64 * 1024 * 1024 };
// Indexes text up to its first '\0'; the index points into text, which must
// outlive it. Returns 0, leaving an empty index, when text is too long or
// memory runs out.
int BuildLineIndex(LineIndex* index, const char* text);
// Frees what BuildLineIndex took and leaves an empty index.
void FreeLineIndex(LineIndex* index);
// The line of the occurrence-th (from 1) header of section, 0 when there is
// none.
int FindSectionLine(const LineIndex* index, const char* section,
                    int occurrence);
// A key is looked for only in the first section of that name, the only one
// the profile functions read.
int FindKeyLine(const LineIndex* index, const char* section, const char* key,
                int occurrence);

// An optional sign and decimal digits whose value fits 32 bits: a value
// that reads as what it looks like.
int IsPlainDecimal(const char* text);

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

enum DescriptionCheck {
  kDescriptionOk,
  kDescriptionUnsafe,        // setup.exe refuses the name
  kDescriptionPathTooLong,   // the quoted full path does not fit
};
// How setup.exe's worker takes a description file name when the current
// directory is directory. pathLength gets the length of the quoted full
// path.
DescriptionCheck CheckDescriptionFile(const char* directory, const char* name,
                                      unsigned* pathLength);

// The screen the banner is checked against: the smallest that setup.exe's
// pages are laid out for.
enum { kCheckScreenWidth = 1024, kCheckScreenHeight = 768 };
enum BannerEdge { kEdgeLeft, kEdgeRight, kEdgeTop, kEdgeBottom };
// When the banner drawn at (x0, y0) runs off the screen past edge, writes
// what runs off into message and returns 1; else returns 0. textWidth is the
// width in pixels of the widest banner line in the large banner font.
int DescribeBannerEdge(BannerEdge edge, long long x0, long long y0,
                       long long textWidth, char* message, int size);

enum { kMaxFindings = 500, kFindingTextSize = 512 };
// The files findings are about: setup.ini (always the first) and the
// description files of the components, named as setup.ini names them.
enum { kMaxFindingFiles = 6, kFindingFileSize = 256, kSetupFile = 0 };
struct Finding {
  int file;     // index into FindingList::files
  int line;     // 0 when no line fits: the finding names none
  int isError;  // else a warning
  char text[kFindingTextSize];  // "[section] key: message"
};
struct FindingList {
  Finding items[kMaxFindings];
  int count;
  int errors;    // every finding, also those beyond kMaxFindings
  int warnings;
  char files[kMaxFindingFiles][kFindingFileSize];
  int fileCount;  // 0 stands for setup.ini alone
};

// The index of the description file named name (without regard to case),
// -1 when it has none yet.
int FindFindingFile(const FindingList* list, const char* name);
// Gives name the next index and returns it, or -1 when the list of files is
// full. name is cut to kFindingFileSize - 1 characters.
int AddFindingFile(FindingList* list, const char* name);
// The name of file index file: "setup.ini" for kSetupFile.
const char* FindingFileName(const FindingList* list, int file);

// section or key may be empty: the text then leaves them out. The text is
// shown as ShowText shows it.
void AddFileFinding(FindingList* list, int file, int line, int isError,
                    const char* section, const char* key, const char* message);
// A finding about setup.ini.
void AddFinding(FindingList* list, int line, int isError, const char* section,
                const char* key, const char* message);
// Orders by file (setup.ini first, then the others in the order they were
// added), then by line; findings on one line keep the order they were found
// in.
void SortFindings(FindingList* list);
// "FILE:LINE: SEVERITY: TEXT", or "FILE: SEVERITY: TEXT" when no line fits;
// strict makes every finding an error.
void FormatFinding(const FindingList* list, const Finding* finding, int strict,
                   char* out, int size);
// ", on line N" for a message that points at another line; "" when line is
// 0 (not known, as for text after a NUL byte, which the profile functions
// still read but no line count reaches).
void OnLine(char* out, int size, int line);
// "N errors, M warnings", with strict counting warnings as errors.
void FormatSummary(const FindingList* list, int strict, char* out, int size);
