// The description files setup.ini names, read as the application manager
// reads them: with the profile functions, as setup.exe reads setup.ini.
#include "description_check.h"

#include <stdio.h>
#include <windows.h>

#include "checker.h"
#include "config/settings.h"
#include "description.h"
#include "install/command_line.h"

// The description file being checked: the application manager reads it with
// the profile functions, as setup.exe reads setup.ini.
struct DescriptionRecord {
  int file;  // its index among the findings' files
  char path[2 * kArgumentSize];
  // Where CabFiles and IconFile are looked for, and how a finding says so.
  char folder[2 * kArgumentSize];
  char where[128];  // " beside the description file", or " in ..."
  // The description file's own folder, where setup.exe's copy of the device
  // files ([general] copyfallback=1) reads them, InstallDir or not.
  char ownFolder[2 * kArgumentSize];
  int copying;      // [general] copyfallback is 1
  const char* name;               // as setup.ini names it
  char below[2 * kArgumentSize];  // its folder as setup.ini names it
  LineIndex lines;  // of its text, for line numbers
};
static DescriptionRecord description;
// Component's value, the name of a section, as long as it may be written.
enum { kComponentNameSize = 1024 };
static char descriptionText[kLargestDescription + 1];

static void ReportDescription(int isError, const char* section, const char* key,
                              const char* message) {
  char shown[kShownNameSize];
  ShortName(shown, section);
  AddFileFinding(&check.findings, description.file,
                 LineIn(&description.lines, section, key), isError, shown, key,
                 message);
}

static const char* ReadDescriptionValue(const char* section, const char* key) {
  GetPrivateProfileStringA(section, key, "", check.valueBuffer, kBigBufferSize,
                           description.path);
  return check.valueBuffer;
}

// Reads the file's bytes for line numbers; reports and returns 0 when it is
// no text to check.
static int LoadDescriptionText() {
  char message[256];
  HANDLE file = CreateFileA(description.path, GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  LARGE_INTEGER size = {};
  DWORD read = 0;
  int readable = file != INVALID_HANDLE_VALUE && GetFileSizeEx(file, &size);
  if (readable && size.QuadPart <= kLargestDescription) {
    readable =
        ReadFile(file, descriptionText, (DWORD)size.QuadPart, &read, NULL) &&
        read == (DWORD)size.QuadPart;
  }
  DWORD error = GetLastError();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!readable) {
    snprintf(message, sizeof message,
             "the description file cannot be read (error %lu)", error);
    AddFileFinding(&check.findings, description.file, 0, 1, "", "", message);
    return 0;
  }
  descriptionText[read] = '\0';
  unsigned offset = 0;
  switch (ClassifyDescription((unsigned long long)size.QuadPart,
                              descriptionText, read, &offset)) {
    case kTextTooLarge:
      snprintf(message, sizeof message,
               "the description file is %lld bytes; one is a few hundred, and "
               "setupcheck reads none over %d",
               (long long)size.QuadPart, kLargestDescription);
      AddFileFinding(&check.findings, description.file, 0, 1, "", "", message);
      return 0;
    case kTextBinary:
      snprintf(message, sizeof message,
               "the description file is not text: byte %u is 0x%02X; the "
               "application manager reads a text file",
               offset, (unsigned char)descriptionText[offset]);
      AddFileFinding(&check.findings, description.file, 0, 1, "", "", message);
      return 0;
    case kTextPlain:
      break;
  }
  BuildLineIndex(&description.lines, descriptionText);
  return 1;
}

static int DescriptionHasSection(const char* section) {
  GetPrivateProfileSectionNamesA(check.listBuffer, kBigBufferSize,
                                 description.path);
  for (const char* name = check.listBuffer; name[0] != '\0';
       name = NextEntry(name)) {
    if (SameName(name, section)) return 1;
  }
  return 0;
}

// Keys of the section that the application manager's form does not have.
static void CheckDescriptionKeys(const char* section, const char* const* known,
                                 int knownCount) {
  char shown[kShownNameSize];
  ShortName(shown, section);
  GetPrivateProfileSectionA(section, check.entryBuffer, kBigBufferSize,
                            description.path);
  ClearNamesFor(&check.keyNames, check.entryBuffer);
  char key[256];
  for (const char* entry = check.entryBuffer; entry[0] != '\0';
       entry = NextEntry(entry)) {
    EntryKey(key, sizeof key, entry);
    if (key[0] == '\0') continue;
    // Known keys are counted too: an unknown key's repeats are all unknown.
    int occurrence = Occurrence(&check.keyNames, entry, lstrlenA(key));
    int isKnown = 0;
    for (int i = 0; i < knownCount; ++i) isKnown |= SameName(known[i], key);
    if (isKnown) continue;
    char keyShown[kShownNameSize];
    ShortName(keyShown, key);
    char message[256];
    UnknownKeyMessage(message, sizeof message, key, known, knownCount,
                      "the application manager does not read it");
    AddFileFinding(&check.findings, description.file,
                   FindKeyLine(&description.lines, section, key, occurrence), 0,
                   shown, keyShown, message);
  }
}

// [CEAppManager]: its keys; copies Component into component (size bytes) and
// returns 0 when the component's section cannot be found.
static int CheckAppManagerSection(char* component, int size) {
  if (!DescriptionHasSection(kAppManagerSection)) {
    ReportDescription(1, kAppManagerSection, "",
                      "missing; the application manager takes no description "
                      "file without it");
    return 0;
  }
  CheckDescriptionKeys(kAppManagerSection, appManagerKeys, appManagerKeyCount);
  char message[512];
  char quoted[kQuotedSize];
  const char* version = ReadDescriptionValue(kAppManagerSection, "Version");
  if (version[0] == '\0') {
    ReportDescription(1, kAppManagerSection, "Version",
                      "missing or empty; the application manager needs it, "
                      "and it is 1.0");
  } else if (lstrcmpA(version, "1.0") != 0) {
    QuoteAnsi(quoted, sizeof quoted, version);
    snprintf(message, sizeof message,
             "%s is not 1.0, the only version of the application manager's "
             "form",
             quoted);
    ReportDescription(0, kAppManagerSection, "Version", message);
  }
  lstrcpynA(component, ReadDescriptionValue(kAppManagerSection, "Component"),
            size);
  if (component[0] == '\0') {
    ReportDescription(1, kAppManagerSection, "Component",
                      "missing or empty; it names the section that describes "
                      "the component");
    return 0;
  }
  if (!DescriptionHasSection(component)) {
    char shown[kShownNameSize];
    ShortName(shown, component);
    snprintf(message, sizeof message,
             "names [%s], and this file has no such section", shown);
    ReportDescription(1, kAppManagerSection, "Component", message);
    return 0;
  }
  return 1;
}

// Where the application manager looks for the CAB and icon files: the folder
// InstallDir names or, without it, the description file's own. A relative
// InstallDir is taken as the file functions take it, from the current
// directory, which the application manager inherits from setup.exe.
static void FindInstallFolder(const char* component) {
  const char* installDir = ReadDescriptionValue(component, "InstallDir");
  char quoted[kQuotedSize];
  lstrcpynA(description.ownFolder, description.path,
            FolderLength(description.path) + 1);
  if (installDir[0] != '\0') {
    char directory[2 * kArgumentSize];
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    if (length == 0 || length >= sizeof directory) directory[0] = '\0';
    JoinToFolder(description.folder, sizeof description.folder, directory,
                 installDir);
    QuoteAnsi(quoted, sizeof quoted, installDir);
    snprintf(description.where, sizeof description.where,
             " in the InstallDir folder %s", quoted);
  } else {
    lstrcpyA(description.folder, description.ownFolder);
    lstrcpyA(description.where, " beside the description file");
  }
}

// Where a finding says the file name was looked for: nowhere for a full
// path, which is looked for where it says.
static const char* WhereOf(const char* name) {
  return IsFullPath(name) ? "" : description.where;
}

static const char kCopyWouldFail[] =
    ", so the copy that [general] copyfallback=1 offers would fail";

// With copyfallback=1 and an InstallDir, where the application manager
// looks is not where setup.exe's copy reads: the file must be beside the
// description file too.
static void CheckCopiedFile(const char* component, const char* name) {
  if (!description.copying ||
      lstrcmpiA(description.folder, description.ownFolder) == 0) {
    return;
  }
  char path[3 * kArgumentSize];
  JoinToFolder(path, sizeof path, description.ownFolder, name);
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return;
  }
  char quoted[kQuotedSize];
  QuoteAnsi(quoted, sizeof quoted, name);
  char message[512];
  snprintf(message, sizeof message,
           "%s does not exist beside the description file, where the copy "
           "that [general] copyfallback=1 offers reads it",
           quoted);
  ReportDescription(1, component, "CabFiles", message);
}

static void CheckCabinet(const char* component, const char* name) {
  char message[512];
  char quoted[kQuotedSize];
  QuoteAnsi(quoted, sizeof quoted, name);
  char path[3 * kArgumentSize];
  JoinToFolder(path, sizeof path, description.folder, name);
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    snprintf(message, sizeof message, "cabinet %s does not exist%s%s", quoted,
             WhereOf(name), description.copying ? kCopyWouldFail : "");
    ReportDescription(1, component, "CabFiles", message);
    return;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    snprintf(message, sizeof message, "%s is a folder, not a cabinet", quoted);
    ReportDescription(1, component, "CabFiles", message);
    return;
  }
  HANDLE file =
      CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  unsigned char head[kCabinetHeaderSize];
  DWORD read = 0;
  LARGE_INTEGER size = {};
  int readable = file != INVALID_HANDLE_VALUE && GetFileSizeEx(file, &size) &&
                 ReadFile(file, head, sizeof head, &read, NULL);
  DWORD error = GetLastError();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!readable) {
    snprintf(message, sizeof message, "cabinet %s cannot be read (error %lu)",
             quoted, error);
    ReportDescription(1, component, "CabFiles", message);
    return;
  }
  unsigned declared = 0;
  switch (JudgeCabinet(head, (int)read, (unsigned long long)size.QuadPart,
                       &declared)) {
    case kCabinetNotCabinet:
      snprintf(message, sizeof message,
               "%s is not a cabinet: it does not start with \"MSCF\"", quoted);
      break;
    case kCabinetShortHeader:
      snprintf(message, sizeof message,
               "cabinet %s is cut short: %lld bytes, less than a cabinet's "
               "%d-byte header",
               quoted, (long long)size.QuadPart, kCabinetHeaderSize);
      break;
    case kCabinetCutShort:
      snprintf(message, sizeof message,
               "cabinet %s is cut short: %lld bytes of the %u its header "
               "gives",
               quoted, (long long)size.QuadPart, declared);
      break;
    case kCabinetOk:
      return;
  }
  ReportDescription(1, component, "CabFiles", message);
}

// The files the copy would take so far, over every description file, by
// full path: two different ones under one plain name stop the copy.
enum { kCopiedMax = 64 };
static struct {
  int count;
  char paths[kCopiedMax][3 * kArgumentSize];
  char shown[kCopiedMax][kQuotedSize + 2 * kArgumentSize];  // "name" of x.ini
} copied;

// With copyfallback=1, whether setup.exe's copy reads name at all (it is
// then not looked for here either: a share or a device is not touched).
static int CopyReadsName(const char* component, const char* name) {
  if (!description.copying ||
      IsTakenDeviceFileName(description.below, name)) {
    return 1;
  }
  char quoted[kQuotedSize];
  char message[1024];
  QuoteAnsi(quoted, sizeof quoted, name);
  snprintf(message, sizeof message,
           "%s is not inside the setup's folder (a drive, share, device, "
           "stream or \"..\" above it), so the copy that [general] "
           "copyfallback=1 offers does not read it and stops",
           quoted);
  ReportDescription(1, component, "CabFiles", message);
  return 0;
}

// With copyfallback=1, whether the copy finds another file under the same
// plain name first.
static void CheckCopiedName(const char* component, const char* name) {
  if (!description.copying) return;
  char quoted[kQuotedSize];
  char message[1024];
  QuoteAnsi(quoted, sizeof quoted, name);
  char joined[3 * kArgumentSize];
  char path[3 * kArgumentSize];
  JoinToFolder(joined, sizeof joined, description.ownFolder, name);
  DWORD length = GetFullPathNameA(joined, sizeof path, path, NULL);
  if (length == 0 || length >= sizeof path) return;
  for (int i = 0; i < copied.count; ++i) {
    if (lstrcmpiA(PlainName(copied.paths[i]), PlainName(path)) != 0) continue;
    if (lstrcmpiA(copied.paths[i], path) == 0) return;
    snprintf(message, sizeof message,
             "%s and %s are different files under one name, so the copy "
             "that [general] copyfallback=1 offers stops; give them names of "
             "their own",
             copied.shown[i], quoted);
    ReportDescription(1, component, "CabFiles", message);
    return;
  }
  if (copied.count == kCopiedMax) return;
  lstrcpyA(copied.paths[copied.count], path);
  snprintf(copied.shown[copied.count++], sizeof copied.shown[0], "%s of %s",
           quoted, description.name);
}

// The component's section: its keys, its cabinets and its icon.
static void CheckComponentSection(const char* component) {
  CheckDescriptionKeys(component, componentKeys, componentKeyCount);
  char message[512];
  char quoted[kQuotedSize];
  if (ReadDescriptionValue(component, "Description")[0] == '\0') {
    ReportDescription(1, component, "Description",
                      "missing or empty; the application manager shows it "
                      "and needs it");
  }
  FindInstallFolder(component);
  // The list is copied: each cabinet's check reads other values.
  static char cabinets[kLargestDescription + 1];
  lstrcpynA(cabinets, ReadDescriptionValue(component, "CabFiles"),
            sizeof cabinets);
  if (cabinets[0] == '\0') {
    ReportDescription(1, component, "CabFiles",
                      "missing or empty; the application manager has nothing "
                      "to install");
  }
  const char* cursor = cabinets[0] != '\0' ? cabinets : NULL;
  char name[2 * kArgumentSize];
  int emptyReported = 0;
  while (NextListName(&cursor, name, sizeof name)) {
    if (name[0] != '\0') {
      if (!CopyReadsName(component, name)) continue;
      CheckCabinet(component, name);
      CheckCopiedFile(component, name);
      CheckCopiedName(component, name);
    } else if (!emptyReported) {
      ReportDescription(0, component, "CabFiles",
                        "an empty name in the list (two commas, or a comma at "
                        "an end)");
      emptyReported = 1;
    }
  }
  const char* icon = ReadDescriptionValue(component, "IconFile");
  if (icon[0] != '\0') {
    QuoteAnsi(quoted, sizeof quoted, icon);
    char path[3 * kArgumentSize];
    JoinToFolder(path, sizeof path, description.folder, icon);
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      snprintf(message, sizeof message,
               "icon file %s does not exist%s, so the application manager "
               "shows no icon of the component's own",
               quoted, WhereOf(icon));
      ReportDescription(0, component, "IconFile", message);
    }
  }
  const char* index = ReadDescriptionValue(component, "IconIndex");
  if (index[0] != '\0' && !IsPlainDecimal(index)) {
    QuoteAnsi(quoted, sizeof quoted, index);
    snprintf(message, sizeof message,
             "%s is not a plain decimal number of an icon in IconFile", quoted);
    ReportDescription(0, component, "IconIndex", message);
  }
}

// Checks the description file at path, named name in setup.ini, once even
// when several components name it.
void CheckDescription(const char* path, const char* name) {
  if (FindFindingFile(&check.findings, name) >= 0) return;
  description.file = AddFindingFile(&check.findings, name);
  if (description.file < 0) return;  // more files than components
  lstrcpynA(description.path, path, sizeof description.path);
  description.name = name;
  lstrcpynA(description.below, name, FolderLength(name) + 1);
  description.copying = ReadSettingInt("general", "copyfallback") == 1;
  FreeLineIndex(&description.lines);
  if (!LoadDescriptionText()) return;
  char component[kComponentNameSize];
  if (!CheckAppManagerSection(component, sizeof component)) return;
  CheckComponentSection(component);
}
