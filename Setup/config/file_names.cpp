/*
 * Splits lists of file names and takes paths apart by scanning characters, with no Windows call;
 * the char and wchar_t overloads forward to shared templates. A list is read by calling
 * NextListName until it returns 0, the caller's cursor being the only state kept between calls.
 * JoinToFolder and IsFullPath share one full-path test. The device file check walks the folder and
 * then the name with one depth counter, so that a climb is measured from where the folder ends.
 */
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
  // One character is kept for the terminator, so size must be at least 1. The cursor has already
  // moved on: the tail of a cut name is dropped, not returned next.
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
  // Testing name[0] first keeps an empty name from being read past its terminator.
  return name[0] != 0 && name[1] == ':';
}

int IsFullPath(const char* name) { return FullPath(name); }
int IsFullPath(const wchar_t* name) { return FullPath(name); }

template <typename Char>
static int Join(Char* out, int size, const Char* folder, const Char* name) {
  int folderLength = (int)TextLength(folder);
  int nameLength = (int)TextLength(name);
  int alone = folderLength == 0 || FullPath(name);
  // Summed as long long so that two long strings cannot overflow int. The terminator is not
  // counted: "C:\a" and "b.cab" give 4 + 1 + 5 = 10 and need a size of 11.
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
    // The last separator wins: "a\b\c.cab" gives 3, while "\c.cab" gives 0, as a bare name does.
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
    // A colon counts only as the second character, so "ab:c" comes back whole.
    if (IsSeparator(*p) || (*p == ':' && p == path + 1)) plain = p + 1;
  }
  return plain;
}

const char* PlainName(const char* path) { return Plain(path); }
const wchar_t* PlainName(const wchar_t* path) { return Plain(path); }

// Whether the part from start to end, without what follows its first dot
// and the blanks before that, is one of the device names every folder
// holds (COM1 to COM9 and LPT1 to LPT9 as "COM#" and "LPT#").
template <typename Char>
static int IsDeviceName(const Char* start, const Char* end) {
  // Each name ends in a zero; the literal's own terminator adds the empty entry that stops the
  // search below.
  static const char kDevices[] =
      "CON\0PRN\0AUX\0NUL\0CONIN$\0CONOUT$\0COM#\0LPT#\0";
  char stem[9];
  int n = 0;
  for (; start < end && *start != '.'; ++start) {
    if (n == 8) return 0;
    Char c = *start;
    stem[n++] = c >= 'a' && c <= 'z' ? (char)(c - 32) : c < 128 ? (char)c : '?';
  }
  while (n > 0 && stem[n - 1] == ' ') --n;
  stem[n] = 0;
  // One entry covers nine ports: "com1.txt" is by now "COM1" and becomes "COM#", while "COM0" and
  // "COM10" match nothing.
  if (n == 4 && stem[3] >= '1' && stem[3] <= '9') stem[3] = '#';
  for (const char* device = kDevices; *device != 0;) {
    int k = 0;
    while (device[k] != 0 && device[k] == stem[k]) ++k;
    if (device[k] == 0 && stem[k] == 0) return 1;
    while (*device++ != 0) {
    }
  }
  return 0;
}

// Walks the parts of path, counting how deep below its start it goes from
// *depth on; 0 when it climbs above or holds a device name.
template <typename Char>
static int WalkParts(const Char* path, int* depth) {
  for (const Char* start = path;; ++start) {
    const Char* end = start;
    while (*end != 0 && !IsSeparator(*end)) ++end;
    int length = (int)(end - start);
    int dots = length == 2 && start[0] == '.' && start[1] == '.';
    // Refused at once, even if later parts would lead back down.
    if (dots && --*depth < 0) return 0;
    // Empty parts, from doubled or final separators, and "." leave the depth alone.
    if (!dots && length > 0 && !(length == 1 && start[0] == '.')) {
      if (IsDeviceName(start, end)) return 0;
      ++*depth;
    }
    if (*end == 0) return 1;
    start = end;
  }
}

template <typename Char>
static int TakenName(const Char* below, const Char* name) {
  if (name[0] == 0 || IsSeparator(name[0])) return 0;
  for (const Char* p = name; *p != 0; ++p) {
    if (*p == ':') return 0;
  }
  int depth = 0;
  // below must be walked first, since its depth is the room name has to climb. With below "a\b",
  // "..\..\x.cab" goes 2, 1, 0, 1 and is taken; one more ".." would reach -1.
  return WalkParts(below, &depth) && WalkParts(name, &depth);
}

int IsTakenDeviceFileName(const char* below, const char* name) {
  return TakenName(below, name);
}
int IsTakenDeviceFileName(const wchar_t* below, const wchar_t* name) {
  return TakenName(below, name);
}

// MAX_PATH, which this file knows without windows.h.
enum { kPathLimit = 260, kTemporaryFolderLimit = kPathLimit - 14 };

int FolderFitsNames(int folderLength, int longestName) {
  // A folder of 245 characters passes the first limit and takes a name of 13 (245 + 1 + 13 = 259),
  // but not one of 14.
  return folderLength < kTemporaryFolderLimit &&
         folderLength + 1 + longestName < kPathLimit;
}
