// Texts handed to the application manager, built without Windows so that the
// host tests can run them under the sanitizers. Nothing here cuts a text: a
// path that does not fit fails as a whole, since a cut path names some other
// file. Sizes count characters. setup.exe uses the wchar_t forms (UTF-16),
// setupcheck the char forms; each pair is one routine.
#pragma once

enum {
  kArgumentSize = 1000,  // the quoted description file path
  // Description files one run of the application manager may be handed:
  // every component's, with [general] onerun=1.
  kArgumentsMax = 5,
  // Room after the application manager's folder or path: its name, the
  // quotes and, for each argument, a blank and the argument.
  kAppManagerExtraRoom = kArgumentsMax * kArgumentSize + 32,
  // The longest path Windows takes (the \\?\ form), terminator included:
  // a registered path that needs more is no path.
  kAppPathMax = 32767,
};

enum NameCheck {
  kNameOk,
  kNameTooLong,  // the path does not fit its buffer
  kNameUnsafe,   // a double quote or control character
};

// A description file name holding '"' or a character below 32 could close
// the quotes and add arguments of its own; no Windows file name holds either.
NameCheck CheckDescriptionName(const char* iniName);
NameCheck CheckDescriptionName(const wchar_t* iniName);

// Writes "<directory>\<iniName>" with its quotes into argument (size chars).
// directory is taken as it stands, even when it already ends in a backslash.
NameCheck BuildArgument(char* argument, unsigned size, const char* directory,
                        const char* iniName);
NameCheck BuildArgument(wchar_t* argument, unsigned size,
                        const wchar_t* directory, const wchar_t* iniName);

// Appends "\CeAppMgr.exe" to the folder text in buffer (size chars); returns
// 0 when it would not fit.
int AppendAppManagerName(char* buffer, unsigned size);
int AppendAppManagerName(wchar_t* buffer, unsigned size);

// Appends "\WindowsMobile\CeAppMgr.exe" to the Windows folder in buffer
// (size chars), without a second backslash when the folder ends in one (the
// root of a drive); returns 0 when it would not fit.
int AppendWindowsMobileName(char* buffer, unsigned size);
int AppendWindowsMobileName(wchar_t* buffer, unsigned size);

// A program's registered path (App Paths' default value): the path bare or
// in one pair of double quotes. Removes the quotes in place and returns 1
// when what is left is a plain path (IsPlainPath); 0 when it is not, text
// then being undefined.
int UnquotePath(char* text);
int UnquotePath(wchar_t* text);

// Whether text can be a path as it stands: not empty, shorter than
// kAppPathMax, and without a double quote or control character (which no
// Windows file name holds, and which would break the command line).
int IsPlainPath(const char* text);
int IsPlainPath(const wchar_t* text);

// Turns the path in buffer (size chars) into the command line, in place:
// the path in double quotes, one blank, argument unchanged. Returns 0,
// leaving buffer as it was, when that would not fit.
int MakeCommandLine(char* buffer, unsigned size, const char* argument);
int MakeCommandLine(wchar_t* buffer, unsigned size, const wchar_t* argument);

// Appends one blank and argument to the command line in buffer (size
// chars): one run handed several description files. Returns 0, leaving
// buffer as it was, when that would not fit.
int AppendArgument(char* buffer, unsigned size, const char* argument);
int AppendArgument(wchar_t* buffer, unsigned size, const wchar_t* argument);

// Rewrites, in place, each %ProgramFiles% and %CommonProgramFiles% of a
// REG_EXPAND_SZ value (any case) as %ProgramW6432% and
// %CommonProgramW6432%, which are as long: a value read by a 32-bit
// setup.exe from the 64-bit registry view was written for 64-bit programs,
// whose %ProgramFiles% is not the "(x86)" folder that the 32-bit process's
// environment names.
void UseNativeProgramFolders(wchar_t* value);
