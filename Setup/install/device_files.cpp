// Finds and copies the files for the device that the description files name.
#include "install/device_files.h"

#include "config/file_names.h"
#include "driver/setup_state.h"
#include "install/copy_room.h"

// The application manager's names for the keys read here.
static const wchar_t kAppManagerSection[] = L"CEAppManager";

// A CabFiles list as long as a description file's line may be.
enum { kListSize = 8192 };

// A 1 MiB chunk: few enough calls that a storage card is written as fast
// as it takes, small enough that a stop asked for is seen within a moment
// even on a slow card.
enum { kChunkSize = 1024 * 1024 };

// Names tried for a temporary file before giving up: each is taken only if
// no file, folder or link stands under it.
enum { kTemporaryTries = 64 };

static int Fail(CopyFailure* failure, CopyProblem problem, DWORD error,
                const wchar_t* path) {
  failure->problem = problem;
  failure->error = error;
  lstrcpynW(failure->path, path, kCopyPathSize);
  failure->other[0] = 0;
  failure->bytes = 0;
  return 0;
}

static int FailWithOther(CopyFailure* failure, CopyProblem problem,
                         const wchar_t* path, const wchar_t* other) {
  Fail(failure, problem, 0, path);
  lstrcpynW(failure->other, other, kCopyPathSize);
  return 0;
}

static int FailWithLastError(CopyFailure* failure, const wchar_t* path) {
  return Fail(failure, kCopySystemError, GetLastError(), path);
}

// The full path of path into out (kCopyPathSize); 0 when it does not fit.
static int FullPathOf(const wchar_t* path, wchar_t* out) {
  DWORD length = GetFullPathNameW(path, kCopyPathSize, out, NULL);
  return length > 0 && length < kCopyPathSize;
}

// Whether a file or folder of that name exists, with GetLastError's reason
// when not; *size gets a file's size.
static int Exists(const wchar_t* path, int folder, ULONGLONG* size) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return 0;
  *size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
  DWORD attributes = data.dwFileAttributes;
  if (((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == (folder != 0)) {
    return 1;
  }
  SetLastError(folder ? ERROR_DIRECTORY : ERROR_FILE_NOT_FOUND);
  return 0;
}

static int FolderExists(const wchar_t* path) {
  ULONGLONG size;
  return Exists(path, 1, &size);
}

// Whether path names a file, not a folder.
static int IsFile(const wchar_t* path) {
  ULONGLONG size;
  return Exists(path, 0, &size);
}

// Whether two names are one to the file system: compared character by
// character ignoring case, as NTFS and FAT do, not by the user's language
// (lstrcmpiW would take a Turkish dotless i for another letter). CharUpperW
// of one character maps i to I in every language. length: how many
// characters to compare, -1 for the whole names.
static int SameName(const wchar_t* one, const wchar_t* other,
                    int length = -1) {
  for (; length != 0; ++one, ++other, --length) {
    WCHAR a = (WCHAR)(ULONG_PTR)CharUpperW((LPWSTR)(ULONG_PTR)*one);
    WCHAR b = (WCHAR)(ULONG_PTR)CharUpperW((LPWSTR)(ULONG_PTR)*other);
    if (a != b) return 0;
    if (a == 0) break;
  }
  return 1;
}

// Whether path lies below folder (a full path without a closing
// separator), by its text: both come from GetFullPathNameW, which has
// resolved every "..".
static int LiesBelow(const wchar_t* path, const wchar_t* folder) {
  int length = lstrlenW(folder);
  if (length == 0 || lstrlenW(path) <= length) return 0;
  wchar_t next = path[length];
  int rooted = folder[length - 1] == '\\';  // a drive's root, "D:\"
  return SameName(path, folder, length) &&
         (rooted || next == '\\' || next == '/');
}

static int SameFile(const wchar_t* one, const wchar_t* other);

// Adds the file named `name` in the description file at description (below
// the product folder, product) to files, found beside it; one file named
// again is left out.
static int AddNamedFile(DeviceFiles* files, const wchar_t* description,
                        const wchar_t* product, const wchar_t* name,
                        CopyFailure* failure) {
  wchar_t folder[kCopyPathSize];
  wchar_t joined[kCopyPathSize];
  wchar_t source[kCopyPathSize];
  lstrcpynW(folder, description, FolderLength(description) + 1);
  // Decided on the names alone, before the file is looked for: a share or
  // a device is not even touched. below: the description file's folder
  // below the product folder (a disc's root "D:\" ends in its separator).
  int productLength = lstrlenW(product);
  if (productLength > 0 && product[productLength - 1] != '\\') ++productLength;
  const wchar_t* below =
      lstrlenW(folder) > productLength ? folder + productLength : L"";
  if (!IsTakenDeviceFileName(below, name)) {
    return FailWithOther(failure, kCopyNameRefused, description, name);
  }
  if (!JoinToFolder(joined, kCopyPathSize, folder, name) ||
      !FullPathOf(joined, source)) {
    return Fail(failure, kCopySystemError, ERROR_FILENAME_EXCED_RANGE, name);
  }
  if (!LiesBelow(source, product)) {
    return FailWithOther(failure, kCopyNameRefused, description, name);
  }
  ULONGLONG size;
  if (!Exists(source, 0, &size)) return FailWithLastError(failure, source);
  // "..\x.CAB" is read from where it points and written as x.CAB.
  for (int i = 0; i < files->count; ++i) {
    const DeviceFile* listed = &files->files[i];
    if (!SameName(listed->name, PlainName(source))) continue;
    if (SameFile(listed->source, source)) return 1;
    return FailWithOther(failure, kCopyNameTwice, listed->source, source);
  }
  if (files->count == kDeviceFileMax) {
    return Fail(failure, kCopySystemError, ERROR_TOO_MANY_NAMES, description);
  }
  DeviceFile* file = &files->files[files->count++];
  lstrcpyW(file->source, source);
  file->name = PlainName(file->source);
  file->size = size;
  return 1;
}

// The files one description file names.
static int CollectFromDescription(DeviceFiles* files,
                                  const wchar_t* description,
                                  const wchar_t* product,
                                  CopyFailure* failure) {
  static wchar_t list[kListSize];
  wchar_t component[kCopyPathSize];
  ULONGLONG size;
  if (!Exists(description, 0, &size)) {
    return FailWithLastError(failure, description);
  }
  GetPrivateProfileStringW(kAppManagerSection, L"Component", L"", component,
                           kCopyPathSize, description);
  list[0] = 0;
  if (component[0] != 0) {
    GetPrivateProfileStringW(component, L"CabFiles", L"", list, kListSize,
                             description);
  }
  const wchar_t* cursor = list;
  wchar_t name[kCopyPathSize];
  int named = 0;
  while (NextListName(&cursor, name, kCopyPathSize)) {
    // An empty name between two commas names no file (setupcheck warns).
    if (name[0] == 0) continue;
    if (!AddNamedFile(files, description, product, name, failure)) return 0;
    named = 1;
  }
  return named ? 1 : Fail(failure, kCopyNoKeys, 0, description);
}

static int ProductFolder(wchar_t* out);
static void TrimSeparator(wchar_t* folder);

int CollectDeviceFiles(DeviceFiles* files, CopyFailure* failure) {
  files->count = 0;
  wchar_t directory[kCopyPathSize];
  if (!ProductFolder(directory)) directory[0] = 0;
  TrimSeparator(directory);
  for (int i = 0; i < kComponentCount; ++i) {
    if (!(setupState.selectionMask & componentBits[i])) continue;
    const ComponentSlot* slot = &setupState.components[i];
    if (slot->iniName[0] == 0) continue;
    wchar_t joined[kCopyPathSize];
    wchar_t description[kCopyPathSize];
    if (!JoinToFolder(joined, kCopyPathSize, directory, slot->iniName) ||
        !FullPathOf(joined, description)) {
      return Fail(failure, kCopySystemError, ERROR_FILENAME_EXCED_RANGE,
                  slot->iniName);
    }
    if (!CollectFromDescription(files, description, directory, failure)) {
      return 0;
    }
  }
  return 1;
}

// Whether the two paths name one file or folder: the same full path
// (ignoring case), or, where both exist, the same file of the same volume
// (another drive letter or share onto the same folder).
static int SameFile(const wchar_t* one, const wchar_t* other) {
  if (SameName(one, other)) return 1;
  BY_HANDLE_FILE_INFORMATION info[2];
  const wchar_t* paths[2] = {one, other};
  for (int k = 0; k < 2; ++k) {
    // No access asked for: the file is not read, only its identity; backup
    // semantics open a folder too.
    HANDLE handle = CreateFileW(
        paths[k], 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    BOOL got = GetFileInformationByHandle(handle, &info[k]);
    CloseHandle(handle);
    if (!got) return 0;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
         info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// Makes folder (a full path) and each missing folder above it. A file where
// a folder is to be is told as such: CreateDirectoryW would only say that
// the name is taken.
static int MakeFolder(wchar_t* folder, CopyFailure* failure) {
  int length = lstrlenW(folder);
  // Each prefix up to a separator after the drive's root is a folder to
  // have. One that cannot be made (a share's own root) is passed by: the
  // folder itself then says why.
  for (int i = 3; i < length; ++i) {
    wchar_t kept = folder[i];
    if (kept != '\\' && kept != '/') continue;
    folder[i] = 0;
    if (IsFile(folder)) {
      Fail(failure, kCopyNotFolder, 0, folder);
      folder[i] = kept;
      return 0;
    }
    if (!FolderExists(folder)) CreateDirectoryW(folder, NULL);
    folder[i] = kept;
  }
  if (IsFile(folder)) return Fail(failure, kCopyNotFolder, 0, folder);
  if (FolderExists(folder) || CreateDirectoryW(folder, NULL)) return 1;
  return FailWithLastError(failure, folder);
}

// Writes all count bytes. A write that returns with fewer bytes written (a
// full disk under Wine) is followed by one for the rest, which then fails
// with the system's reason.
static int WriteAll(HANDLE to, const BYTE* bytes, DWORD count) {
  while (count > 0) {
    DWORD written = 0;
    if (!WriteFile(to, bytes, count, &written, NULL)) return 0;
    if (written == 0) {
      // Success with nothing written and no reason: no way forward.
      SetLastError(ERROR_WRITE_FAULT);
      return 0;
    }
    bytes += written;
    count -= written;
  }
  return 1;
}

// Copies from to the open temporary file, telling progress the whole copy's
// bytes in *done. A failed read is the source's, a failed write or flush
// the target's.
static int CopyBytes(HANDLE from, HANDLE to, const DeviceFile* file,
                     const wchar_t* target, int index, ULONGLONG* done,
                     CopyProgress progress, CopyFailure* failure) {
  static BYTE chunk[kChunkSize];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(from, chunk, kChunkSize, &read, NULL)) {
      return FailWithLastError(failure, file->source);
    }
    if (read == 0) break;
    if (!WriteAll(to, chunk, read)) return FailWithLastError(failure, target);
    *done += read;
    if (!progress(index, *done)) {
      return Fail(failure, kCopyStopped, 0, target);
    }
  }
  // A storage card pulled out shows here at the latest, before the copy is
  // put in place.
  if (!FlushFileBuffers(to)) return FailWithLastError(failure, target);
  return 1;
}

// Makes a new temporary file in folder for writing, exclusively: a name
// where anything stands already (a file, a folder, a link put there by
// someone who can write the folder) is passed by, never followed. Its name
// goes to temporary (MAX_PATH).
static HANDLE NewTemporaryFile(const wchar_t* folder, wchar_t* temporary) {
  DWORD start = GetTickCount();
  for (DWORD k = 0; k < kTemporaryTries; ++k) {
    // A unique number of 0 would make GetTempFileNameW create a file
    // itself; the low 16 bits are the ones it uses.
    UINT unique = (UINT)((start + k) & 0xFFFF);
    if (unique == 0) continue;
    if (!GetTempFileNameW(folder, L"cab", unique, temporary)) break;
    HANDLE to = CreateFileW(temporary, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD error = GetLastError();
    if (to != INVALID_HANDLE_VALUE ||
        (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)) {
      return to;
    }
  }
  return INVALID_HANDLE_VALUE;
}

// Puts the whole temporary copy in place as target. Windows refuses to
// replace a read-only file (Wine does not): an older copy's read-only
// attribute is cleared first; a folder under that name is left for the
// move to refuse.
static int PutInPlace(const wchar_t* temporary, const wchar_t* target) {
  DWORD old = GetFileAttributesW(target);
  if (old != INVALID_FILE_ATTRIBUTES &&
      (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
          FILE_ATTRIBUTE_READONLY) {
    SetFileAttributesW(target, old & ~FILE_ATTRIBUTE_READONLY);
  }
  return MoveFileExW(temporary, target,
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Writes one file whole under a temporary name in folder, then puts it in
// place as target. On failure or a stop the temporary file is removed.
static int CopyOne(const DeviceFile* file, const wchar_t* folder,
                   const wchar_t* target, int index, ULONGLONG* done,
                   CopyProgress progress, CopyFailure* failure) {
  HANDLE from = CreateFileW(file->source, GENERIC_READ, FILE_SHARE_READ, NULL,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, NULL);
  if (from == INVALID_HANDLE_VALUE) {
    return FailWithLastError(failure, file->source);
  }
  wchar_t temporary[MAX_PATH];
  HANDLE to = NewTemporaryFile(folder, temporary);
  if (to == INVALID_HANDLE_VALUE) {
    FailWithLastError(failure, target);
    CloseHandle(from);
    return 0;
  }
  int copied = CopyBytes(from, to, file, target, index, done, progress,
                         failure);
  CloseHandle(to);
  CloseHandle(from);
  if (copied && PutInPlace(temporary, target)) return 1;
  if (copied) FailWithLastError(failure, target);
  DeleteFileW(temporary);
  return 0;
}

// The current directory's full path: the product folder.
static int ProductFolder(wchar_t* out) {
  wchar_t directory[kCopyPathSize];
  DWORD length = GetCurrentDirectoryW(kCopyPathSize, directory);
  return length > 0 && length < kCopyPathSize && FullPathOf(directory, out);
}

// A folder's full path without a closing separator, unless it is a root.
static void TrimSeparator(wchar_t* folder) {
  int length = lstrlenW(folder);
  if (length > 3 && (folder[length - 1] == '\\' || folder[length - 1] == '/')) {
    folder[length - 1] = 0;
  }
}

// The nearest folder of path (path itself or one above it) that exists into
// out (one character more than path), with a closing separator, as
// GetDiskFreeSpaceExW wants for a share; 0 when none does.
static int NearestFolder(const wchar_t* path, wchar_t* out) {
  lstrcpyW(out, path);
  while (!FolderExists(out)) {
    int length = FolderLength(out);
    if (length < 2) return 0;
    if (out[length - 1] == ':') ++length;  // up to a drive's root, "D:\"
    if (length >= lstrlenW(out)) return 0;
    out[length] = 0;
  }
  int length = lstrlenW(out);
  if (out[length - 1] != '\\') lstrcpyW(out + length, L"\\");
  return 1;
}

// Whether the volume of folder (a full path shorter than MAX_PATH) takes
// the files: each no larger than its file system holds, all together no
// more than its free space. What a volume does not tell is not held
// against it: the copy then says what happens.
static int VolumeTakesTheFiles(const DeviceFiles* files,
                               const wchar_t* folder, CopyFailure* failure) {
  wchar_t nearest[MAX_PATH + 1];
  wchar_t root[MAX_PATH + 1];
  wchar_t fileSystem[MAX_PATH + 1];
  if (!NearestFolder(folder, nearest)) return 1;
  if (GetVolumePathNameW(nearest, root, MAX_PATH + 1) &&
      GetVolumeInformationW(root, NULL, 0, NULL, NULL, NULL, fileSystem,
                            MAX_PATH + 1)) {
    RoomBytes largest = LargestFileOn(fileSystem);
    for (int i = 0; largest != 0 && i < files->count; ++i) {
      if (files->files[i].size > largest) {
        FailWithOther(failure, kCopyFileTooLarge, folder,
                      files->files[i].name);
        failure->bytes = largest;
        return 0;
      }
    }
  }
  ULARGE_INTEGER available, total;
  if (GetDiskFreeSpaceExW(nearest, &available, &total, NULL)) {
    RoomBytes missing = RoomMissing(DeviceFilesSize(files),
                                    available.QuadPart, total.QuadPart);
    if (missing != 0) {
      Fail(failure, kCopyNoRoom, 0, folder);
      failure->bytes = missing;
      return 0;
    }
  }
  return 1;
}

int CheckCopyFolder(const DeviceFiles* files, const wchar_t* folder,
                    wchar_t* shown, CopyFailure* failure) {
  // A relative path is taken from the current directory, the product
  // folder, and so lies inside it.
  if (!FullPathOf(folder, shown)) {
    return Fail(failure, kCopySystemError, ERROR_FILENAME_EXCED_RANGE, folder);
  }
  TrimSeparator(shown);
  wchar_t product[kCopyPathSize];
  if (!ProductFolder(product)) return 1;
  TrimSeparator(product);
  // The folder and each one above it that exists, by identity: another
  // drive letter, share or link onto the product folder is found too. The
  // copy would overwrite the product's own files (ARM\App.cab by
  // MIPS\App.cab, both named App.cab).
  wchar_t above[kCopyPathSize];
  lstrcpyW(above, shown);
  for (;;) {
    if (SameFile(above, product)) {
      return Fail(failure, kCopyInProduct, 0, shown);
    }
    // Up to the drive's root, "D:\" (a disc's product folder).
    int length = FolderLength(above);
    if (length < 2 || lstrlenW(above) <= 3) break;
    if (above[length - 1] == ':') ++length;
    above[length] = 0;
  }
  int longest = 0;
  for (int i = 0; i < files->count; ++i) {
    int length = lstrlenW(files->files[i].name);
    if (length > longest) longest = length;
  }
  if (!FolderFitsNames(lstrlenW(shown), longest)) {
    return Fail(failure, kCopyFolderTooLong, 0, shown);
  }
  return VolumeTakesTheFiles(files, shown, failure);
}

int CopyDeviceFiles(const DeviceFiles* files, const wchar_t* folder,
                    CopyProgress progress, wchar_t* shown,
                    CopyFailure* failure) {
  failure->placed = 0;
  if (!CheckCopyFolder(files, folder, shown, failure)) return 0;
  if (!MakeFolder(shown, failure)) return 0;
  ULONGLONG done = 0;
  for (int i = 0; i < files->count; ++i) {
    const DeviceFile* file = &files->files[i];
    wchar_t target[kCopyPathSize];
    if (!JoinToFolder(target, kCopyPathSize, shown, file->name)) {
      return Fail(failure, kCopySystemError, ERROR_FILENAME_EXCED_RANGE,
                  file->name);
    }
    // The file's start is told before its first chunk, so that its name
    // stands there while a slow card takes it.
    if (!progress(i, done)) return Fail(failure, kCopyStopped, 0, target);
    ULONGLONG after = done + file->size;
    if (!SameFile(file->source, target) &&
        !CopyOne(file, shown, target, i, &done, progress, failure)) {
      return 0;
    }
    done = after;
    failure->placed = i + 1;
  }
  return 1;
}

// Whether the drive at root holds a volume. With SEM_FAILCRITICALERRORS set
// at start, an empty slot fails here instead of raising Windows' own
// "There is no disk in the drive" box.
static int HoldsVolume(const wchar_t* root) {
  return GetVolumeInformationW(root, NULL, 0, NULL, NULL, NULL, NULL, 0);
}

ULONGLONG DeviceFilesSize(const DeviceFiles* files) {
  ULONGLONG total = 0;
  for (int i = 0; i < files->count; ++i) total += files->files[i].size;
  return total;
}

void FirstRemovableDrive(wchar_t* root) {
  DWORD drives = GetLogicalDrives();
  root[0] = 0;
  // A: and B: are the floppy drives' letters, which Windows gives no card
  // or stick; an empty floppy drive would only fail the copy.
  for (int k = 2; k < 26; ++k) {
    if (!(drives & (1u << k))) continue;
    wchar_t candidate[4] = {(wchar_t)('A' + k), ':', '\\', 0};
    if (GetDriveTypeW(candidate) == DRIVE_REMOVABLE &&
        HoldsVolume(candidate)) {
      lstrcpyW(root, candidate);
      return;
    }
  }
}
