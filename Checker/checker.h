// What setupcheck's readers share while they check one product folder: the
// findings, setup.ini's path and lines, and the large buffers the profile
// functions fill. One record for the run: setupcheck checks one folder.
#pragma once

#include "config/escape.h"
#include "config/language.h"
#include "findings.h"
#include "ui/paint_math.h"

// Texts longer than setup.exe's readers take must be measured whole, and a
// section may hold many of them.
enum { kBigBufferSize = 1 << 20 };
// Key and section names as shown in a finding.
enum { kShownNameSize = 64 };

struct CheckState {
  FindingList findings;
  char setupPath[kSetupPathSize];
  LineIndex setupLines;  // of setup.ini's text, for line numbers only
  char* valueBuffer;     // kBigBufferSize bytes each
  char* listBuffer;
  char* entryBuffer;
  // The names of listBuffer and entryBuffer counted, to find repeats.
  NameTable sectionNames;
  NameTable keyNames;
  // 1: checking as one language alone (--language), the one the readers
  // are set to (none: the base sections); 0: the base and every language.
  int oneLanguage;
};
extern CheckState check;

// Takes the buffers and name tables; returns 0 when memory runs out.
int StartCheck();

// name cut for a finding, with "..." when it was cut (kShownNameSize bytes).
void ShortName(char* out, const char* name);
// The line of the key, else of its section, else 0: a finding about a
// missing key still points at the section it belongs in.
int LineIn(const LineIndex* lines, const char* section, const char* key);
// The name of section's variant in the language the readers are set to
// ("texts.de") into variant (kShownNameSize bytes); 0 when none is set or
// section is a variant itself.
int VariantSection(char* variant, const char* section);
// Whether the variant of section in the readers' language gives key a
// value, which setup.exe then reads in place of the base section's.
int ReadInVariant(const char* section, const char* key);
// A finding about a value setup.ini gives, at the line of key (else of its
// section). With a language chosen, a value its variant gives is reported
// there ([texts.de] next); one the base gives is reported once for the
// base and every language that reads it alike, and, checking every
// language, begins "in de, " where only that language makes it a finding.
void Report(int isError, const char* section, const char* key,
            const char* message);
// "N characters", or "over N characters" for a text that filled the buffer.
void LengthText(char* out, int size, unsigned length);
// "unknown key; " and the known names close to key, or otherwise when none
// is close.
void UnknownKeyMessage(char* message, int size, const char* key,
                       const char* const* names, int count,
                       const char* otherwise);

// setup.exe's readers give UTF-16 text; the checks of setup.ini's values and
// files work on the ANSI text the profile functions' A forms read. Takes and
// releases wide; returns a heap copy in the ANSI code page, never null (empty
// when memory runs out); release it with ReleaseNarrow.
char* Narrow(wchar_t* wide);
void ReleaseNarrow(char* text);
// QuoteValue of a text in the ANSI code page, shown as UTF-8.
void QuoteAnsi(char* out, int size, const char* ansi);
// QuoteValue of a UTF-16 text, shown as UTF-8.
void QuoteWide(char* out, int size, const wchar_t* text);

// The entry after entry in a list of the profile functions ("a\0b\0\0").
const char* NextEntry(const char* entry);
// Empties names for the entries of list, a list of the profile functions.
void ClearNamesFor(NameTable* names, const char* list);
// Counts the length bytes at name in names and returns how many times they
// have been counted, this time included.
int Occurrence(NameTable* names, const char* name, int length);
// The key of a "key=value" entry of GetPrivateProfileSectionA, cut to size.
void EntryKey(char* key, int size, const char* entry);

// Width in pixels of text in the banner's face (the backdrop's banner lines
// and the pages' header) at the given cell height, as setup.exe draws it;
// 0 when it cannot be measured here.
long long BannerFaceWidth(const wchar_t* text, int height);

// The screens the banner is judged on, in 96-DPI units, named as
// scripts/preview's default sheet names them: 1920x1080@150 and
// 2560x1600@200 are 1280 x 720 and 1280 x 800 there, whose cells take the
// colours and whose lines the places of their 96-DPI ones.
struct CheckScreen {
  int width, height;
  const char* name;
};
enum { kCheckScreenCount = 7 };
extern const CheckScreen kCheckScreens[kCheckScreenCount];

// The banner anchored at (x0, y0) at 96 DPI as setup.exe paints it in the
// readers' language: BannerParts of each line's text measured in its font,
// each of the two words moved to end where its English one ends, a vendor's
// maker and sign in place of the banner's own (ReadMaker). english
// gets the parts as the English words would stand (null: not wanted), and
// words the two words' texts as setup.exe shows them (null: not wanted).
// [general] maker and makermark as setup.exe reads them for the banner, cut
// to their fields: an empty maker leaves the banner's own name and sign.
void ReadMaker(wchar_t maker[kBannerWordSize], wchar_t mark[kBannerWordSize]);

void BannerInLanguage(long long x0, long long y0, PixelArea parts[kBannerParts],
                      PixelArea english[kBannerParts],
                      wchar_t words[kBannerWordCount][kBannerWordSize]);
