// Texts handed to the application manager, built without Windows so that the
// host tests can run them under the sanitizers. Nothing here cuts a text: a
// path that does not fit fails as a whole, since a cut path names some other
// file. Sizes count characters. setup.exe uses the wchar_t forms (UTF-16),
// setupcheck the char forms; each pair is one routine.
#pragma once

enum {
  kArgumentSize = 1000,          // the quoted description file path
  kAppManagerExtraRoom = 5000,   // room after InstalledDir's data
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

// Turns the path in buffer (size chars) into the command line, in place:
// the path in double quotes, one blank, argument unchanged. Returns 0,
// leaving buffer as it was, when that would not fit.
int MakeCommandLine(char* buffer, unsigned size, const char* argument);
int MakeCommandLine(wchar_t* buffer, unsigned size, const wchar_t* argument);
