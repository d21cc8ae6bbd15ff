// Readers of setup.ini, the one file that describes a product's setup.
//
// The file is looked for in the current directory, composed anew at every
// call: a vendor starts setup.exe from the product folder, and a setup.ini
// beside the exe but outside the current directory is not used. Missing
// file, section or key: integers read 0, texts read empty. The main thread
// reads them, and the installation worker its message texts ([texts]).
//
// Texts are read through the wide profile functions: a setup.ini saved as
// UTF-16 LE with its byte order mark is read as Unicode, any other file in
// the ANSI code page, as the A functions read it, and then widened. Section
// and key names are ASCII and given as char.
//
// Languages: once SetSettingLanguage has named one, every reader looks in
// the section's variant for it first ([texts.de] for [texts]) and takes the
// base section's value where the variant has none (missing or empty).
#pragma once

#include "config/language.h"

enum { kSettingTextSize = 10000 };  // characters, terminator included

// Names the language whose variants the readers look in first; null or
// empty: the base sections alone. tag is a well-formed tag (language.h).
void SetSettingLanguage(const wchar_t* tag);

// The language SetSettingLanguage named; empty when none.
const wchar_t* SettingLanguage();

// The tags of the variant sections setup.ini holds (language.h), each once
// (ignoring case), in the order of their first section, at most
// kLanguageMax. Returns their number.
int CarriedLanguages(wchar_t tags[kLanguageMax][kLanguageTagSize]);

// The key's value as a 32-bit integer by the platform's profile rules; 0 when
// missing.
int ReadSettingInt(const char* section, const char* key);

// The values of count keys of section, each as ReadSettingInt reads it, into
// values. One read of the whole section serves them where it says each
// value plainly (PlainSectionInts), else each key is read on its own: a
// paint that reads two dozen settings asks the file twice, not two dozen
// times, and every value still means what the profile functions make of it.
void ReadSettingInts(const char* section, const char* const* keys, int count,
                     int* values);

// The key's text (at most 9999 characters) with every "\n" turned into CR LF,
// in a new buffer of kSettingTextSize characters. Never null; the caller
// releases it with ReleaseSettingText.
wchar_t* ReadSettingText(const char* section, const char* key);

// As ReadSettingText, but a missing or empty value reads as fallback (ASCII,
// when not null), cut to kSettingTextSize characters.
wchar_t* ReadSettingTextOr(const char* section, const char* key,
                           const char* fallback);

// As ReadSettingText, but a key written with no value ("key=") reads as the
// empty text: only a key that is not written at all falls through, from the
// language's variant to the base section, and then reads as fallback (when
// not null), cut to kSettingTextSize characters.
wchar_t* ReadSettingWordOr(const char* section, const char* key,
                           const wchar_t* fallback);

// As ReadSettingText but without the line-break escape, for keys that name
// files: a file name never holds CR or LF, while a folder called "new" does
// hold backslash-n.
wchar_t* ReadSettingName(const char* section, const char* key);

// Releases a text from ReadSettingText, ReadSettingName or ReadFixedText.
void ReleaseSettingText(wchar_t* text);

// Copies src into a field of fieldSize characters, cutting it to fit.
void CopyToField(wchar_t* field, int fieldSize, const wchar_t* src);
