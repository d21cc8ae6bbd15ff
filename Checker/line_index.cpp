#include "line_index.h"

#include <stdlib.h>
#include <string.h>

#include "names.h"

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
