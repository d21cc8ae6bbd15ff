// setupcheck [--strict] [FOLDER]: reads the setup.ini of a product folder
// the way setup.exe reads it, through the same readers, and the description
// files it names the way the application manager reads them, and reports
// what would fail or look wrong before the folder ships, one finding a line.
//
// Exit status: 0 no error, 1 errors (with --strict warnings count as
// errors), 2 it could not run.
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "config/escape.h"
#include "config/product.h"
#include "config/settings.h"
#include "description.h"
#include "driver/setup_state.h"
#include "findings.h"
#include "install/command_line.h"
#include "known_keys.h"
#include "ui/banner_layout.h"
#include "ui/outlined_text.h"

enum { kExitClean = 0, kExitFindings = 1, kExitCannotRun = 2 };

// Texts longer than setup.exe's readers take must be measured whole, and a
// section may hold many of them.
enum { kBigBufferSize = 1 << 20 };
// Key and section names as shown in a finding.
enum { kShownNameSize = 64 };

static_assert((int)kMaxFindingFiles >= 1 + (int)kComponentCount &&
                  (int)kFindingFileSize >= (int)kTextSlot,
              "the findings name setup.ini and every component's file");

// Each entry of the profile functions' lists takes at least two bytes (a
// character and its '\0'), so a list in a kBigBufferSize buffer has at most
// this many.
enum { kMostListEntries = kBigBufferSize / 2 };

static FindingList findings;
static char setupPath[kSetupPathSize];
static LineIndex setupLines;  // of setup.ini's text, for line numbers only
static char* valueBuffer;
static char* listBuffer;
static char* entryBuffer;
// The names of listBuffer and entryBuffer counted, to find repeats.
static NameTable sectionNames;
static NameTable keyNames;

static const char kSelection[] = "selectiondlg";

// setup.exe's readers give UTF-16 text; the checks here work on the ANSI
// text the profile functions' A forms read. Takes and releases wide; returns
// a heap copy in the ANSI code page, never null but under memory shortage
// (then empty); release it with ReleaseNarrow.
static char* Narrow(wchar_t* wide) {
  static char empty[1];
  int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, NULL, 0, NULL, NULL);
  char* text = size > 0 ? (char*)HeapAlloc(GetProcessHeap(), 0, size) : NULL;
  if (text == NULL) {
    text = empty;
  } else {
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, size, NULL, NULL);
  }
  ReleaseSettingText(wide);
  return text;
}

static void ReleaseNarrow(char* text) {
  if (text[0] != '\0') HeapFree(GetProcessHeap(), 0, text);
}

static void ShortName(char* out, const char* name) {
  lstrcpynA(out, name, kShownNameSize - 3);
  if (lstrlenA(name) > kShownNameSize - 4) lstrcatA(out, "...");
}

// The line of the key, else of its section, else 0: a finding about a
// missing key still points at the section it belongs in.
static int LineIn(const LineIndex* lines, const char* section,
                  const char* key) {
  int line = key[0] != '\0' ? FindKeyLine(lines, section, key, 1) : 0;
  return line != 0 ? line : FindSectionLine(lines, section, 1);
}

static int LineOf(const char* section, const char* key) {
  return LineIn(&setupLines, section, key);
}

static void Report(int isError, const char* section, const char* key,
                   const char* message) {
  AddFinding(&findings, LineOf(section, key), isError, section, key, message);
}

// The value as the profile functions give it (blanks and enclosing quotes
// taken off), whole rather than cut to what setup.exe's readers take.
static const char* ReadWholeValue(const char* section, const char* key,
                                  unsigned* length) {
  *length = GetPrivateProfileStringA(section, key, "", valueBuffer,
                                     kBigBufferSize, setupPath);
  return valueBuffer;
}

static void LengthText(char* out, int size, unsigned length) {
  if (length >= kBigBufferSize - 1) {
    snprintf(out, size, "over %u characters", (unsigned)kBigBufferSize - 2);
  } else {
    snprintf(out, size, "%u characters", length);
  }
}

static void CheckInteger(const KnownKey* known) {
  unsigned length;
  const char* text = ReadWholeValue(known->section, known->key, &length);
  if (length == 0) return;  // reads 0, the documented default
  char message[256];
  char quoted[64];
  int value = ReadSettingInt(known->section, known->key);
  if (!IsPlainDecimal(text)) {
    QuoteValue(quoted, sizeof quoted, text);
    snprintf(message, sizeof message,
             "%s is not a plain decimal number; it reads as %d", quoted, value);
    Report(0, known->section, known->key, message);
  }
  if (known->kind == kKindFlag && value != 0 && value != 1) {
    snprintf(message, sizeof message,
             "%d is neither 0 nor 1; only 1 counts as set, so pages move to "
             "the corner only when they would cover the banner",
             value);
    Report(0, known->section, known->key, message);
  }
  if (value >= 0 && value <= 255) return;
  if (known->kind == kKindColour) {
    snprintf(message, sizeof message,
             "%d is outside 0 to 255; it shows as %d (its low 8 bits)", value,
             value & 255);
    Report(0, known->section, known->key, message);
  } else if (known->kind == kKindStop) {
    snprintf(message, sizeof message,
             "%d is outside 0 to 255; the backdrop's gradient computes with "
             "%d and shows %s wherever it goes %s",
             value, value, value < 0 ? "0" : "255",
             value < 0 ? "below 0" : "above 255");
    Report(0, known->section, known->key, message);
  }
}

static void CheckTextLength(const KnownKey* known) {
  unsigned length;
  ReadWholeValue(known->section, known->key, &length);
  const char* what;
  const char* cut;
  unsigned limit;
  switch (known->kind) {
    case kKindText:
      what = "the text";
      cut = "setup.exe reads";
      limit = kSettingTextSize - 1;
      break;
    case kKindHeader:
      what = "the header text";
      cut = "pages show";
      limit = kTextLarge - 1;
      break;
    case kKindLabel:
      what = "the label";
      cut = "the selection page shows";
      limit = kTextSlot - 1;
      break;
    default:
      return;  // file names are checked with their components and the icon
  }
  if (length <= limit) return;
  char lengthText[64];
  LengthText(lengthText, sizeof lengthText, length);
  char message[256];
  snprintf(message, sizeof message, "%s is %s; %s its first %u", what,
           lengthText, cut, limit);
  Report(0, known->section, known->key, message);
}

// "unknown key; " and the known names close to key, or otherwise when none
// is close.
static void UnknownKeyMessage(char* message, int size, const char* key,
                              const char* const* names, int count,
                              const char* otherwise) {
  const char* picks[3];
  int found = NearestNames(key, names, count, picks);
  if (found == 1) {
    snprintf(message, size, "unknown key; did you mean %s?", picks[0]);
  } else if (found == 2) {
    snprintf(message, size, "unknown key; did you mean %s or %s?", picks[0],
             picks[1]);
  } else if (found == 3) {
    snprintf(message, size, "unknown key; did you mean %s, %s or %s?",
             picks[0], picks[1], picks[2]);
  } else {
    snprintf(message, size, "unknown key; %s", otherwise);
  }
}

// Keys setup.exe reads in some other section, or close to one it reads here.
static void ReportUnknownKey(const char* section, const char* key) {
  char shown[kShownNameSize];
  ShortName(shown, key);
  int line = LineOf(section, key);
  char message[256];
  const char* home = NULL;
  int homes = 0;
  for (int i = 0; i < knownKeyCount; ++i) {
    if (SameName(knownKeys[i].key, key) &&
        (home == NULL || !SameName(home, knownKeys[i].section))) {
      home = knownKeys[i].section;
      ++homes;
    }
  }
  if (homes == 1) {
    snprintf(message, sizeof message,
             "unknown key in this section; setup.exe reads %s only in [%s]",
             shown, home);
    AddFinding(&findings, line, 0, section, shown, message);
    return;
  }
  if (homes > 1) {
    snprintf(message, sizeof message,
             "unknown key in this section; setup.exe reads %s only in other "
             "sections",
             shown);
    AddFinding(&findings, line, 0, section, shown, message);
    return;
  }
  if (SameName(section, kSelection)) {
    const char* const stems[2] = {"text", "ini"};
    for (int s = 0; s < 2; ++s) {
      int number = NumberedKey(key, stems[s]);
      if (number >= 0 && (number < 1 || number > kComponentCount)) {
        snprintf(message, sizeof message,
                 "unknown key; there are only five components, %s1 to %s5",
                 stems[s], stems[s]);
        AddFinding(&findings, line, 0, section, shown, message);
        return;
      }
    }
  }
  const char* names[64];
  int count = 0;
  for (int i = 0; i < knownKeyCount && count < 64; ++i) {
    if (SameName(knownKeys[i].section, section)) names[count++] = knownKeys[i].key;
  }
  UnknownKeyMessage(message, sizeof message, key, names, count,
                    "setup.exe does not read it");
  AddFinding(&findings, line, 0, section, shown, message);
}

static const char* NextEntry(const char* entry) {
  return entry + lstrlenA(entry) + 1;
}

// Empties names for the entries of list, a list of the profile functions.
static void ClearNamesFor(NameTable* names, const char* list) {
  int count = 0;
  for (const char* entry = list; entry[0] != '\0'; entry = NextEntry(entry)) {
    ++count;
  }
  ClearNameTable(names, count);
}

// Counts the length bytes at name in names and returns how many times they
// have been counted, this time included.
static int Occurrence(NameTable* names, const char* name, int length) {
  const NameCount* counted = CountName(names, 0, name, length);
  // Not null: the table holds kMostListEntries names.
  return counted != NULL ? counted->count : 1;
}

// The key of a "key=value" entry of GetPrivateProfileSectionA.
static void EntryKey(char* key, int size, const char* entry) {
  int n = 0;
  while (entry[n] != '\0' && entry[n] != '=' && n < size - 1) {
    key[n] = entry[n];
    ++n;
  }
  key[n] = '\0';
}

static void CheckKeys(const char* section) {
  GetPrivateProfileSectionA(section, entryBuffer, kBigBufferSize, setupPath);
  ClearNamesFor(&keyNames, entryBuffer);
  char key[256];
  for (const char* entry = entryBuffer; entry[0] != '\0';
       entry = NextEntry(entry)) {
    EntryKey(key, sizeof key, entry);
    if (key[0] == '\0') continue;
    // key is the entry's first bytes, cut as EntryKey cuts it.
    int occurrence = Occurrence(&keyNames, entry, lstrlenA(key));
    const KnownKey* known = FindKnownKey(section, key);
    char shown[kShownNameSize];
    ShortName(shown, known != NULL ? known->key : key);
    if (occurrence > 1) {
      char message[256];
      snprintf(message, sizeof message,
               "repeated key; setup.exe reads only the first, on line %d",
               FindKeyLine(&setupLines, section, key, 1));
      AddFinding(&findings, FindKeyLine(&setupLines, section, key, occurrence),
                 0, section, shown, message);
    } else if (known == NULL) {
      ReportUnknownKey(section, key);
    } else if (IsIntegerKind(known->kind)) {
      CheckInteger(known);
    } else {
      CheckTextLength(known);
    }
  }
}

static void CheckSections() {
  GetPrivateProfileSectionNamesA(listBuffer, kBigBufferSize, setupPath);
  ClearNamesFor(&sectionNames, listBuffer);
  for (const char* name = listBuffer; name[0] != '\0'; name = NextEntry(name)) {
    char shown[kShownNameSize];
    ShortName(shown, name);
    char message[256];
    int occurrence = Occurrence(&sectionNames, name, lstrlenA(name));
    const char* known = FindKnownSection(name);
    if (occurrence > 1) {
      snprintf(message, sizeof message,
               "repeated section; setup.exe reads only the first one, on "
               "line %d",
               FindSectionLine(&setupLines, name, 1));
      AddFinding(&findings, FindSectionLine(&setupLines, name, occurrence), 0,
                 known != NULL ? known : shown, "", message);
      continue;
    }
    if (known != NULL) {
      CheckKeys(known);
      continue;
    }
    const char* picks[3];
    int found = NearestNames(name, knownSections, knownSectionCount, picks);
    if (found == 1) {
      snprintf(message, sizeof message,
               "unknown section; did you mean [%s]?", picks[0]);
    } else if (found == 2) {
      snprintf(message, sizeof message,
               "unknown section; did you mean [%s] or [%s]?", picks[0],
               picks[1]);
    } else if (found == 3) {
      snprintf(message, sizeof message,
               "unknown section; did you mean [%s], [%s] or [%s]?", picks[0],
               picks[1], picks[2]);
    } else {
      snprintf(message, sizeof message,
               "unknown section; setup.exe reads nothing from it");
    }
    AddFinding(&findings, FindSectionLine(&setupLines, name, 1), 0, shown, "",
               message);
  }
}

// The product line is "title version" in a field of kTextLarge bytes.
static void CheckProductLine() {
  unsigned titleLength;
  unsigned versionLength;
  ReadWholeValue("general", "title", &titleLength);
  ReadWholeValue("general", "version", &versionLength);
  unsigned total = titleLength + 1 + versionLength;
  if (total <= kTextLarge - 1) return;
  char lengthText[64];
  LengthText(lengthText, sizeof lengthText, total);
  char message[256];
  snprintf(message, sizeof message,
           "the product line (title, a blank, version) is %s; setup.exe keeps "
           "its first %d",
           lengthText, kTextLarge - 1);
  Report(0, "general", titleLength >= kTextLarge - 1 ? "title" : "version",
         message);
}

// The description file being checked: the application manager reads it with
// the profile functions, as setup.exe reads setup.ini.
struct DescriptionRecord {
  int file;  // its index among the findings' files
  char path[2 * kArgumentSize];
  // Where CabFiles and IconFile are looked for, and how a finding says so.
  char folder[2 * kArgumentSize];
  char where[128];  // " beside the description file", or " in ..."
  LineIndex lines;  // of its text, for line numbers
};
static DescriptionRecord description;
// Component's value, the name of a section, as long as it may be written.
enum { kComponentNameSize = 1024 };
static char descriptionText[kLargestDescription + 1];

static void ReportDescription(int isError, const char* section,
                              const char* key, const char* message) {
  char shown[kShownNameSize];
  ShortName(shown, section);
  AddFileFinding(&findings, description.file,
                 LineIn(&description.lines, section, key), isError, shown, key,
                 message);
}

static const char* ReadDescriptionValue(const char* section, const char* key) {
  GetPrivateProfileStringA(section, key, "", valueBuffer, kBigBufferSize,
                           description.path);
  return valueBuffer;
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
    readable = ReadFile(file, descriptionText, (DWORD)size.QuadPart, &read,
                        NULL) &&
               read == (DWORD)size.QuadPart;
  }
  DWORD error = GetLastError();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!readable) {
    snprintf(message, sizeof message,
             "the description file cannot be read (error %lu)", error);
    AddFileFinding(&findings, description.file, 0, 1, "", "", message);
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
      AddFileFinding(&findings, description.file, 0, 1, "", "", message);
      return 0;
    case kTextBinary:
      snprintf(message, sizeof message,
               "the description file is not text: byte %u is 0x%02X; the "
               "application manager reads a text file",
               offset, (unsigned char)descriptionText[offset]);
      AddFileFinding(&findings, description.file, 0, 1, "", "", message);
      return 0;
    case kTextPlain:
      break;
  }
  BuildLineIndex(&description.lines, descriptionText);
  return 1;
}

static int DescriptionHasSection(const char* section) {
  GetPrivateProfileSectionNamesA(listBuffer, kBigBufferSize, description.path);
  for (const char* name = listBuffer; name[0] != '\0'; name = NextEntry(name)) {
    if (SameName(name, section)) return 1;
  }
  return 0;
}

// Keys of the section that the application manager's form does not have.
static void CheckDescriptionKeys(const char* section,
                                 const char* const* known, int knownCount) {
  char shown[kShownNameSize];
  ShortName(shown, section);
  GetPrivateProfileSectionA(section, entryBuffer, kBigBufferSize,
                            description.path);
  ClearNamesFor(&keyNames, entryBuffer);
  char key[256];
  for (const char* entry = entryBuffer; entry[0] != '\0';
       entry = NextEntry(entry)) {
    EntryKey(key, sizeof key, entry);
    if (key[0] == '\0') continue;
    // Known keys are counted too: an unknown key's repeats are all unknown.
    int occurrence = Occurrence(&keyNames, entry, lstrlenA(key));
    int isKnown = 0;
    for (int i = 0; i < knownCount; ++i) isKnown |= SameName(known[i], key);
    if (isKnown) continue;
    char keyShown[kShownNameSize];
    ShortName(keyShown, key);
    char message[256];
    UnknownKeyMessage(message, sizeof message, key, known, knownCount,
                      "the application manager does not read it");
    AddFileFinding(&findings, description.file,
                   FindKeyLine(&description.lines, section, key, occurrence),
                   0, shown, keyShown, message);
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
  CheckDescriptionKeys(kAppManagerSection, appManagerKeys,
                       appManagerKeyCount);
  char message[512];
  char quoted[64];
  const char* version = ReadDescriptionValue(kAppManagerSection, "Version");
  if (version[0] == '\0') {
    ReportDescription(1, kAppManagerSection, "Version",
                      "missing or empty; the application manager needs it, "
                      "and it is 1.0");
  } else if (lstrcmpA(version, "1.0") != 0) {
    QuoteValue(quoted, sizeof quoted, version);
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
  char quoted[64];
  if (installDir[0] != '\0') {
    char directory[2 * kArgumentSize];
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    if (length == 0 || length >= sizeof directory) directory[0] = '\0';
    JoinPath(description.folder, sizeof description.folder, directory,
             installDir);
    QuoteValue(quoted, sizeof quoted, installDir);
    snprintf(description.where, sizeof description.where,
             " in the InstallDir folder %s", quoted);
  } else {
    int length = FolderLength(description.path);
    lstrcpynA(description.folder, description.path, length + 1);
    lstrcpyA(description.where, " beside the description file");
  }
}

// Where a finding says the file name was looked for: nowhere for a full
// path, which is looked for where it says.
static const char* WhereOf(const char* name) {
  return IsFullPath(name) ? "" : description.where;
}

static void CheckCabinet(const char* component, const char* name) {
  char message[512];
  char quoted[64];
  QuoteValue(quoted, sizeof quoted, name);
  char path[3 * kArgumentSize];
  JoinPath(path, sizeof path, description.folder, name);
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    snprintf(message, sizeof message, "cabinet %s does not exist%s", quoted,
             WhereOf(name));
    ReportDescription(1, component, "CabFiles", message);
    return;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    snprintf(message, sizeof message, "%s is a folder, not a cabinet", quoted);
    ReportDescription(1, component, "CabFiles", message);
    return;
  }
  HANDLE file = CreateFileA(path, GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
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

// The component's section: its keys, its cabinets and its icon.
static void CheckComponentSection(const char* component) {
  CheckDescriptionKeys(component, componentKeys, componentKeyCount);
  char message[512];
  char quoted[64];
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
      CheckCabinet(component, name);
    } else if (!emptyReported) {
      ReportDescription(0, component, "CabFiles",
                        "an empty name in the list (two commas, or a comma at "
                        "an end)");
      emptyReported = 1;
    }
  }
  const char* icon = ReadDescriptionValue(component, "IconFile");
  if (icon[0] != '\0') {
    QuoteValue(quoted, sizeof quoted, icon);
    char path[3 * kArgumentSize];
    JoinPath(path, sizeof path, description.folder, icon);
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
    QuoteValue(quoted, sizeof quoted, index);
    snprintf(message, sizeof message,
             "%s is not a plain decimal number of an icon in IconFile", quoted);
    ReportDescription(0, component, "IconIndex", message);
  }
}

// Checks the description file at path, named name in setup.ini, once even
// when several components name it.
static void CheckDescription(const char* path, const char* name) {
  if (FindFindingFile(&findings, name) >= 0) return;
  description.file = AddFindingFile(&findings, name);
  if (description.file < 0) return;  // more files than components
  lstrcpynA(description.path, path, sizeof description.path);
  FreeLineIndex(&description.lines);
  if (!LoadDescriptionText()) return;
  char component[kComponentNameSize];
  if (!CheckAppManagerSection(component, sizeof component)) return;
  CheckComponentSection(component);
}

static void CheckComponentFile(int number, const char* key,
                                 const char* name) {
  char message[512];
  char quoted[64];
  QuoteValue(quoted, sizeof quoted, name);
  if (lstrlenA(name) >= kTextSlot) {
    unsigned length;
    ReadWholeValue(kSelection, key, &length);
    char lengthText[64];
    LengthText(lengthText, sizeof lengthText, length);
    snprintf(message, sizeof message,
             "the description file name is %s; setup.exe takes at most %d and "
             "fails component %d",
             lengthText, kTextSlot - 1, number);
    Report(1, kSelection, key, message);
    return;
  }
  // The worker joins the current directory and the name as they stand.
  char directory[2 * kArgumentSize];
  DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
  // Cannot happen once setup.ini was found: its path fit kSetupPathSize.
  if (length == 0 || length >= sizeof directory) return;
  unsigned pathLength = 0;
  switch (CheckDescriptionFile(directory, name, &pathLength)) {
    case kDescriptionUnsafe:
      snprintf(message, sizeof message,
               "the description file name holds a double quote or a control "
               "character; setup.exe refuses to install component %d",
               number);
      Report(1, kSelection, key, message);
      return;
    case kDescriptionPathTooLong:
      snprintf(message, sizeof message,
               "the quoted full path of the description file is %u "
               "characters; setup.exe takes at most %d and fails component %d",
               pathLength, kArgumentSize - 1, number);
      Report(1, kSelection, key, message);
      return;
    case kDescriptionOk:
      break;
  }
  char path[2 * kArgumentSize];
  snprintf(path, sizeof path, "%s\\%s", directory, name);
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    snprintf(message, sizeof message, "description file %s does not exist",
             quoted);
    Report(1, kSelection, key, message);
  } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    snprintf(message, sizeof message, "%s is a folder, not a description file",
             quoted);
    Report(1, kSelection, key, message);
  } else {
    CheckDescription(path, name);
  }
}

static void CheckComponents() {
  int offered = 0;
  for (int number = 1; number <= kComponentCount; ++number) {
    char textKey[16];
    char iniKey[16];
    wsprintfA(textKey, "text%d", number);
    wsprintfA(iniKey, "ini%d", number);
    char* label = Narrow(ReadSettingText(kSelection, textKey));
    char* name = Narrow(ReadSettingName(kSelection, iniKey));
    char message[256];
    if (label[0] != '\0') ++offered;
    if (label[0] != '\0' && name[0] == '\0') {
      snprintf(message, sizeof message,
               "component %d is offered but %s is empty, so ticking it "
               "installs nothing",
               number, iniKey);
      Report(0, kSelection, textKey, message);
    } else if (label[0] == '\0' && name[0] != '\0') {
      snprintf(message, sizeof message,
               "component %d has no label (%s is empty), so it is never "
               "offered and this file is never installed",
               number, textKey);
      Report(0, kSelection, iniKey, message);
    } else if (label[0] != '\0') {
      CheckComponentFile(number, iniKey, name);
    }
    ReleaseNarrow(label);
    ReleaseNarrow(name);
  }
  if (offered == 0) {
    Report(1, kSelection, "",
           "no component is offered: text1 to text5 are all empty, so the "
           "selection page can never enable Next");
  }
}

static void CheckBannerIcon() {
  char* name = Narrow(ReadSettingName("dialog", "bannericon"));
  if (name[0] != '\0') {
    char quoted[64];
    QuoteValue(quoted, sizeof quoted, name);
    char message[256];
    if (GetFileAttributesA(name) == INVALID_FILE_ATTRIBUTES) {
      snprintf(message, sizeof message, "icon file %s does not exist", quoted);
      Report(1, "dialog", "bannericon", message);
    } else {
      HICON icon =
          (HICON)LoadImageA(NULL, name, IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
      if (icon == NULL) {
        snprintf(message, sizeof message,
                 "%s cannot be loaded as an icon, so the pages show none",
                 quoted);
        Report(1, "dialog", "bannericon", message);
      } else {
        DestroyIcon(icon);
      }
    }
  }
  ReleaseNarrow(name);
}

// Width of text in the backdrop's large banner font; 0 when it cannot be
// measured here.
static long long BannerTextWidth(const wchar_t* text) {
  HDC dc = CreateCompatibleDC(NULL);
  if (dc == NULL) return 0;
  HFONT banner = CreateBannerFont(kBannerFontLarge);
  HGDIOBJ kept = SelectObject(dc, banner);
  SIZE size = {0, 0};
  GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
  SelectObject(dc, kept);
  DeleteObject(banner);
  DeleteDC(dc);
  return size.cx;
}

static void CheckBanner() {
  // The product line as the backdrop draws it, cut to its field.
  wchar_t line[kTextLarge];
  ReadProductLine(line);
  long long x0 = ReadSettingInt("background", "xlocation");
  long long y0 = ReadSettingInt("background", "ylocation");
  long long width = BannerTextWidth(line);
  static const BannerEdge kEdges[4] = {kEdgeLeft, kEdgeRight, kEdgeTop,
                                       kEdgeBottom};
  for (int i = 0; i < 4; ++i) {
    char message[256];
    if (DescribeBannerEdge(kEdges[i], x0, y0, width, message, sizeof message)) {
      Report(0, "background", i < 2 ? "xlocation" : "ylocation", message);
    }
  }
}

static void LoadFileText() {
  HANDLE file = CreateFileA(setupPath, GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD size = GetFileSize(file, NULL);
  // Beyond this, findings go without line numbers rather than fail; so they
  // do when the index finds no memory. The index points into the text,
  // which is kept to the end.
  if (size != INVALID_FILE_SIZE && size < kLargestLineText) {
    char* text = (char*)HeapAlloc(GetProcessHeap(), 0, size + 1);
    DWORD read = 0;
    if (text != NULL && ReadFile(file, text, size, &read, NULL)) {
      text[read] = '\0';
      BuildLineIndex(&setupLines, text);
    }
  }
  CloseHandle(file);
}

// The platform's profile reader, through which setup.exe reads every
// setting, opens no path of MAX_PATH characters or more (Windows without
// long-path support; Wine 8 likewise): a setup.ini at such a path reads as
// missing, whether or not the file is there.
static int ProfileReaderTakes(const char* path) {
  return lstrlenA(path) < MAX_PATH;
}

static void CheckFolder() {
  DWORD length = GetCurrentDirectoryA(kSetupPathSize, setupPath);
  if (!FinishSetupPath(setupPath, length, kSetupPathSize) ||
      !ProfileReaderTakes(setupPath)) {
    char message[256];
    snprintf(message, sizeof message,
             "the folder's path is too long: Windows reads no setup.ini whose "
             "full path has more than %d characters, so setup.exe would find "
             "none here; move the files to a folder with a shorter path",
             MAX_PATH - 1);
    AddFinding(&findings, 0, 1, "", "", message);
    return;
  }
  DWORD attributes = GetFileAttributesA(setupPath);
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    AddFinding(&findings, 0, 1, "", "", "no setup.ini in this folder");
    return;
  }
  LoadFileText();
  CheckSections();
  CheckProductLine();
  CheckComponents();
  CheckBannerIcon();
  CheckBanner();
}

static void Usage(FILE* out) {
  fputs("usage: setupcheck [--strict] [FOLDER]\n"
        "Checks FOLDER\\setup.ini (default: the current folder) as setup.exe "
        "reads it,\n"
        "and the description files it names as the application manager reads "
        "them.\n"
        "Exit status: 0 no errors, 1 errors (--strict: warnings count as "
        "errors),\n"
        "2 could not run.\n",
        out);
}

int main(int argc, char** argv) {
  int strict = 0;
  const char* folder = NULL;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--strict") == 0) {
      strict = 1;
    } else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0 ||
               strcmp(argv[i], "/?") == 0) {
      Usage(stdout);
      return kExitClean;
    } else if (argv[i][0] == '-' || folder != NULL) {
      fprintf(stderr, "setupcheck: unexpected argument \"%s\"\n", argv[i]);
      Usage(stderr);
      return kExitCannotRun;
    } else {
      folder = argv[i];
    }
  }
  if (folder != NULL && !SetCurrentDirectoryA(folder)) {
    fprintf(stderr, "setupcheck: cannot open the folder \"%s\"\n", folder);
    return kExitCannotRun;
  }
  HANDLE heap = GetProcessHeap();
  valueBuffer = (char*)HeapAlloc(heap, HEAP_ZERO_MEMORY, kBigBufferSize);
  listBuffer = (char*)HeapAlloc(heap, HEAP_ZERO_MEMORY, kBigBufferSize);
  entryBuffer = (char*)HeapAlloc(heap, HEAP_ZERO_MEMORY, kBigBufferSize);
  void* sectionStorage = HeapAlloc(heap, 0, NameTableBytes(kMostListEntries));
  void* keyStorage = HeapAlloc(heap, 0, NameTableBytes(kMostListEntries));
  if (valueBuffer == NULL || listBuffer == NULL || entryBuffer == NULL ||
      sectionStorage == NULL || keyStorage == NULL) {
    fputs("setupcheck: out of memory\n", stderr);
    return kExitCannotRun;
  }
  InitNameTable(&sectionNames, sectionStorage, kMostListEntries);
  InitNameTable(&keyNames, keyStorage, kMostListEntries);
  CheckFolder();
  SortFindings(&findings);
  char line[kFindingTextSize + kFindingFileSize + 64];
  for (int i = 0; i < findings.count; ++i) {
    FormatFinding(&findings, &findings.items[i], strict, line, sizeof line);
    puts(line);
  }
  if (findings.errors + findings.warnings > findings.count) {
    printf("(%d more not shown)\n",
           findings.errors + findings.warnings - findings.count);
  }
  FormatSummary(&findings, strict, line, sizeof line);
  puts(line);
  int failed = findings.errors > 0 || (strict && findings.warnings > 0);
  return failed ? kExitFindings : kExitClean;
}
