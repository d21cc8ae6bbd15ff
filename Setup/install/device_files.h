// The files for the device (CABs) that the selected components' description
// files name, and their copy to a folder or storage card of the user's
// choice: the way left when no application manager is found. Only here does
// setup.exe open a description file. Returns what happened; the driver says
// it to the user.
#pragma once

#include <windows.h>

enum {
  kCopyPathSize = 1000,  // a full path, terminator included
  kDeviceFileMax = 64,   // files of all components together
};

struct DeviceFile {
  wchar_t source[kCopyPathSize];  // its full path
  const wchar_t* name;            // its plain name, inside source
  ULONGLONG size;                 // its size in bytes, as found
};

// The files to copy, each plain name once (ignoring case, as the file
// system does): one file named twice is copied once.
struct DeviceFiles {
  int count;
  DeviceFile files[kDeviceFileMax];
};

enum CopyProblem {
  kCopyDone,
  kCopySystemError,  // error holds the system's error code
  kCopyNoKeys,       // a description file without Component or CabFiles
  kCopyNameTwice,    // two different files under one plain name: path, other
  kCopyNameRefused,  // a name not read (see IsTakenDeviceFileName): path
                     // the description file, other the name
  kCopyInProduct,    // the destination is the product folder or inside it
  kCopyFolderTooLong,  // the destination's path leaves no room for a name
  kCopyStopped,      // the user stopped the copy
  kCopyNotFolder,    // the destination, or a folder above it, is a file
  kCopyNoRoom,       // the destination's volume lacks bytes: path, bytes
  kCopyFileTooLarge,  // its file system takes no file this large (FAT):
                      // path the destination, other the name, bytes the
                      // largest file it takes
};

// What went wrong, and with which file (its full path); placed counts the
// files that stood whole at the destination before it.
struct CopyFailure {
  CopyProblem problem;
  DWORD error;
  wchar_t path[kCopyPathSize];
  wchar_t other[kCopyPathSize];  // the second path or name, else ""
  ULONGLONG bytes;  // the room missing, or the largest file a volume takes
  int placed;
};

// Told as the copy goes on, after each chunk: the index of the file being
// copied and the bytes of the whole copy done so far. Returns 0 when the
// user has asked to stop. Called on the copying thread.
typedef int (*CopyProgress)(int file, ULONGLONG done);

// The bytes of all the files together.
ULONGLONG DeviceFilesSize(const DeviceFiles* files);

// Reads [CEAppManager] Component and that section's CabFiles of each
// selected component's description file, in slot order, and finds every
// named file (relative to its description file's folder). Returns 0 with
// the reason in *failure at the first description file without the keys,
// the first name that is not read, the first file that is missing or a
// folder, or two different files under one plain name; nothing has been
// read or written.
int CollectDeviceFiles(DeviceFiles* files, CopyFailure* failure);

// Whether folder may take the files: its full path (into shown,
// kCopyPathSize, without a closing separator) is neither the product folder
// (the current directory) nor inside it, compared by file identity, and
// leaves room for the longest plain name (FolderFitsNames); and its volume
// (that of its nearest folder that exists: it is made only later) has room
// for all the files together and takes files as large as each (FAT's
// limit). Returns 0 with the reason in *failure; nothing is written. Any
// thread.
int CheckCopyFolder(const DeviceFiles* files, const wchar_t* folder,
                    wchar_t* shown, CopyFailure* failure);

// Copies each file to folder under its plain name, making the folder and its
// missing parents first, after CheckCopyFolder. Each is written whole under
// a temporary name in the folder and then put in place, replacing an older
// copy only then (a read-only one too); a file that is its own destination
// is left as it is. Returns 0 with the reason in *failure at the first
// failure or when progress asks to stop, after removing the temporary file;
// a failed read names the source, a failed write the destination. *shown
// gets the folder's full path (kCopyPathSize). Any thread.
int CopyDeviceFiles(const DeviceFiles* files, const wchar_t* folder,
                    CopyProgress progress, wchar_t* shown,
                    CopyFailure* failure);

// The root of the first removable drive from C: on that holds a volume
// ("E:\") into root (4 characters), else "": an empty card reader's slot is
// not offered.
void FirstRemovableDrive(wchar_t* root);
