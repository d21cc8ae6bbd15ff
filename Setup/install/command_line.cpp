#include "install/command_line.h"

#include <string.h>

#include "config/text_length.h"

// Each routine is written once for both character types: setup.exe hands
// UTF-16 text to the application manager, setupcheck checks ANSI names.

template <typename Char>
struct Unsigned;
template <>
struct Unsigned<char> {
  typedef unsigned char Type;
};
template <>
struct Unsigned<wchar_t> {
  typedef wchar_t Type;  // unsigned on Windows; a code point on the host
};

template <typename Char>
static NameCheck CheckName(const Char* iniName) {
  for (const Char* p = iniName; *p != 0; ++p) {
    // As unsigned, so that a char above 127 is no control character.
    unsigned long c = (unsigned long)(typename Unsigned<Char>::Type)*p;
    if (c < 32 || c == '"' || c == 127) return kNameUnsafe;
  }
  return kNameOk;
}

NameCheck CheckDescriptionName(const char* iniName) {
  return CheckName(iniName);
}
NameCheck CheckDescriptionName(const wchar_t* iniName) {
  return CheckName(iniName);
}

// Appends the pieces to out, or leaves it empty and returns 0 when all of
// them and the terminator do not fit size characters.
template <typename Char>
static int JoinPieces(Char* out, unsigned size, const Char* const* pieces,
                      int count) {
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += TextLength(pieces[i]);
  if (total >= size) {
    if (size > 0) out[0] = 0;
    return 0;
  }
  Char* end = out;
  for (int i = 0; i < count; ++i) {
    size_t length = TextLength(pieces[i]);
    memmove(end, pieces[i], length * sizeof(Char));
    end += length;
  }
  *end = 0;
  return 1;
}

template <typename Char>
static NameCheck Build(Char* argument, unsigned size, const Char* directory,
                       const Char* iniName) {
  NameCheck check = CheckName(iniName);
  if (check != kNameOk) {
    if (size > 0) argument[0] = 0;
    return check;
  }
  static const Char kQuote[] = {'"', 0};
  static const Char kSeparator[] = {'\\', 0};
  const Char* pieces[] = {kQuote, directory, kSeparator, iniName, kQuote};
  return JoinPieces(argument, size, pieces, 5) ? kNameOk : kNameTooLong;
}

NameCheck BuildArgument(char* argument, unsigned size, const char* directory,
                        const char* iniName) {
  return Build(argument, size, directory, iniName);
}
NameCheck BuildArgument(wchar_t* argument, unsigned size,
                        const wchar_t* directory, const wchar_t* iniName) {
  return Build(argument, size, directory, iniName);
}

template <typename Char>
static int AppendName(Char* buffer, unsigned size) {
  static const char kName[] = "\\CeAppMgr.exe";
  const size_t nameSize = sizeof(kName);  // with its terminator
  size_t length = TextLength(buffer);
  if (length >= size || size - length < nameSize) return 0;
  for (size_t i = 0; i < nameSize; ++i) buffer[length + i] = kName[i];
  return 1;
}

int AppendAppManagerName(char* buffer, unsigned size) {
  return AppendName(buffer, size);
}
int AppendAppManagerName(wchar_t* buffer, unsigned size) {
  return AppendName(buffer, size);
}

template <typename Char>
static int MakeLine(Char* buffer, unsigned size, const Char* argument) {
  size_t pathLength = TextLength(buffer);
  size_t argumentLength = TextLength(argument);
  // Quote, path, quote, blank, argument, terminator.
  if (pathLength + argumentLength + 4 > size) return 0;
  memmove(buffer + 1, buffer, pathLength * sizeof(Char));
  buffer[0] = '"';
  buffer[pathLength + 1] = '"';
  buffer[pathLength + 2] = ' ';
  memcpy(buffer + pathLength + 3, argument,
         (argumentLength + 1) * sizeof(Char));
  return 1;
}

int MakeCommandLine(char* buffer, unsigned size, const char* argument) {
  return MakeLine(buffer, size, argument);
}
int MakeCommandLine(wchar_t* buffer, unsigned size, const wchar_t* argument) {
  return MakeLine(buffer, size, argument);
}
