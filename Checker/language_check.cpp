#include "language_check.h"

#include <stdio.h>
#include <windows.h>

#include "checker.h"
#include "config/settings.h"
#include "texts_check.h"
#include "variants.h"

static const char kGeneral[] = "general";
// How a finding names the base sections' language when baselanguage does
// not: the name the language chooser gives them.
static const char kBaseLanguageName[] = "English";

// The tags setup.ini carries, and how many.
struct Carried {
  wchar_t tags[kLanguageMax][kLanguageTagSize];
  int count;
};

static void ReadCarried(Carried* carried) {
  carried->count = CarriedLanguages(carried->tags);
}

static void NarrowTag(char* out, const wchar_t* tag) {
  WideCharToMultiByte(CP_ACP, 0, tag, -1, out, kLanguageTagSize, NULL, NULL);
}

// [general] baselanguage when it is a tag, else empty.
static void BaseLanguage(wchar_t tag[kLanguageTagSize]) {
  wchar_t kept[kLanguageTagSize];
  lstrcpyW(kept, SettingLanguage());
  SetSettingLanguage(NULL);  // read from the base [general] alone
  wchar_t* value = ReadSettingText(kGeneral, "baselanguage");
  SetSettingLanguage(kept);
  tag[0] = 0;
  if (WellFormedTag(value)) lstrcpynW(tag, value, kLanguageTagSize);
  ReleaseSettingText(value);
}

LanguageChoice ChooseCheckedLanguage(const wchar_t* tag) {
  if (!WellFormedTag(tag)) return kLanguageNotTag;
  Carried carried;
  ReadCarried(&carried);
  const wchar_t* list[kLanguageMax];
  for (int k = 0; k < carried.count; ++k) list[k] = carried.tags[k];
  int found = MatchLanguage(tag, list, carried.count);
  wchar_t base[kLanguageTagSize];
  BaseLanguage(base);
  const wchar_t* baseList[1] = {base};
  if (found < 0 && (base[0] == 0 || MatchLanguage(tag, baseList, 1) != 0)) {
    return kLanguageNotCarried;
  }
  check.oneLanguage = 1;
  SetSettingLanguage(found >= 0 ? carried.tags[found] : NULL);
  return kLanguageChosen;
}

void ChooseBaseSections() {
  check.oneLanguage = 1;
  SetSettingLanguage(NULL);
}

void CarriedList(char* out, int size) {
  Carried carried;
  ReadCarried(&carried);
  snprintf(out, size, "%s", carried.count == 0 ? "none" : "");
  for (int k = 0; k < carried.count; ++k) {
    char tag[kLanguageTagSize];
    NarrowTag(tag, carried.tags[k]);
    int used = lstrlenA(out);
    snprintf(out + used, size - used, "%s%s", k > 0 ? ", " : "", tag);
  }
}

int ChecksLanguage(const char* tag) {
  if (!check.oneLanguage) return 1;
  char chosen[kLanguageTagSize];
  NarrowTag(chosen, SettingLanguage());
  return lstrcmpiA(chosen, tag) == 0;
}

// Whether setup.ini carries the language tag (a variant section of it).
static int IsCarried(const wchar_t* tag) {
  Carried carried;
  ReadCarried(&carried);
  for (int k = 0; k < carried.count; ++k) {
    if (lstrcmpiW(carried.tags[k], tag) == 0) return 1;
  }
  return 0;
}

void CheckLanguageKey(const char* section, const KnownKey* known) {
  char value[64];
  GetPrivateProfileStringA(section, known->key, "", value, sizeof value,
                           check.setupPath);
  if (value[0] == '\0') return;
  wchar_t tag[sizeof value];
  MultiByteToWideChar(CP_ACP, 0, value, -1, tag, sizeof value);
  char quoted[kQuotedSize];
  QuoteAnsi(quoted, sizeof quoted, value);
  char message[512];
  message[0] = '\0';
  int language = SameName(known->key, "language");
  if (known->kind == kKindLanguage && !WellFormedTag(tag)) {
    snprintf(message, sizeof message,
             "%s is not a language tag as Windows names languages (such as "
             "de, de-AT, pt-BR, zh-TW), so setup.exe ignores it",
             quoted);
  } else if (known->kind == kKindLanguage && language && !IsCarried(tag)) {
    char list[kFindingTextSize / 2];
    CarriedList(list, sizeof list);
    snprintf(message, sizeof message,
             "setup.ini carries no language %s (it carries %s), so users "
             "whose language it does not carry get the base sections",
             quoted, list);
  } else if (known->kind == kKindLanguage && !language && IsCarried(tag)) {
    snprintf(message, sizeof message,
             "setup.ini also carries %s: the language chooser offers it "
             "twice, as the base sections and as its variants, and its users "
             "get the variants",
             quoted);
  } else if (known->kind == kKindChooser &&
             (lstrcmpiA(value, "1") == 0 || lstrcmpiA(value, "auto") == 0)) {
    Carried carried;
    ReadCarried(&carried);
    // The chooser offers the base sections and each carried language; with
    // none carried there is one language and setup.exe shows no chooser.
    if (carried.count == 0) {
      snprintf(message, sizeof message,
               "setup.ini carries no language besides the base sections (no "
               "variant such as [texts.de]), so there is nothing to choose "
               "and setup.exe shows no language chooser");
    }
  } else if (known->kind == kKindChooser && lstrcmpA(value, "0") != 0) {
    snprintf(message, sizeof message,
             "%s is neither 1 nor auto, so setup.exe shows no language "
             "chooser",
             quoted);
  } else if (known->kind == kKindDirection && lstrcmpiA(value, "rtl") != 0 &&
             lstrcmpiA(value, "ltr") != 0) {
    snprintf(message, sizeof message,
             "%s is neither rtl nor ltr, the two directions setup.exe knows",
             quoted);
  }
  // Read from section itself: a base-only setting never from a variant.
  if (message[0] != '\0') {
    AddFinding(&check.findings, LineIn(&check.setupLines, section, known->key),
               0, section, known->key, message);
  }
}

void ReportBaseOnlyKey(const char* section, const KnownKey* known) {
  char message[256];
  snprintf(message, sizeof message,
           "setup.exe reads %s only in the base [%s], before it chooses a "
           "language, never in a language's variant",
           known->key, known->section);
  Report(0, section, known->key, message);
}

// The line a finding about language's variant of section points at: the
// key's, else the section's, else that of the language's first section.
static int VariantLine(const char* variant, const char* key,
                       const char* language) {
  int line = LineIn(&check.setupLines, variant, key);
  for (int k = 0; line == 0 && k < kVariantSectionCount; ++k) {
    char name[kShownNameSize];
    snprintf(name, sizeof name, "%s.%s", kVariantSections[k], language);
    int found = FindSectionLine(&check.setupLines, name, 1);
    if (found != 0 && (line == 0 || found < line)) line = found;
  }
  return line;
}

// Whether section's variant for tag gives key a value.
static int VariantGives(const char* section, const char* tag,
                        const char* key) {
  char variant[kShownNameSize];
  snprintf(variant, sizeof variant, "%s.%s", section, tag);
  char value[4];
  return GetPrivateProfileStringA(variant, key, "", value, sizeof value,
                                  check.setupPath) > 0;
}

// Says where the readers' language lacks the text of key in section while
// another carried language gives one: what its users see there instead.
static void CheckLackedText(const Carried* carried, const char* section,
                            const char* key, int isLabel, int ownWords) {
  char language[kLanguageTagSize];
  NarrowTag(language, SettingLanguage());
  if (VariantGives(section, language, key)) return;
  char givers[kFindingTextSize / 4];
  givers[0] = '\0';
  int count = 0;
  for (int k = 0; k < carried->count; ++k) {
    char other[kLanguageTagSize];
    NarrowTag(other, carried->tags[k]);
    if (lstrcmpiA(other, language) == 0 ||
        !VariantGives(section, other, key)) {
      continue;
    }
    int used = lstrlenA(givers);
    snprintf(givers + used, sizeof givers - used, "%s%s",
             count > 0 ? ", " : "", other);
    ++count;
  }
  if (count == 0) return;
  char value[4];
  int baseGives = GetPrivateProfileStringA(section, key, "", value,
                                           sizeof value, check.setupPath) > 0;
  char seen[128];
  switch (WhatLackingUsersSee(isLabel, ownWords, baseGives)) {
    case kSeeBaseText: {
      wchar_t base[kLanguageTagSize];
      BaseLanguage(base);
      char name[kLanguageTagSize];
      NarrowTag(name, base);
      snprintf(seen, sizeof seen, "see the base section's text (%s)",
               base[0] != 0 ? name : kBaseLanguageName);
      break;
    }
    case kSeeProgramWords:
      snprintf(seen, sizeof seen, "see the program's own %s words",
               kBaseLanguageName);
      break;
    case kSeeNoText:
      snprintf(seen, sizeof seen,
               "see no text, as the base section gives none either");
      break;
    case kSeeNoComponent:
      snprintf(seen, sizeof seen,
               "are not offered this component, as the base section gives "
               "it no label either");
      break;
  }
  char variant[kShownNameSize];
  snprintf(variant, sizeof variant, "%s.%s", section, language);
  char message[kFindingTextSize];
  snprintf(message, sizeof message,
           "%s gives no text here while %s %s: users who get %s %s", language,
           givers, count == 1 ? "does" : "do", language, seen);
  AddFinding(&check.findings, VariantLine(variant, key, language), 0, variant,
             key, message);
}

// Every text a page or the backdrop shows, in the readers' language.
static void CheckLackedTexts() {
  if (SettingLanguage()[0] == 0) return;
  Carried carried;
  ReadCarried(&carried);
  for (int i = 0; i < knownKeyCount; ++i) {
    KeyKind kind = knownKeys[i].kind;
    if (kind == kKindText || kind == kKindHeader || kind == kKindLabel ||
        kind == kKindProductLine) {
      CheckLackedText(&carried, knownKeys[i].section, knownKeys[i].key,
                      kind == kKindLabel, 0);
    }
  }
  const char* words[64];
  int count = TextKeyNames(words, 64);
  for (int i = 0; i < count; ++i) {
    CheckLackedText(&carried, kTextsSection, words[i], 0, 1);
  }
}

void CheckEveryLanguage(void (*checks)()) {
  if (check.oneLanguage) {
    CheckLackedTexts();
    return;
  }
  Carried carried;
  ReadCarried(&carried);
  for (int k = 0; k < carried.count; ++k) {
    SetSettingLanguage(carried.tags[k]);
    checks();
    CheckLackedTexts();
  }
  SetSettingLanguage(NULL);
}
