// setupcheck's check of setup.ini's languages: the language settings of
// [general] and [texts], and for each carried language the texts it lacks
// where another language gives one. The variants' own keys are checked
// with the base sections' (setup_ini_check), in their language.
#pragma once

#include "known_keys.h"

// How --language TAG names the language to check as.
enum LanguageChoice {
  kLanguageChosen,      // a carried language, or the base's language
  kLanguageNotTag,      // TAG is no language tag
  kLanguageNotCarried,  // setup.ini has nothing for TAG
};
// Sets the readers to the language a user of TAG gets among the carried
// ones (MatchLanguage), or to the base sections when [general]
// baselanguage is TAG's language, and has setupcheck check as it alone.
LanguageChoice ChooseCheckedLanguage(const wchar_t* tag);
// Sets the readers to the base sections and has setupcheck check them
// alone: what the users of a language setup.ini does not carry get.
void ChooseBaseSections();
// The carried languages as a finding lists them, "de, fr, ja", or "none".
void CarriedList(char* out, int size);

// Whether the variants of tag are checked: always, but when one language
// is checked alone and tag is another.
int ChecksLanguage(const char* tag);

// Checks the value of a language setting (IsLanguageKind) in section.
void CheckLanguageKey(const char* section, const KnownKey* known);
// Reports a key of section, a variant, that setup.exe reads only in the
// base section (BaseOnlyKind).
void ReportBaseOnlyKey(const char* section, const KnownKey* known);

// Runs checks once in each carried language and says where each lacks a
// text another gives, then sets the readers back to the base sections.
// Checking one language alone, which checks already ran in: only where it
// lacks a text.
void CheckEveryLanguage(void (*checks)());
