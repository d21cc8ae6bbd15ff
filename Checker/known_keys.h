// The sections and keys that setup.exe reads from setup.ini, with what each
// key's value must be for setupcheck to judge it. No Windows here, so the
// host tests run it.
#pragma once

enum KeyKind {
  kKindText,         // a text that is shown; cut at 9999 characters
  kKindProductLine,  // [general] title and version: the product line
  kKindHeader,       // [dialog] text: the page header, cut at 999
  kKindLabel,        // a component's label, cut at 254
  kKindDescription,  // a component's description file name
  kKindIcon,         // the banner icon file name
  kKindPosition,     // a pixel position, any integer
  kKindFlag,         // dlgcorner, onerun, copyfallback, devicecenter: only 1
                     // counts as set
  kKindColour,       // a colour component; the low 8 bits are shown
  kKindStop,         // a backdrop gradient stop; the gradient clamps
  kKindRamp,         // a header band end colour; each strip's low 8 bits
  kKindLanguage,     // [general] language, baselanguage: a language tag
  kKindChooser,      // [general] chooselanguage: 1 or auto
  kKindDirection,    // [texts] direction: rtl or ltr
};

struct KnownKey {
  const char* section;
  const char* key;
  KeyKind kind;
};

extern const KnownKey knownKeys[];
extern const int knownKeyCount;
extern const char* const knownSections[];
extern const int knownSectionCount;

// The entry for section and key (both compared without regard to case), or
// null when setup.exe does not read that key in that section.
const KnownKey* FindKnownKey(const char* section, const char* key);
// The known section's own spelling, or null when it is not one.
const char* FindKnownSection(const char* section);

// Whether the key is read from the base section alone, before a language
// is chosen: a language's variant of it is never read.
int BaseOnlyKind(KeyKind kind);

// Whether kind is one of the language settings (language_check).
int IsLanguageKind(KeyKind kind);

// Whether kind is read as an integer.
int IsIntegerKind(KeyKind kind);
