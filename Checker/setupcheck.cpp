// setupcheck [--strict] [--language TAG | --base] [FOLDER]: reads the setup.ini of a product folder
// the way setup.exe reads it, through the same readers, and the description
// files it names the way the application manager reads them, and reports
// what would fail or look wrong before the folder ships, one finding a line.
// Each input has its reader (setup_ini_check, description_check,
// texts_check); this file
// only takes the command line, runs them and prints what they found.
// setupcheck --version-info [FOLDER] prints instead what scripts/package
// gives the product's setup.exe as its version information.
//
// Exit status: 0 no error, 1 errors (with --strict warnings count as
// errors), 2 it could not run.
#include <stdio.h>
#include <windows.h>

#include "checker.h"
#include "config/settings.h"
#include "judgements.h"
#include "language_check.h"
#include "contrast_check.h"
#include "setup_ini_check.h"

enum { kExitClean = 0, kExitFindings = 1, kExitCannotRun = 2 };

// Findings are UTF-8. A console shows them as Unicode whatever its code
// page; a pipe or file gets the UTF-8 bytes.
static void PrintLine(const char* line) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode;
  static WCHAR wide[kFindingTextSize + kFindingFileSize + 64];
  int length = MultiByteToWideChar(CP_UTF8, 0, line, -1, wide,
                                   sizeof wide / sizeof wide[0]);
  if (GetConsoleMode(out, &mode) && length > 0) {
    DWORD written;
    WriteConsoleW(out, wide, length - 1, &written, NULL);
    WriteConsoleW(out, L"\n", 1, &written, NULL);
  } else {
    puts(line);
  }
}

// Prints "Name=" and the text as UTF-8, or nothing for an empty text.
static void PrintValue(const char* name, const wchar_t* text) {
  if (text[0] == 0) return;
  static char utf8[4 * kSettingTextSize + 64];
  int used = wsprintfA(utf8, "%s=", name);
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8 + used,
                          sizeof utf8 - used, NULL, NULL) == 0) {
    utf8[used] = '\0';
  }
  PrintLine(utf8);
}

// The version information of a packaged setup.exe, from the base [general]
// (the version resource is not per language): "product A.B.C.D", the
// number of a dotted version, else 0.0.0.0; the company, [general] maker;
// the description and product name, "TITLE Setup"; the product version's
// text, [general] version, else the number.
static void PrintVersionInfo() {
  wchar_t* title = ReadSettingText("general", "title");
  wchar_t* maker = ReadSettingText("general", "maker");
  wchar_t* version = ReadSettingText("general", "version");
  static char ansi[4 * kSettingTextSize];
  unsigned parts[4] = {0, 0, 0, 0};
  // A number is digits and dots, the same in every code page.
  if (WideCharToMultiByte(CP_ACP, 0, version, -1, ansi, sizeof ansi, NULL,
                          NULL) != 0) {
    DottedVersion(ansi, parts);
  }
  char line[64];
  wsprintfA(line, "product %u.%u.%u.%u", parts[0], parts[1], parts[2],
            parts[3]);
  PrintLine(line);
  static wchar_t product[kSettingTextSize + 8];
  lstrcpynW(product, title, kSettingTextSize);
  lstrcatW(product, title[0] != 0 ? L" Setup" : L"Setup");
  PrintValue("CompanyName", maker);
  PrintValue("FileDescription", product);
  PrintValue("ProductName", product);
  PrintValue("ProductVersion", version[0] != 0 ? version : L"0.0.0.0");
  ReleaseSettingText(title);
  ReleaseSettingText(maker);
  ReleaseSettingText(version);
}

static void Usage(FILE* out) {
  fputs(
      "usage: setupcheck [--strict] [--language TAG | --base] [FOLDER]\n"
      "       setupcheck --version-info [FOLDER]\n"
      "Checks FOLDER\\setup.ini (default: the current folder) as setup.exe "
      "reads it,\n"
      "in each language it carries (--language: as TAG alone; --base: the "
      "base\n"
      "sections alone, as users of a language it does not carry get them), "
      "and the\n"
      "description files it names as the application manager reads them.\n"
      "Exit status: 0 no errors, 1 errors (--strict: warnings count as "
      "errors),\n"
      "2 could not run.\n"
      "--version-info prints the version information that scripts/package "
      "gives\n"
      "FOLDER's setup.exe.\n",
      out);
}

// An argument as a finding shows it: UTF-8, control characters escaped.
static void ShowArgument(char* out, int size, const wchar_t* argument) {
  static char utf8[4 * kFindingTextSize];
  if (WideCharToMultiByte(CP_UTF8, 0, argument, -1, utf8, sizeof utf8, NULL,
                          NULL) == 0) {
    utf8[0] = '\0';
  }
  ShowText(out, size, utf8);
}

// Wide arguments: a folder named in any script is found, whatever the ANSI
// code page.
int wmain(int argc, wchar_t** argv) {
  int strict = 0;
  int base = 0;
  int versionInfo = 0;
  const wchar_t* folder = NULL;
  const wchar_t* language = NULL;
  for (int i = 1; i < argc; ++i) {
    if (lstrcmpW(argv[i], L"--strict") == 0) {
      strict = 1;
    } else if (lstrcmpW(argv[i], L"--version-info") == 0) {
      versionInfo = 1;
    } else if (lstrcmpW(argv[i], L"--language") == 0 && i + 1 < argc &&
               language == NULL && !base) {
      language = argv[++i];
    } else if (lstrcmpW(argv[i], L"--base") == 0 && language == NULL) {
      base = 1;
    } else if (lstrcmpW(argv[i], L"--help") == 0 ||
               lstrcmpW(argv[i], L"-h") == 0 || lstrcmpW(argv[i], L"/?") == 0) {
      Usage(stdout);
      return kExitClean;
    } else if (argv[i][0] == L'-' || folder != NULL) {
      char shown[kFindingTextSize];
      ShowArgument(shown, sizeof shown, argv[i]);
      fprintf(stderr, "setupcheck: unexpected argument \"%s\"\n", shown);
      Usage(stderr);
      return kExitCannotRun;
    } else {
      folder = argv[i];
    }
  }
  if (folder != NULL && !SetCurrentDirectoryW(folder)) {
    char shown[kFindingTextSize];
    ShowArgument(shown, sizeof shown, folder);
    fprintf(stderr, "setupcheck: cannot open the folder \"%s\"\n", shown);
    return kExitCannotRun;
  }
  if (versionInfo) {
    PrintVersionInfo();
    return kExitClean;
  }
  if (!StartCheck()) {
    fputs("setupcheck: out of memory\n", stderr);
    return kExitCannotRun;
  }
  if (language != NULL) {
    LanguageChoice choice = ChooseCheckedLanguage(language);
    char shown[kFindingTextSize];
    ShowArgument(shown, sizeof shown, language);
    char carried[kFindingTextSize];
    CarriedList(carried, sizeof carried);
    if (choice == kLanguageNotTag) {
      fprintf(stderr,
              "setupcheck: \"%s\" is not a language tag (such as de, de-AT, "
              "pt-BR, zh-TW)\n",
              shown);
      return kExitCannotRun;
    }
    if (choice == kLanguageNotCarried) {
      fprintf(stderr,
              "setupcheck: setup.ini carries no language for \"%s\" (it "
              "carries %s)\n",
              shown, carried);
      return kExitCannotRun;
    }
  }
  if (base) ChooseBaseSections();
  if (CheckSetupIni()) CheckContrast();
  FindingList* findings = &check.findings;
  SortFindings(findings);
  char line[kFindingTextSize + kFindingFileSize + 64];
  for (int i = 0; i < findings->count; ++i) {
    FormatFinding(findings, &findings->items[i], strict, line, sizeof line);
    PrintLine(line);
  }
  if (findings->errors + findings->warnings > findings->count) {
    printf("(%d more not shown)\n",
           findings->errors + findings->warnings - findings->count);
  }
  FormatSummary(findings, strict, line, sizeof line);
  PrintLine(line);
  int failed = findings->errors > 0 || (strict && findings->warnings > 0);
  return failed ? kExitFindings : kExitClean;
}
