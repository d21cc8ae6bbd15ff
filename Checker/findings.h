// The list of setupcheck's findings: collected, ordered and printed. With
// it, for its users, the parts it is made from. No Windows here, so the host
// tests run it.
#pragma once

#include "judgements.h"
#include "line_index.h"
#include "names.h"
#include "shown_text.h"

enum { kMaxFindings = 500, kFindingTextSize = 512 };
// The files findings are about: setup.ini (always the first) and the
// description files of the components, named as setup.ini names them.
// Each component may name a description file in the base and in each
// language's variant; files beyond these go unchecked.
enum { kMaxFindingFiles = 32, kFindingFileSize = 256, kSetupFile = 0 };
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
// Whether the list holds this finding about setup.ini already (among the
// first kMaxFindings): a check repeated for each language says once what
// every language shares.
int HasFinding(const FindingList* list, int line, int isError,
               const char* section, const char* key, const char* message);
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
