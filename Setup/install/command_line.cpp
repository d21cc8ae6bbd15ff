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

static const char kAppManagerName[] = "\\CeAppMgr.exe";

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

// Appends name (ASCII, with its terminator in nameSize) to the text in
// buffer (size chars); 0, leaving it as it was, when it would not fit.
template <typename Char>
static int AppendAscii(Char* buffer, unsigned size, const char* name,
                       size_t nameSize) {
  size_t length = TextLength(buffer);
  if (length >= size || size - length < nameSize) return 0;
  for (size_t i = 0; i < nameSize; ++i) buffer[length + i] = name[i];
  return 1;
}

int AppendAppManagerName(char* buffer, unsigned size) {
  return AppendAscii(buffer, size, kAppManagerName, sizeof(kAppManagerName));
}
int AppendAppManagerName(wchar_t* buffer, unsigned size) {
  return AppendAscii(buffer, size, kAppManagerName, sizeof(kAppManagerName));
}

template <typename Char>
static int AppendMobileName(Char* buffer, unsigned size) {
  static const char kName[] = "\\WindowsMobile\\CeAppMgr.exe";
  size_t length = TextLength(buffer);
  // The root of a drive already ends in its backslash.
  int skip = length > 0 && buffer[length - 1] == '\\';
  return AppendAscii(buffer, size, kName + skip, sizeof(kName) - skip);
}

int AppendWindowsMobileName(char* buffer, unsigned size) {
  return AppendMobileName(buffer, size);
}
int AppendWindowsMobileName(wchar_t* buffer, unsigned size) {
  return AppendMobileName(buffer, size);
}

template <typename Char>
static int PlainPath(const Char* text) {
  size_t length = TextLength(text);
  return length > 0 && length < kAppPathMax && CheckName(text) == kNameOk;
}

int IsPlainPath(const char* text) { return PlainPath(text); }
int IsPlainPath(const wchar_t* text) { return PlainPath(text); }

template <typename Char>
static int Unquote(Char* text) {
  size_t length = TextLength(text);
  if (length >= 2 && text[0] == '"' && text[length - 1] == '"') {
    memmove(text, text + 1, (length - 2) * sizeof(Char));
    text[length - 2] = 0;
  }
  return PlainPath(text);
}

int UnquotePath(char* text) { return Unquote(text); }
int UnquotePath(wchar_t* text) { return Unquote(text); }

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

template <typename Char>
static int AppendOne(Char* buffer, unsigned size, const Char* argument) {
  static const Char kBlank[] = {' ', 0};
  size_t length = TextLength(buffer);
  if (length >= size) return 0;
  const Char* pieces[] = {kBlank, argument};
  // Joined behind the line: JoinPieces empties only its own output when
  // they do not fit, which is where the line's terminator stands anyway.
  return JoinPieces(buffer + length, size - (unsigned)length, pieces, 2);
}

int AppendArgument(char* buffer, unsigned size, const char* argument) {
  return AppendOne(buffer, size, argument);
}
int AppendArgument(wchar_t* buffer, unsigned size, const wchar_t* argument) {
  return AppendOne(buffer, size, argument);
}

void UseNativeProgramFolders(wchar_t* value) {
  // "%ProgramFiles%" and "%CommonProgramFiles%": "Files%" after "Program",
  // after a "%" or "%Common", becomes "W6432%".
  static const char kFiles[] = "PROGRAMFILES%";
  for (wchar_t* at = value; *at != 0; ++at) {
    int k = 0;
    while (kFiles[k] != 0 &&
           (at[k] == kFiles[k] || at[k] == kFiles[k] + 32 ||
            (kFiles[k] == '%' && at[k] == '%'))) {
      ++k;
    }
    if (kFiles[k] != 0) continue;
    int common = at - value >= 7;
    for (int j = 1; common && j <= 6; ++j) {
      wchar_t c = at[j - 7];
      common = c == L"COMMON"[j - 1] || c == L"common"[j - 1];
    }
    wchar_t before = common ? at[-7] : at > value ? at[-1] : 0;
    if (before != '%') continue;
    for (k = 0; k < 5; ++k) at[7 + k] = L"W6432"[k];
  }
}
