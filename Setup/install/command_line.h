// Texts handed to the application manager, built without Windows so that the
// host tests can run them under the sanitizers. Nothing here cuts a text: a
// path that does not fit fails as a whole, since a cut path names some other
// file.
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

// A description file name holding '"' or a byte below 32 could close the
// quotes and add arguments of its own; no Windows file name holds either.
NameCheck CheckDescriptionName(const char* iniName);

// Writes "<directory>\<iniName>" with its quotes into argument (size bytes).
// directory is taken as it stands, even when it already ends in a backslash.
NameCheck BuildArgument(char* argument, unsigned size, const char* directory,
                        const char* iniName);

// Appends "\CeAppMgr.exe" to the folder text in buffer (size bytes); returns
// 0 when it would not fit.
int AppendAppManagerName(char* buffer, unsigned size);

// Turns the path in buffer (size bytes) into the command line, in place:
// the path in double quotes, one blank, argument unchanged. Returns 0,
// leaving buffer as it was, when that would not fit.
int MakeCommandLine(char* buffer, unsigned size, const char* argument);
