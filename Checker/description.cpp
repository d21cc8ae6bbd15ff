#include "description.h"

#include <string.h>

const char kAppManagerSection[] = "CEAppManager";

const char* const appManagerKeys[] = {"Version", "Component"};
const int appManagerKeyCount =
    (int)(sizeof appManagerKeys / sizeof appManagerKeys[0]);

// InstallDir is documented with the form for Windows CE Services ("if this
// key is non-existent, which is recommended, the path of the file is used");
// the later pages of the form leave it out.
const char* const componentKeys[] = {"Description", "CabFiles",  "Uninstall",
                                     "InstallDir",  "IconFile",  "IconIndex",
                                     "DeviceFile"};
const int componentKeyCount =
    (int)(sizeof componentKeys / sizeof componentKeys[0]);

DescriptionText ClassifyDescription(unsigned long long fileSize,
                                    const char* bytes, unsigned length,
                                    unsigned* offset) {
  if (fileSize > kLargestDescription) return kTextTooLarge;
  for (unsigned i = 0; i < length; ++i) {
    unsigned char c = (unsigned char)bytes[i];
    if ((c < 32 && c != '\t' && c != '\r' && c != '\n') || c == 127) {
      *offset = i;
      return kTextBinary;
    }
  }
  return kTextPlain;
}

static int IsBlank(char c) { return c == ' ' || c == '\t'; }

int NextListName(const char** cursor, char* out, int size) {
  const char* start = *cursor;
  if (start == NULL) return 0;
  const char* end = strchr(start, ',');
  // NULL once the last name is taken: a list "a," still gives its "".
  *cursor = end != NULL ? end + 1 : NULL;
  if (end == NULL) end = start + strlen(start);
  while (start < end && IsBlank(*start)) ++start;
  while (end > start && IsBlank(end[-1])) --end;
  int n = (int)(end - start);
  if (n > size - 1) n = size - 1;
  memcpy(out, start, n);
  out[n] = '\0';
  return 1;
}

int IsFullPath(const char* name) {
  if (name[0] == '\\' || name[0] == '/') return 1;
  return name[0] != '\0' && name[1] == ':';
}

int JoinPath(char* out, int size, const char* folder, const char* name) {
  size_t folderLength = strlen(folder);
  size_t nameLength = strlen(name);
  int alone = folderLength == 0 || IsFullPath(name);
  size_t total = alone ? nameLength : folderLength + 1 + nameLength;
  if (size <= 0) return 0;
  if (total >= (size_t)size) {
    out[0] = '\0';
    return 0;
  }
  if (alone) {
    memcpy(out, name, nameLength + 1);
    return 1;
  }
  memcpy(out, folder, folderLength);
  out[folderLength] = '\\';
  memcpy(out + folderLength + 1, name, nameLength + 1);
  return 1;
}

int FolderLength(const char* path) {
  int length = 0;
  for (int i = 0; path[i] != '\0'; ++i) {
    if (path[i] == '\\' || path[i] == '/') length = i;
  }
  return length;
}

CabinetCheck JudgeCabinet(const unsigned char* head, int headLength,
                          unsigned long long fileSize, unsigned* declared) {
  *declared = 0;
  if (headLength < 4 || memcmp(head, "MSCF", 4) != 0) return kCabinetNotCabinet;
  if (headLength >= 12) {
    *declared = (unsigned)head[8] | (unsigned)head[9] << 8 |
                (unsigned)head[10] << 16 | (unsigned)head[11] << 24;
  }
  if (fileSize < kCabinetHeaderSize) return kCabinetShortHeader;
  // Bytes beyond the size the header gives are not judged.
  if (fileSize < *declared) return kCabinetCutShort;
  return kCabinetOk;
}
