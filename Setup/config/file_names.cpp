#include "config/file_names.h"

#include "config/text_length.h"

#include <stddef.h>
#include <string.h>

// Each routine is written once for both character types.

template <typename Char>
static int IsBlank(Char c) {
  return c == ' ' || c == '\t';
}

template <typename Char>
static int IsSeparator(Char c) {
  return c == '\\' || c == '/';
}

template <typename Char>
static int NextName(const Char** cursor, Char* out, int size) {
  const Char* start = *cursor;
  if (start == NULL) return 0;
  const Char* end = start;
  while (*end != 0 && *end != ',') ++end;
  // NULL once the last name is taken: a list "a," still gives its "".
  *cursor = *end == ',' ? end + 1 : NULL;
  while (start < end && IsBlank(*start)) ++start;
  while (end > start && IsBlank(end[-1])) --end;
  int n = (int)(end - start);
  if (n > size - 1) n = size - 1;
  memcpy(out, start, n * sizeof(Char));
  out[n] = 0;
  return 1;
}

int NextListName(const char** cursor, char* out, int size) {
  return NextName(cursor, out, size);
}
int NextListName(const wchar_t** cursor, wchar_t* out, int size) {
  return NextName(cursor, out, size);
}

template <typename Char>
static int FullPath(const Char* name) {
  if (IsSeparator(name[0])) return 1;
  return name[0] != 0 && name[1] == ':';
}

int IsFullPath(const char* name) { return FullPath(name); }
int IsFullPath(const wchar_t* name) { return FullPath(name); }

template <typename Char>
static int Join(Char* out, int size, const Char* folder, const Char* name) {
  int folderLength = (int)TextLength(folder);
  int nameLength = (int)TextLength(name);
  int alone = folderLength == 0 || FullPath(name);
  long long total = alone ? nameLength : (long long)folderLength + 1 + nameLength;
  if (size <= 0) return 0;
  if (total >= size) {
    out[0] = 0;
    return 0;
  }
  if (alone) {
    memcpy(out, name, (nameLength + 1) * sizeof(Char));
    return 1;
  }
  memcpy(out, folder, folderLength * sizeof(Char));
  out[folderLength] = '\\';
  memcpy(out + folderLength + 1, name, (nameLength + 1) * sizeof(Char));
  return 1;
}

int JoinToFolder(char* out, int size, const char* folder, const char* name) {
  return Join(out, size, folder, name);
}
int JoinToFolder(wchar_t* out, int size, const wchar_t* folder,
                 const wchar_t* name) {
  return Join(out, size, folder, name);
}

template <typename Char>
static int Folder(const Char* path) {
  int length = 0;
  for (int i = 0; path[i] != 0; ++i) {
    if (IsSeparator(path[i])) length = i;
  }
  return length;
}

int FolderLength(const char* path) { return Folder(path); }
int FolderLength(const wchar_t* path) { return Folder(path); }

template <typename Char>
static const Char* Plain(const Char* path) {
  const Char* plain = path;
  for (const Char* p = path; *p != 0; ++p) {
    if (IsSeparator(*p) || (*p == ':' && p == path + 1)) plain = p + 1;
  }
  return plain;
}

const char* PlainName(const char* path) { return Plain(path); }
const wchar_t* PlainName(const wchar_t* path) { return Plain(path); }
