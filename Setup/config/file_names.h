// Names of files in a description file's lists, taken apart and joined
// without Windows, so that setup.exe (which copies the files a description
// file names) and setupcheck (which checks them) read a list the same way.
// The host tests run them under the sanitizers. Sizes count characters;
// setup.exe uses the wchar_t forms, setupcheck the char forms, and each
// pair is one routine.
#pragma once

// Takes the next name of a comma-separated list at *cursor into out (size
// characters, cut to fit), without the blanks and tabs around it, and moves
// *cursor past its comma. Returns 0 at the end of the list (a null cursor
// is an empty list); an empty name between two commas, or after a last
// comma, is returned as "".
int NextListName(const char** cursor, char* out, int size);
int NextListName(const wchar_t** cursor, wchar_t* out, int size);

// Whether name is a path the Win32 file functions do not join to a folder:
// it names a drive ("C:...") or starts with a backslash or slash.
int IsFullPath(const char* name);
int IsFullPath(const wchar_t* name);

// out gets folder and name joined by a backslash, or name alone when it is a
// full path or folder is empty. Returns 0 (out "") when that does not fit.
int JoinToFolder(char* out, int size, const char* folder, const char* name);
int JoinToFolder(wchar_t* out, int size, const wchar_t* folder,
                 const wchar_t* name);

// The length of path's folder part: up to its last backslash or slash, not
// counting it; 0 when it has none.
int FolderLength(const char* path);
int FolderLength(const wchar_t* path);

// The file's own name in path: what follows its last backslash, slash or
// drive colon ("x.CAB" of "..\x.CAB", of "D:x.CAB"); empty when path ends
// in a separator.
const char* PlainName(const char* path);
const wchar_t* PlainName(const wchar_t* path);

// Whether a name in a description file's CabFiles names a file that is read:
// a path relative to the description file's folder that stays inside the
// product folder. Refused: an empty name, one that starts with a separator
// (a root, a share, "\\?\" or "\\.\"), one with a colon anywhere (a drive,
// "C:x" or a stream), one with a reserved device name as any part ("NUL",
// "COM1", "CON.cab"), and one whose ".." parts climb above the product
// folder once joined to below, the description file's folder relative to
// it ("" for the product folder itself). Both are taken apart as the file
// functions do: "." stays, ".." goes up one folder.
int IsTakenDeviceFileName(const char* below, const char* name);
int IsTakenDeviceFileName(const wchar_t* below, const wchar_t* name);

// Whether a folder whose full path has folderLength characters can take
// files whose longest plain name has longestName, by the limits of the file
// functions without "\\?\": GetTempFileNameW wants the folder under
// MAX_PATH - 14 (246) characters, CreateDirectoryW under 248, and each
// file's full path must stay under MAX_PATH (260), terminator included.
int FolderFitsNames(int folderLength, int longestName);
