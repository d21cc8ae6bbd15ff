#include "findings.h"

#include <stdio.h>
#include <string.h>

static const char kSetupFileName[] = "setup.ini";

int FindFindingFile(const FindingList* list, const char* name) {
  for (int i = 1; i < list->fileCount; ++i) {
    if (SameName(list->files[i], name)) return i;
  }
  return -1;
}

int AddFindingFile(FindingList* list, const char* name) {
  int file = list->fileCount == 0 ? 1 : list->fileCount;
  if (file >= kMaxFindingFiles) return -1;
  snprintf(list->files[file], kFindingFileSize, "%s", name);
  list->fileCount = file + 1;
  return file;
}

const char* FindingFileName(const FindingList* list, int file) {
  if (file <= kSetupFile || file >= list->fileCount) return kSetupFileName;
  return list->files[file];
}

// The text of a finding, shown as ShowText shows it: section and key names
// come from the vendor's file as they are, and so may the values a message
// quotes.
static void ComposeText(char* out, const char* section, const char* key,
                        const char* message) {
  char text[kFindingTextSize];
  if (section[0] == '\0') {
    snprintf(text, kFindingTextSize, "%s", message);
  } else if (key[0] == '\0') {
    snprintf(text, kFindingTextSize, "[%s]: %s", section, message);
  } else {
    snprintf(text, kFindingTextSize, "[%s] %s: %s", section, key, message);
  }
  ShowText(out, kFindingTextSize, text);
}

void AddFileFinding(FindingList* list, int file, int line, int isError,
                    const char* section, const char* key, const char* message) {
  if (isError) {
    ++list->errors;
  } else {
    ++list->warnings;
  }
  if (list->count >= kMaxFindings) return;
  Finding* finding = &list->items[list->count++];
  finding->file = file;
  finding->line = line;
  finding->isError = isError;
  ComposeText(finding->text, section, key, message);
}

int HasFinding(const FindingList* list, int line, int isError,
               const char* section, const char* key, const char* message) {
  char text[kFindingTextSize];
  ComposeText(text, section, key, message);
  for (int i = 0; i < list->count; ++i) {
    const Finding* finding = &list->items[i];
    if (finding->file == kSetupFile && finding->line == line &&
        finding->isError == isError && strcmp(finding->text, text) == 0) {
      return 1;
    }
  }
  return 0;
}

void AddFinding(FindingList* list, int line, int isError, const char* section,
                const char* key, const char* message) {
  AddFileFinding(list, kSetupFile, line, isError, section, key, message);
}

static int ComesAfter(const Finding* a, const Finding* b) {
  return a->file != b->file ? a->file > b->file : a->line > b->line;
}

void SortFindings(FindingList* list) {
  // Insertion sort: stable, and the list is short.
  for (int i = 1; i < list->count; ++i) {
    Finding moving = list->items[i];
    int j = i;
    while (j > 0 && ComesAfter(&list->items[j - 1], &moving)) {
      list->items[j] = list->items[j - 1];
      --j;
    }
    list->items[j] = moving;
  }
}

void FormatFinding(const FindingList* list, const Finding* finding, int strict,
                   char* out, int size) {
  const char* severity = finding->isError || strict ? "error" : "warning";
  const char* file = FindingFileName(list, finding->file);
  if (finding->line == 0) {
    snprintf(out, size, "%s: %s: %s", file, severity, finding->text);
  } else {
    snprintf(out, size, "%s:%d: %s: %s", file, finding->line, severity,
             finding->text);
  }
}

void OnLine(char* out, int size, int line) {
  if (line == 0) {
    snprintf(out, size, "%s", "");
  } else {
    snprintf(out, size, ", on line %d", line);
  }
}

void FormatSummary(const FindingList* list, int strict, char* out, int size) {
  int errors = list->errors + (strict ? list->warnings : 0);
  int warnings = strict ? 0 : list->warnings;
  snprintf(out, size, "%d error%s, %d warning%s", errors,
           errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s");
}
