#include "install/command_line.h"

#include <string.h>

NameCheck CheckDescriptionName(const char* iniName) {
  for (const unsigned char* p = (const unsigned char*)iniName; *p; ++p) {
    if (*p < 32 || *p == '"' || *p == 127) return kNameUnsafe;
  }
  return kNameOk;
}

// Appends the pieces to out, or leaves it empty and returns 0 when all of
// them and the terminator do not fit size bytes.
static int JoinPieces(char* out, unsigned size, const char* const* pieces,
                      int count) {
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += strlen(pieces[i]);
  if (total >= size) {
    if (size > 0) out[0] = '\0';
    return 0;
  }
  char* end = out;
  for (int i = 0; i < count; ++i) {
    size_t length = strlen(pieces[i]);
    memmove(end, pieces[i], length);
    end += length;
  }
  *end = '\0';
  return 1;
}

NameCheck BuildArgument(char* argument, unsigned size, const char* directory,
                        const char* iniName) {
  NameCheck check = CheckDescriptionName(iniName);
  if (check != kNameOk) {
    if (size > 0) argument[0] = '\0';
    return check;
  }
  const char* pieces[] = {"\"", directory, "\\", iniName, "\""};
  return JoinPieces(argument, size, pieces, 5) ? kNameOk : kNameTooLong;
}

int AppendAppManagerName(char* buffer, unsigned size) {
  static const char kName[] = "\\CeAppMgr.exe";
  size_t length = strlen(buffer);
  if (length >= size || size - length < sizeof(kName)) return 0;
  memcpy(buffer + length, kName, sizeof(kName));
  return 1;
}

int MakeCommandLine(char* buffer, unsigned size, const char* argument) {
  size_t pathLength = strlen(buffer);
  size_t argumentLength = strlen(argument);
  // Quote, path, quote, blank, argument, terminator.
  if (pathLength + argumentLength + 4 > size) return 0;
  memmove(buffer + 1, buffer, pathLength);
  buffer[0] = '"';
  buffer[pathLength + 1] = '"';
  buffer[pathLength + 2] = ' ';
  memcpy(buffer + pathLength + 3, argument, argumentLength + 1);
  return 1;
}
