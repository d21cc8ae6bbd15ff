// Languages a setup.ini carries, and which of them a user gets. No Windows
// here: the host tests hold the rules as tables.
//
// A section the program reads may have variants for languages: [texts.de],
// [infodlg.ja], [general.zh-TW]. The part after the dot is a language tag as
// Windows names languages (ISO 639 language, then subtags: a script of four
// letters, a region of two letters or three digits). Tags compare ignoring
// ASCII case, as the profile functions compare section names.
#pragma once

enum {
  kLanguageTagSize = 16,  // characters, terminator included: "zh-Hant-TW"
  kLanguageMax = 32,      // languages one setup.ini carries; more are ignored
};

// The sections the program reads, the ones that may have variants.
extern const char* const kVariantSections[];
enum { kVariantSectionCount = 9 };

// Whether tag is a language tag as above: a language of 2 or 3 letters, then
// up to three subtags of 2 to 8 letters or digits, each after a '-', at most
// kLanguageTagSize - 1 characters in all.
int WellFormedTag(const wchar_t* tag);

// When name is "<section>.<tag>" for one of kVariantSections and a
// well-formed tag, copies the tag into tag and returns the section's index
// in kVariantSections; else returns -1.
int VariantOf(const wchar_t* name, wchar_t tag[kLanguageTagSize]);

// The language a user whose display language is user gets among count
// carried tags: the index of a tag equal to user; else of one for the same
// language alone (a tag without a region serves every region and comes
// first; Chinese only within its script: Traditional is zh-TW, zh-HK, zh-MO
// and zh-Hant..., Simplified every other); else -1.
int MatchLanguage(const wchar_t* user, const wchar_t* const* carried,
                  int count);

// Whether text in the language of tag reads right to left: Arabic, Hebrew,
// Persian, Urdu and the other languages Windows writes so.
int RightToLeftTag(const wchar_t* tag);

// Whether a setup reads right to left. direction is its [texts] direction:
// "rtl" or "ltr" (ignoring case) decides; any other value, or none, leaves
// it to language, the tag of the texts shown (the chosen variant's, else the
// base sections' own, which may be unnamed: empty reads left to right).
int ReadsRightToLeft(const wchar_t* direction, const wchar_t* language);
