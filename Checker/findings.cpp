#include "findings.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "install/command_line.h"
#include "ui/banner_layout.h"

static char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

int SameName(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (LowerAscii(*a) != LowerAscii(*b)) return 0;
  }
  return *a == *b;
}

static int Smallest(int a, int b) { return a < b ? a : b; }

int NameDistance(const char* a, const char* b) {
  int la = (int)strlen(a);
  int lb = (int)strlen(b);
  if (la > kLongestName || lb > kLongestName) return kFarName;
  // Rows of the optimal string alignment table, three kept for the swaps.
  int before[kLongestName + 1];
  int previous[kLongestName + 1];
  int current[kLongestName + 1];
  for (int j = 0; j <= lb; ++j) previous[j] = j;
  before[0] = 0;
  for (int i = 1; i <= la; ++i) {
    current[0] = i;
    for (int j = 1; j <= lb; ++j) {
      int differ = LowerAscii(a[i - 1]) != LowerAscii(b[j - 1]);
      int best = Smallest(previous[j] + 1, current[j - 1] + 1);
      best = Smallest(best, previous[j - 1] + differ);
      if (i > 1 && j > 1 && LowerAscii(a[i - 1]) == LowerAscii(b[j - 2]) &&
          LowerAscii(a[i - 2]) == LowerAscii(b[j - 1])) {
        best = Smallest(best, before[j - 2] + 1);
      }
      current[j] = best;
    }
    memcpy(before, previous, sizeof(int) * (lb + 1));
    memcpy(previous, current, sizeof(int) * (lb + 1));
  }
  return previous[lb];
}

int NearestNames(const char* name, const char* const* names, int count,
                 const char* picks[3]) {
  int length = (int)strlen(name);
  int reach = length <= 4 ? 1 : (length <= 9 ? 2 : 3);
  int best = reach + 1;
  int found = 0;
  for (int i = 0; i < count; ++i) {
    int distance = NameDistance(name, names[i]);
    if (distance == 0 || distance > reach) continue;
    if (distance < best) {
      best = distance;
      found = 0;
    }
    if (distance == best) {
      // The same name may stand in the list more than once (keys of one
      // name in several sections).
      int seen = 0;
      for (int k = 0; k < found && k < 3; ++k) {
        if (SameName(picks[k], names[i])) seen = 1;
      }
      if (seen) continue;
      if (found < 3) picks[found] = names[i];
      ++found;
    }
  }
  return found <= 3 ? found : 0;
}

int NumberedKey(const char* key, const char* stem) {
  size_t stemLength = strlen(stem);
  for (size_t i = 0; i < stemLength; ++i) {
    if (key[i] == '\0' || LowerAscii(key[i]) != LowerAscii(stem[i])) return -1;
  }
  const char* digits = key + stemLength;
  if (digits[0] == '0' && digits[1] == '\0') return 0;
  if (digits[0] < '1' || digits[0] > '9') return -1;
  int number = 0;
  for (const char* p = digits; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9' || number > 100000) return -1;
    number = number * 10 + (*p - '0');
  }
  return number;
}

static int IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line of the text: [start, end) without its line feed.
struct LineSpan {
  const char* start;
  const char* end;
};

static const char* SkipByteOrderMark(const char* text) {
  if ((unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB &&
      (unsigned char)text[2] == 0xBF) {
    return text + 3;
  }
  return text;
}

// Moves to the next line; returns 0 at the end of the text.
static int NextLine(const char** cursor, LineSpan* line) {
  if (**cursor == '\0') return 0;
  line->start = *cursor;
  const char* end = strchr(*cursor, '\n');
  if (end == NULL) {
    line->end = *cursor + strlen(*cursor);
    *cursor = line->end;
  } else {
    line->end = end;
    *cursor = end + 1;
  }
  return 1;
}

static void TrimSpan(const char** start, const char** end) {
  while (*start < *end && IsBlank(**start)) ++*start;
  while (*end > *start && IsBlank((*end)[-1])) --*end;
}

// Whether the line is a section header; if so its name's span.
static int HeaderName(LineSpan line, const char** name, const char** nameEnd) {
  const char* start = line.start;
  const char* end = line.end;
  TrimSpan(&start, &end);
  if (start == end || *start != '[') return 0;
  ++start;
  // The name ends at the line's last ']', as the profile functions take it
  // (a name may hold ']'); without one it runs to the end of the line.
  const char* close = end;
  while (close > start && close[-1] != ']') --close;
  if (close == start) {
    close = end;
  } else {
    --close;
  }
  *name = start;
  *nameEnd = close;
  TrimSpan(name, nameEnd);
  return 1;
}

// What a line is to the line finder: a header, a key, or neither (blank,
// comment).
enum LineKind { kLineOther, kLineHeader, kLineKey };

// The kind of line and the span of its header's or key's name.
static LineKind ReadLine(LineSpan line, const char** name,
                         const char** nameEnd) {
  if (HeaderName(line, name, nameEnd)) return kLineHeader;
  const char* start = line.start;
  const char* end = line.end;
  TrimSpan(&start, &end);
  if (start == end || *start == ';') return kLineOther;
  const char* equals = start;
  while (equals < end && *equals != '=') ++equals;
  *name = start;
  *nameEnd = equals;
  TrimSpan(name, nameEnd);
  return kLineKey;
}

// Buckets for up to count names: a power of two, at least twice count.
static unsigned BucketCount(int count) {
  unsigned buckets = 1;
  while (buckets < 2u * (unsigned)count) buckets *= 2;
  return buckets;
}

size_t NameTableBytes(int capacity) {
  return (size_t)capacity * sizeof(NameCount) +
         (size_t)BucketCount(capacity) * sizeof(int);
}

void InitNameTable(NameTable* table, void* storage, int capacity) {
  table->names = (NameCount*)storage;
  table->buckets = (int*)(table->names + capacity);
  table->capacity = capacity;
  ClearNameTable(table, capacity);
}

void ClearNameTable(NameTable* table, int expected) {
  if (expected > table->capacity) expected = table->capacity;
  table->mask = BucketCount(expected) - 1;
  for (unsigned i = 0; i <= table->mask; ++i) table->buckets[i] = -1;
  table->count = 0;
}

// FNV-1a over the scope's bytes and the name's letters in lower case.
static unsigned HashName(int scope, const char* name, int length) {
  unsigned hash = 2166136261u;
  for (int i = 0; i < 4; ++i) {
    hash = (hash ^ (((unsigned)scope >> (8 * i)) & 0xFF)) * 16777619u;
  }
  for (int i = 0; i < length; ++i) {
    hash = (hash ^ (unsigned char)LowerAscii(name[i])) * 16777619u;
  }
  return hash;
}

static int SameSpan(const NameCount* entry, int scope, const char* name,
                    int length) {
  if (entry->scope != scope || entry->length != length) return 0;
  for (int i = 0; i < length; ++i) {
    if (LowerAscii(entry->name[i]) != LowerAscii(name[i])) return 0;
  }
  return 1;
}

const NameCount* FindName(const NameTable* table, int scope, const char* name,
                          int length) {
  if (table->count == 0) return NULL;
  int i = table->buckets[HashName(scope, name, length) & table->mask];
  for (; i >= 0; i = table->names[i].next) {
    if (SameSpan(&table->names[i], scope, name, length)) return &table->names[i];
  }
  return NULL;
}

const NameCount* CountName(NameTable* table, int scope, const char* name,
                           int length) {
  int* bucket = &table->buckets[HashName(scope, name, length) & table->mask];
  for (int i = *bucket; i >= 0; i = table->names[i].next) {
    if (SameSpan(&table->names[i], scope, name, length)) {
      ++table->names[i].count;
      return &table->names[i];
    }
  }
  if (table->count >= table->capacity) return NULL;
  NameCount* entry = &table->names[table->count];
  entry->name = name;
  entry->length = length;
  entry->scope = scope;
  entry->count = 1;
  entry->next = *bucket;
  *bucket = table->count++;
  return entry;
}

// Headers are counted in this scope; keys in their header's line, never 0.
static const int kHeaderScope = 0;

// A walk over the headers of a text and the keys below them, in text order.
struct IndexWalk {
  const char* cursor;
  int number;  // of the line last read
  int header;  // the line of the last header, 0 above the first
};

static void StartWalk(IndexWalk* walk, const char* text) {
  walk->cursor = SkipByteOrderMark(text);
  walk->number = 0;
  walk->header = 0;
}

// Moves to the next header or key below a header and gives its line, name
// and scope; returns 0 at the end of the text.
static int NextIndexed(IndexWalk* walk, int* number, const char** name,
                       const char** nameEnd, int* scope) {
  LineSpan line;
  while (NextLine(&walk->cursor, &line)) {
    ++walk->number;
    LineKind kind = ReadLine(line, name, nameEnd);
    if (kind == kLineHeader) walk->header = walk->number;
    if (kind == kLineHeader || (kind == kLineKey && walk->header != 0)) {
      *number = walk->number;
      *scope = kind == kLineHeader ? kHeaderScope : walk->header;
      return 1;
    }
  }
  return 0;
}

int BuildLineIndex(LineIndex* index, const char* text) {
  memset(index, 0, sizeof *index);
  if (strlen(text) >= (size_t)kLargestLineText) return 0;
  IndexWalk walk;
  int number;
  const char* name;
  const char* nameEnd;
  int scope;
  int count = 0;
  StartWalk(&walk, text);
  while (NextIndexed(&walk, &number, &name, &nameEnd, &scope)) ++count;
  // The table, then lines, starts, and each entry's name and line in text
  // order for the sort into groups.
  size_t tableBytes = NameTableBytes(count);
  size_t bytes = tableBytes + 4 * (size_t)count * sizeof(int);
  char* storage = (char*)malloc(bytes);
  if (storage == NULL) return 0;
  InitNameTable(&index->names, storage, count);
  index->lines = (int*)(storage + tableBytes);
  index->starts = index->lines + count;
  int* entryName = index->starts + count;
  int* entryLine = entryName + count;
  index->storage = storage;
  StartWalk(&walk, text);
  for (int entry = 0; NextIndexed(&walk, &number, &name, &nameEnd, &scope);
       ++entry) {
    // Never null: the table holds as many names as there are entries.
    const NameCount* counted =
        CountName(&index->names, scope, name, (int)(nameEnd - name));
    entryName[entry] = (int)(counted - index->names.names);
    entryLine[entry] = number;
  }
  // Each name's lines end where the names before it and it end; filling
  // from the last entry back leaves starts at each group's first line.
  int end = 0;
  for (int i = 0; i < index->names.count; ++i) {
    end += index->names.names[i].count;
    index->starts[i] = end;
  }
  for (int i = count - 1; i >= 0; --i) {
    index->lines[--index->starts[entryName[i]]] = entryLine[i];
  }
  return 1;
}

void FreeLineIndex(LineIndex* index) {
  free(index->storage);
  memset(index, 0, sizeof *index);
}

// The line of the occurrence-th name in scope, 0 when there is none.
static int IndexedLine(const LineIndex* index, int scope, const char* name,
                       int occurrence) {
  const NameCount* found =
      FindName(&index->names, scope, name, (int)strlen(name));
  if (found == NULL || occurrence < 1 || occurrence > found->count) return 0;
  return index->lines[index->starts[found - index->names.names] +
                      occurrence - 1];
}

int FindSectionLine(const LineIndex* index, const char* section,
                    int occurrence) {
  return IndexedLine(index, kHeaderScope, section, occurrence);
}

int FindKeyLine(const LineIndex* index, const char* section, const char* key,
                int occurrence) {
  int header = FindSectionLine(index, section, 1);
  return header == 0 ? 0 : IndexedLine(index, header, key, occurrence);
}

int IsPlainDecimal(const char* text) {
  const char* p = text;
  int negative = 0;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p == '\0') return 0;
  long long value = 0;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + (*p - '0');
    if (value > 2147483648LL) return 0;
  }
  return negative || value <= 2147483647LL;
}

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

DescriptionCheck CheckDescriptionFile(const char* directory, const char* name,
                                      unsigned* pathLength) {
  // Quotes around directory, backslash, name.
  *pathLength = (unsigned)(strlen(directory) + strlen(name) + 3);
  if (CheckDescriptionName(name) != kNameOk) return kDescriptionUnsafe;
  // The worker reads the directory into a buffer of kArgumentSize bytes and
  // gives up when it does not fit.
  if (strlen(directory) >= kArgumentSize) return kDescriptionPathTooLong;
  char argument[kArgumentSize];
  NameCheck check = BuildArgument(argument, kArgumentSize, directory, name);
  return check == kNameOk ? kDescriptionOk : kDescriptionPathTooLong;
}

// The banner's layout is the backdrop's own (ui/banner_layout.h).

int DescribeBannerEdge(BannerEdge edge, long long x0, long long y0,
                       long long textWidth, char* message, int size) {
  long long bars = 0;
  long long lines = 0;
  int barsOff = 0;
  int linesOff = 0;
  const char* where = "";
  switch (edge) {
    case kEdgeLeft:
      bars = x0;
      lines = x0 + kBannerLinesLeft;
      barsOff = bars < 0;
      linesOff = lines < 0;
      where = "left of the screen";
      break;
    case kEdgeRight:
      bars = x0 + kBannerBarsWidth;
      lines = x0 + kBannerTextLeft + textWidth;
      barsOff = bars > kCheckScreenWidth;
      linesOff = lines > kCheckScreenWidth;
      where = "past the right edge of a 1024 x 768 screen";
      break;
    case kEdgeTop:
      bars = y0;
      lines = y0 + kBannerLinesTop;
      barsOff = bars < 0;
      linesOff = lines < 0;
      where = "above the screen";
      break;
    case kEdgeBottom:
      bars = y0 + kBannerBarsHeight;
      lines = y0 + kBannerLinesBottom;
      barsOff = bars > kCheckScreenHeight;
      linesOff = lines > kCheckScreenHeight;
      where = "below the bottom of a 1024 x 768 screen";
      break;
  }
  if (!barsOff && !linesOff) return 0;
  const char* verb = (edge == kEdgeLeft || edge == kEdgeTop) ? "start" : "end";
  char axis = (edge == kEdgeLeft || edge == kEdgeRight) ? 'x' : 'y';
  if (barsOff && linesOff) {
    snprintf(message, size,
             "the brand bars %s at %c = %lld and the banner lines at about "
             "%c = %lld, %s",
             verb, axis, bars, axis, lines, where);
  } else if (barsOff) {
    snprintf(message, size, "the brand bars %s at %c = %lld, %s", verb, axis,
             bars, where);
  } else {
    snprintf(message, size, "the banner lines %s at about %c = %lld, %s", verb,
             axis, lines, where);
  }
  return 1;
}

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
  // Section and key names come from the vendor's file as they are, and so
  // may the values a message quotes: all of it is shown safely.
  char text[kFindingTextSize];
  if (section[0] == '\0') {
    snprintf(text, kFindingTextSize, "%s", message);
  } else if (key[0] == '\0') {
    snprintf(text, kFindingTextSize, "[%s]: %s", section, message);
  } else {
    snprintf(text, kFindingTextSize, "[%s] %s: %s", section, key, message);
  }
  ShowText(finding->text, kFindingTextSize, text);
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
