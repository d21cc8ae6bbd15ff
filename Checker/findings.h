// The parts of setupcheck that need no Windows: name matching, finding the
// line a finding is about, judging values and collecting the findings. The
// host tests run them under the sanitizers.
#pragma once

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

// Line numbers (from 1) in setup.ini's text, 0 when not found. A leading
// UTF-8 byte order mark is skipped; lines starting with ';' are comments.
// occurrence counts from 1.
int FindSectionLine(const char* text, const char* section, int occurrence);
// A key is looked for only in the first section of that name, the only one
// the profile functions read.
int FindKeyLine(const char* text, const char* section, const char* key,
                int occurrence);

// An optional sign and decimal digits whose value fits 32 bits: a value
// that reads as what it looks like.
int IsPlainDecimal(const char* text);

// value in double quotes for a message, cut to 40 characters with "..."
// after it, control characters shown as '?'.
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
  int line;     // 0 when no line fits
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

// section or key may be empty: the text then leaves them out.
void AddFileFinding(FindingList* list, int file, int line, int isError,
                    const char* section, const char* key, const char* message);
// A finding about setup.ini.
void AddFinding(FindingList* list, int line, int isError, const char* section,
                const char* key, const char* message);
// Orders by file (setup.ini first, then the others in the order they were
// added), then by line; findings on one line keep the order they were found
// in.
void SortFindings(FindingList* list);
// "FILE:LINE: SEVERITY: TEXT"; strict makes every finding an error.
void FormatFinding(const FindingList* list, const Finding* finding, int strict,
                   char* out, int size);
// "N errors, M warnings", with strict counting warnings as errors.
void FormatSummary(const FindingList* list, int strict, char* out, int size);
