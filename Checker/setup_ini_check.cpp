// setupcheck's reader of setup.ini: whether setup.exe finds it, its
// sections and keys, the values it reads, the components it offers and the
// banner it draws, each read through setup.exe's own readers.
#include "setup_ini_check.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "checker.h"
#include "config/escape.h"
#include "config/product.h"
#include "config/settings.h"
#include "config/texts.h"
#include "contrast.h"
#include "description.h"
#include "description_check.h"
#include "driver/setup_state.h"
#include "install/command_line.h"
#include "known_keys.h"
#include "language_check.h"
#include "names.h"
#include "text_encoding.h"
#include "text_fit.h"
#include "texts_check.h"
#include "ui/banner_layout.h"
#include "ui/outlined_text.h"
#include "variants.h"

static_assert((int)kMaxFindingFiles >= 1 + (int)kComponentCount &&
                  (int)kFindingFileSize >= (int)kTextSlot,
              "the findings name setup.ini and every component's file");

static const char kSelection[] = "selectiondlg";

static int LineOf(const char* section, const char* key) {
  return LineIn(&check.setupLines, section, key);
}

// The value as the profile functions give it (blanks and enclosing quotes
// taken off), whole rather than cut to what setup.exe's readers take.
static const char* ReadWholeValue(const char* section, const char* key,
                                  unsigned* length) {
  *length = GetPrivateProfileStringA(section, key, "", check.valueBuffer,
                                     kBigBufferSize, check.setupPath);
  return check.valueBuffer;
}

// The value setup.exe reads in the chosen language, whole, as
// ReadWholeValue gives it: the variant's, or the base section's where the
// variant has none.
static const char* ReadWholeSetting(const char* section, const char* key,
                                    unsigned* length) {
  char variant[kShownNameSize];
  if (VariantSection(variant, section)) {
    ReadWholeValue(variant, key, length);
    if (*length > 0) return check.valueBuffer;
  }
  return ReadWholeValue(section, key, length);
}

// What setup.exe does when a flag is not set.
static const char* FlagUnset(const KnownKey* known) {
  if (SameName(known->key, "onerun")) {
    return "each component goes to the application manager in a run of its "
           "own";
  }
  if (SameName(known->key, "copyfallback")) {
    return "no copy of the device files is offered";
  }
  if (strncmp(known->key, "required", 8) == 0) {
    return "the component's box can be unticked";
  }
  if (SameName(known->key, "devicecenter")) {
    return "Windows Mobile Device Center's connection services are left as "
           "they are";
  }
  return "pages move to the corner only when they would cover the banner";
}

// What the header band shows of a ramp's end value outside 0 to 255: the
// band runs from [dialog] bgred1 to bgred2 (and so on), keeping each strip's
// low 8 bits, so a ramp that passes 255 or 0 jumps back at one strip.
static void DescribeRamp(char* out, int size, const KnownKey* known,
                         int value) {
  // bgred1 and bgred2 differ in their last character only.
  char key[16];
  lstrcpynA(key, known->key, sizeof key);
  int last = lstrlenA(key) - 1;
  key[last] = '1';
  int from = ReadSettingInt(known->section, key);
  key[last] = '2';
  int to = ReadSettingInt(known->section, key);
  int width = PageClientWidth();
  RampShown shown;
  HeaderRampShown(from, to, width > 0 ? width : 1, &shown);
  if (shown.seam) {
    snprintf(out, size,
             "%d is outside 0 to 255; the header band runs from %d to %d and "
             "shows each strip's low 8 bits, so it goes to %d and jumps to %d "
             "at the strip at x = %d: a hard seam across the band",
             value, from, to, shown.before, shown.after, shown.seamX);
  } else {
    snprintf(out, size,
             "%d is outside 0 to 255; the header band runs from %d to %d and "
             "shows each strip's low 8 bits, from %d to %d",
             value, from, to, shown.first, shown.last);
  }
}

// The checks of one key's value, in section: the known key's base section
// or a language's variant of it, read in that language.
static void CheckInteger(const char* section, const KnownKey* known) {
  unsigned length;
  const char* text = ReadWholeValue(section, known->key, &length);
  if (length == 0) return;  // reads 0, the documented default
  char message[256];
  char quoted[kQuotedSize];
  int value = ReadSettingInt(known->section, known->key);
  if (!IsPlainDecimal(text)) {
    QuoteAnsi(quoted, sizeof quoted, text);
    snprintf(message, sizeof message,
             "%s is not a plain decimal number; it reads as %d", quoted, value);
    Report(0, section, known->key, message);
  }
  if (known->kind == kKindFlag && value != 0 && value != 1) {
    if (strncmp(known->key, "default", 7) == 0) {
      snprintf(message, sizeof message, "%d is neither 0 nor 1; only 0 starts "
               "the component unticked, so it starts ticked", value);
    } else {
      snprintf(message, sizeof message, "%d is neither 0 nor 1; only 1 counts "
               "as set, so %s", value, FlagUnset(known));
    }
    Report(0, section, known->key, message);
  }
  if (value >= 0 && value <= 255) return;
  if (known->kind == kKindColour) {
    snprintf(message, sizeof message,
             "%d is outside 0 to 255; it shows as %d (its low 8 bits)", value,
             value & 255);
    Report(0, section, known->key, message);
  } else if (known->kind == kKindStop) {
    snprintf(message, sizeof message,
             "%d is outside 0 to 255; the backdrop's gradient computes with "
             "%d and shows %s wherever it goes %s",
             value, value, value < 0 ? "0" : "255",
             value < 0 ? "below 0" : "above 255");
    Report(0, section, known->key, message);
  } else if (known->kind == kKindRamp) {
    DescribeRamp(message, sizeof message, known, value);
    Report(0, section, known->key, message);
  }
}

static void CheckTextLength(const char* section, const KnownKey* known) {
  unsigned length;
  ReadWholeValue(section, known->key, &length);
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
  Report(0, section, known->key, message);
}

// Keys setup.exe reads in some other section, or close to one it reads here.
// base is the known section whose keys section may hold: section itself, or
// the section it is a language's variant of.
static void ReportUnknownKey(const char* base, const char* section,
                             const char* key) {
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
    AddFinding(&check.findings, line, 0, section, shown, message);
    return;
  }
  if (homes > 1) {
    snprintf(message, sizeof message,
             "unknown key in this section; setup.exe reads %s only in other "
             "sections",
             shown);
    AddFinding(&check.findings, line, 0, section, shown, message);
    return;
  }
  if (SameName(base, kSelection)) {
    const char* const stems[2] = {"text", "ini"};
    for (int s = 0; s < 2; ++s) {
      int number = NumberedKey(key, stems[s]);
      if (number >= 0 && (number < 1 || number > kComponentCount)) {
        snprintf(message, sizeof message,
                 "unknown key; there are only five components, %s1 to %s5",
                 stems[s], stems[s]);
        AddFinding(&check.findings, line, 0, section, shown, message);
        return;
      }
    }
  }
  const char* names[64];
  int count = 0;
  for (int i = 0; i < knownKeyCount && count < 64; ++i) {
    if (SameName(knownKeys[i].section, base))
      names[count++] = knownKeys[i].key;
  }
  if (SameName(base, kTextsSection)) {
    count += TextKeyNames(names + count, 64 - count);
  }
  UnknownKeyMessage(message, sizeof message, key, names, count,
                    "setup.exe does not read it");
  AddFinding(&check.findings, line, 0, section, shown, message);
}

// The keys of section: base, a known section, or a language's variant of it
// (checked with that language chosen). In a variant a key with no value
// reads the base's, which the base's own check covers.
static void CheckKeys(const char* base, const char* section) {
  int variant = !SameName(base, section);
  GetPrivateProfileSectionA(section, check.entryBuffer, kBigBufferSize,
                            check.setupPath);
  ClearNamesFor(&check.keyNames, check.entryBuffer);
  char key[256];
  for (const char* entry = check.entryBuffer; entry[0] != '\0';
       entry = NextEntry(entry)) {
    EntryKey(key, sizeof key, entry);
    if (key[0] == '\0') continue;
    // key is the entry's first bytes, cut as EntryKey cuts it.
    int occurrence = Occurrence(&check.keyNames, entry, lstrlenA(key));
    const KnownKey* known = FindKnownKey(base, key);
    const char* textKey =
        SameName(base, kTextsSection) ? FindTextKey(key) : NULL;
    char shown[kShownNameSize];
    ShortName(shown, known != NULL     ? known->key
                     : textKey != NULL ? textKey
                                       : key);
    unsigned length = 0;
    if (variant) ReadWholeValue(section, key, &length);
    if (occurrence > 1) {
      char message[256];
      char where[32];
      OnLine(where, sizeof where,
             FindKeyLine(&check.setupLines, section, key, 1));
      snprintf(message, sizeof message,
               "repeated key; setup.exe reads only the first%s", where);
      AddFinding(&check.findings,
                 FindKeyLine(&check.setupLines, section, key, occurrence), 0,
                 section, shown, message);
    } else if (textKey == NULL && known == NULL) {
      ReportUnknownKey(base, section, key);
    } else if (variant && known != NULL && BaseOnlyKind(known->kind)) {
      ReportBaseOnlyKey(section, known);
    } else if ((variant && length == 0) ||
               (!variant && ReadInVariant(base, key) &&
                (known == NULL || !BaseOnlyKind(known->kind)))) {
      // A variant's key without a value reads the base's, which the base's
      // own check covers; checking one language alone, a base value its
      // variant replaces is never read (but the base-only settings).
    } else if (textKey != NULL) {
      CheckWizardText(section, textKey);
    } else if (IsIntegerKind(known->kind)) {
      CheckInteger(section, known);
    } else if (IsLanguageKind(known->kind)) {
      CheckLanguageKey(section, known);
    } else {
      CheckTextLength(section, known);
    }
  }
}

// "did you mean [a]?" (or two or three) for the known sections near name,
// each written with suffix after it (".fr" for a variant); "" when none is
// near.
static void SectionHint(char* out, int size, const char* name,
                        const char* suffix) {
  const char* picks[3];
  int found = NearestNames(name, knownSections, knownSectionCount, picks);
  if (found == 1) {
    snprintf(out, size, "; did you mean [%s%s]?", picks[0], suffix);
  } else if (found == 2) {
    snprintf(out, size, "; did you mean [%s%s] or [%s%s]?", picks[0], suffix,
             picks[1], suffix);
  } else if (found == 3) {
    snprintf(out, size, "; did you mean [%s%s], [%s%s] or [%s%s]?", picks[0],
             suffix, picks[1], suffix, picks[2], suffix);
  } else {
    out[0] = '\0';
  }
}

// The keys of a language's variant, checked in that language.
static void CheckVariantKeys(const char* base, const char* section,
                             const char* tag) {
  wchar_t kept[kLanguageTagSize];
  lstrcpyW(kept, SettingLanguage());
  wchar_t language[kLanguageTagSize];
  MultiByteToWideChar(CP_ACP, 0, tag, -1, language, kLanguageTagSize);
  SetSettingLanguage(language);
  CheckKeys(base, section);
  SetSettingLanguage(kept);
}

static void CheckSections() {
  GetPrivateProfileSectionNamesA(check.listBuffer, kBigBufferSize,
                                 check.setupPath);
  ClearNamesFor(&check.sectionNames, check.listBuffer);
  for (const char* name = check.listBuffer; name[0] != '\0';
       name = NextEntry(name)) {
    char shown[kShownNameSize];
    ShortName(shown, name);
    char message[256];
    const char* known = FindKnownSection(name);
    char base[kShownNameSize];
    char tag[kLanguageTagSize];
    VariantName kind = known != NULL
                           ? kNotVariant
                           : ReadVariantName(name, base, sizeof base, tag);
    // Checking one language, the others' variants are left alone.
    if ((kind == kVariant || kind == kVariantOfUnread) &&
        !ChecksLanguage(tag)) {
      continue;
    }
    int occurrence = Occurrence(&check.sectionNames, name, lstrlenA(name));
    if (occurrence > 1) {
      char where[32];
      OnLine(where, sizeof where, FindSectionLine(&check.setupLines, name, 1));
      snprintf(message, sizeof message,
               "repeated section; setup.exe reads only the first one%s", where);
      AddFinding(&check.findings,
                 FindSectionLine(&check.setupLines, name, occurrence), 0,
                 known != NULL ? known : shown, "", message);
      continue;
    }
    if (known != NULL) {
      CheckKeys(known, known);
      continue;
    }
    char hint[160];
    char suffix[kLanguageTagSize + 1];
    switch (kind) {
      case kVariant:
        CheckVariantKeys(FindKnownSection(base), name, tag);
        continue;
      case kVariantBadTag:
        snprintf(message, sizeof message,
                 "unknown section; \"%s\" is not a language tag as Windows "
                 "names languages (such as de, de-AT, pt-BR, zh-TW), so "
                 "setup.exe reads nothing from it",
                 tag);
        break;
      case kVariantOfUnread:
        snprintf(suffix, sizeof suffix, ".%s", tag);
        SectionHint(hint, sizeof hint, base, suffix);
        snprintf(message, sizeof message,
                 "unknown section; setup.exe reads no [%s], so no language's "
                 "variant of it either%s",
                 base, hint);
        break;
      case kNotVariant:
        SectionHint(hint, sizeof hint, name, "");
        if (hint[0] != '\0') {
          snprintf(message, sizeof message, "unknown section%s", hint);
        } else {
          snprintf(message, sizeof message,
                   "unknown section; setup.exe reads nothing from it");
        }
        break;
    }
    AddFinding(&check.findings, FindSectionLine(&check.setupLines, name, 1), 0,
               shown, "", message);
  }
}

// The product line is "title version" in a field of kTextLarge bytes.
static void CheckProductLine() {
  unsigned titleLength;
  unsigned versionLength;
  ReadWholeSetting("general", "title", &titleLength);
  ReadWholeSetting("general", "version", &versionLength);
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

static void CheckComponentFile(int number, const char* key, const char* name) {
  char message[512];
  char quoted[kQuotedSize];
  QuoteAnsi(quoted, sizeof quoted, name);
  if (lstrlenA(name) >= kTextSlot) {
    unsigned length;
    ReadWholeSetting(kSelection, key, &length);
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

// defaultN and requiredN of component number: set on a slot that is not
// offered they do nothing; required with default 0 asks for a box that is
// both kept ticked and started unticked (setup.exe ticks it).
static void CheckComponentTicks(int number, int offered, const char* textKey) {
  char defaultKey[16];
  char requiredKey[16];
  wsprintfA(defaultKey, "default%d", number);
  wsprintfA(requiredKey, "required%d", number);
  unsigned defaultLength;
  unsigned requiredLength;
  ReadWholeSetting(kSelection, defaultKey, &defaultLength);
  ReadWholeSetting(kSelection, requiredKey, &requiredLength);
  char message[256];
  if (!offered) {
    const char* keys[2] = {defaultKey, requiredKey};
    unsigned lengths[2] = {defaultLength, requiredLength};
    for (int k = 0; k < 2; ++k) {
      if (lengths[k] == 0) continue;
      snprintf(message, sizeof message,
               "component %d has no label (%s is empty), so it is never "
               "offered and %s does nothing",
               number, textKey, keys[k]);
      Report(0, kSelection, keys[k], message);
    }
  } else if (ReadSettingInt(kSelection, requiredKey) == 1 && defaultLength > 0 &&
             ReadSettingInt(kSelection, defaultKey) == 0) {
    snprintf(message, sizeof message,
             "%s=1 keeps component %d ticked, but %s=0 would start it "
             "unticked; setup.exe keeps it ticked",
             requiredKey, number, defaultKey);
    Report(1, kSelection, defaultKey, message);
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
    CheckComponentTicks(number, label[0] != '\0', textKey);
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
    char quoted[kQuotedSize];
    QuoteAnsi(quoted, sizeof quoted, name);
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

static void CheckBanner() {
  // The product line as the backdrop draws it, cut to its field.
  wchar_t line[kTextLarge];
  ReadProductLine(line);
  long long x0 = ReadSettingInt("background", "xlocation");
  long long y0 = ReadSettingInt("background", "ylocation");
  long long width = BannerFaceWidth(line, kBannerFontLarge);
  static const BannerEdge kEdges[4] = {kEdgeLeft, kEdgeRight, kEdgeTop,
                                       kEdgeBottom};
  for (int i = 0; i < 4; ++i) {
    char message[256];
    if (DescribeBannerEdge(kEdges[i], x0, y0, width, message, sizeof message)) {
      Report(0, "background", i < 2 ? "xlocation" : "ylocation", message);
    }
  }
}

// Where a banner word of the language, ending where the English word ends,
// or a vendor's maker or sign, runs off a screen the preview shows or over
// the brand bars where the English word does not; a banner that runs off as
// a whole is CheckBanner's.
static void CheckBannerWords() {
  long long x0 = ReadSettingInt("background", "xlocation");
  long long y0 = ReadSettingInt("background", "ylocation");
  PixelArea parts[kBannerParts];
  PixelArea english[kBannerParts];
  wchar_t words[kBannerWordCount][kBannerWordSize];
  BannerInLanguage(x0, y0, parts, english, words);
  wchar_t maker[2][kBannerWordSize];
  ReadMaker(maker[0], maker[1]);
  for (int i = 0; i < kBannerLineCount; ++i) {
    const BannerLine& line = kBannerLines[i];
    const char* section = kTextsSection;
    const char* key;
    const wchar_t* shown;
    if (maker[0][0] != 0 && i >= kBannerMakerLine) {
      section = "general";
      key = i == kBannerMakerLine ? "maker" : "makermark";
      shown = maker[i - kBannerMakerLine];
    } else if (line.word != kFixedLine) {
      key = kFixedTexts[line.word].key;
      shown = words[line.word - kFirstBannerWord];
    } else {
      continue;
    }
    const PixelArea* word = &parts[1 + i];
    const PixelArea* was = &english[1 + i];
    int overBars =
        AreasOverlap(word, &parts[0]) && !AreasOverlap(was, &parts[0]);
    char screens[kFindingTextSize / 4];
    screens[0] = '\0';
    for (const CheckScreen& screen : kCheckScreens) {
      if (overBars ||
          (AreaLeavesScreen(word, screen.width, screen.height) &&
           !AreaLeavesScreen(was, screen.width, screen.height))) {
        int used = lstrlenA(screens);
        snprintf(screens + used, sizeof screens - used, "%s%s",
                 used > 0 ? ", " : "", screen.name);
      }
    }
    if (screens[0] == '\0') continue;
    char where[96];
    if (overBars) {
      snprintf(where, sizeof where,
               "over the brand bars, which end at y = %lld", parts[0].bottom);
    } else if (word->left < 0) {
      snprintf(where, sizeof where, "%lld pixels left of the screen",
               -word->left);
    } else {
      snprintf(where, sizeof where, "off the screen");
    }
    char quoted[kQuotedSize];
    QuoteWide(quoted, sizeof quoted, shown);
    char message[kFindingTextSize];
    if (section != kTextsSection) {
      // The maker's name starts where "Quorvane" starts and its sign
      // follows the name: both grow to the right.
      snprintf(message, sizeof message,
               "the banner's %s %s is %lld pixels wide (%d pixels, bold "
               "italic, at 96 DPI); it ends at x = %lld, %s, on the screens %s",
               i == kBannerMakerLine ? "maker's name" : "maker's sign", quoted,
               word->right - word->left,
               line.large ? kBannerFontLarge : kBannerFontSmall, word->right,
               overBars ? where : "off the screen", screens);
    } else {
      snprintf(message, sizeof message,
               "the banner word %s is %lld pixels wide and the English word "
               "%lld (%d pixels, bold italic, at 96 DPI); ending where that "
               "ends, it starts at x = %lld, %s, on the screens %s",
               quoted, word->right - word->left, was->right - was->left,
               line.large ? kBannerFontLarge : kBannerFontSmall, word->left,
               where, screens);
    }
    Report(0, section, key, message);
  }
}

// The checks of what setup.exe reads from several keys and sections
// together, in the language chosen.
static void CheckReadValues() {
  CheckProductLine();
  CheckComponents();
  CheckPageTexts();
  CheckBannerIcon();
  CheckBanner();
  CheckBannerWords();
}

// What Windows shows of the UTF-8 bytes text[start, end): the same bytes in
// the ANSI code page, as the profile functions read them; as UTF-8, quoted.
static void QuoteAsAnsi(char* out, int size, const char* text, unsigned start,
                        unsigned end) {
  static WCHAR wide[kSettingTextSize];
  static char shown[4 * kSettingTextSize];
  int length = end - start < kSettingTextSize - 1 ? (int)(end - start)
                                                  : kSettingTextSize - 1;
  int made = MultiByteToWideChar(CP_ACP, 0, text + start, length, wide,
                                 kSettingTextSize - 1);
  wide[made] = L'\0';
  if (WideCharToMultiByte(CP_UTF8, 0, wide, -1, shown, sizeof shown, NULL,
                          NULL) == 0) {
    shown[0] = '\0';
  }
  QuoteValue(out, size, shown);
}

// A UTF-8 setup.ini with characters outside ASCII reads, on Windows, as the
// ANSI code page's characters for its bytes (mojibake): says what shows and
// how to save the file instead.
static void ReportUtf8(const char* text, unsigned length) {
  unsigned start = 0;
  unsigned end = 0;
  int line = FirstLineOutsideAscii(text, length, &start, &end);
  if (line == 0) return;
  // The quote shows the first character that reads wrongly: a long value
  // is quoted from that character's word on, after "...".
  unsigned from = QuoteFrom(text, start, end);
  static char meant[kSettingTextSize];
  unsigned lead = from > start ? 3 : 0;
  lstrcpyA(meant, lead ? "..." : "");
  unsigned shownLength = end - from < kSettingTextSize - 1 - lead
                             ? end - from
                             : kSettingTextSize - 1 - lead;
  lstrcpynA(meant + lead, text + from, shownLength + 1);
  char quotedMeant[kQuotedSize];
  char quotedShown[kQuotedSize];
  QuoteValue(quotedMeant, sizeof quotedMeant, meant);
  // "..." reads alike in every ANSI code page.
  QuoteAsAnsi(quotedShown, sizeof quotedShown, meant, 0, lstrlenA(meant));
  char message[kFindingTextSize];
  snprintf(message, sizeof message,
           "setup.ini is saved as UTF-8, and Windows reads it in the "
           "computer's ANSI code page (%u here): %s shows as %s; save it as "
           "UTF-16 LE (Notepad: Save As, Encoding \"Unicode\" or \"UTF-16 "
           "LE\"), which every Windows reads as it is",
           GetACP(), quotedMeant, quotedShown);
  AddFinding(&check.findings, line, 0, "", "", message);
}

// A UTF-8 byte order mark right before the first header hides that header
// from Windows' profile functions, which take the mark for part of the line.
static void ReportHiddenHeader(const char* text, unsigned length) {
  const char* name;
  unsigned nameLength;
  if (!MarkHidesFirstHeader(text, length, &name, &nameLength)) return;
  char section[kShownNameSize];
  unsigned shown =
      nameLength < kShownNameSize - 4 ? nameLength : kShownNameSize - 4;
  lstrcpynA(section, name, shown + 1);
  if (shown < nameLength) lstrcatA(section, "...");
  AddFinding(&check.findings, 1, 0, section, "",
             "setup.ini starts with a UTF-8 byte order mark, which Windows "
             "reads as part of this line: it finds no section header here "
             "and reads the section's keys as missing; save setup.ini as "
             "UTF-16 LE, or start it with a comment or a blank line");
}

// A variant for a language written right to left ([texts.ar]) holds letters
// that no Western code page has: only a setup.ini saved as UTF-16 LE gives
// them to every Windows. Said once, at the first such section.
static void ReportRightToLeftOutsideUtf16(const char* text) {
  int line = 1;
  for (const char* s = text; *s != '\0'; ++line) {
    if (*s == '[') {
      wchar_t name[kShownNameSize];
      char section[kShownNameSize];
      int n = 0;
      for (++s; n < kShownNameSize - 1 && *s != ']' && *s != '\n' && *s != '\0';
           ++s) {
        section[n] = *s;
        name[n++] = (unsigned char)*s;
      }
      section[n] = '\0';
      name[n] = 0;
      wchar_t tag[kLanguageTagSize];
      if (VariantOf(name, tag) >= 0 && RightToLeftTag(tag)) {
        AddFinding(&check.findings, line, 0, section, "",
                   "this language is written right to left, in letters "
                   "that only a setup.ini saved as UTF-16 LE gives every "
                   "Windows; save it as UTF-16 LE (Notepad: Save As, "
                   "Encoding \"Unicode\" or \"UTF-16 LE\")");
        return;
      }
    }
    while (*s != '\0' && *s != '\n') ++s;
    if (*s != '\0') ++s;
  }
}

// Reads setup.ini's bytes for line numbers (a UTF-16 file as UTF-8 text) and
// says where its encoding changes what Windows shows.
static void LoadFileText() {
  HANDLE file = CreateFileA(check.setupPath, GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD size = GetFileSize(file, NULL);
  // Beyond this, findings go without line numbers rather than fail; so they
  // do when the index finds no memory. The index points into the text,
  // which is kept to the end.
  HANDLE heap = GetProcessHeap();
  char* text = NULL;
  DWORD read = 0;
  if (size != INVALID_FILE_SIZE && size < kLargestLineText) {
    text = (char*)HeapAlloc(heap, 0, size + 1);
    if (text != NULL && !ReadFile(file, text, size, &read, NULL)) read = 0;
  }
  CloseHandle(file);
  if (text == NULL) return;
  text[read] = '\0';
  FileEncoding encoding = DetectFileEncoding((const unsigned char*)text, read);
  switch (encoding) {
    case kEncodingUtf16Le: {
      // The profile functions read it as Unicode; lines are found in its
      // UTF-8 form (up to 3 bytes for each UTF-16 unit).
      int units = (int)(read / 2) - 1;
      const WCHAR* wide = (const WCHAR*)(text + 2);
      int bytes = units > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide, units, NULL,
                                                  0, NULL, NULL)
                            : 0;
      char* utf8 = (char*)HeapAlloc(heap, 0, bytes + 1);
      if (utf8 == NULL) return;
      WideCharToMultiByte(CP_UTF8, 0, wide, units, utf8, bytes, NULL, NULL);
      utf8[bytes] = '\0';
      HeapFree(heap, 0, text);
      text = utf8;
      break;
    }
    case kEncodingUtf8:
      ReportUtf8(text, read);
      break;
    case kEncodingAscii:
    case kEncodingAnsi:
      break;
  }
  // A UTF-16 file's own mark is read as the mark it is.
  if (encoding != kEncodingUtf16Le) {
    ReportHiddenHeader(text, read);
    ReportRightToLeftOutsideUtf16(text);
  }
  BuildLineIndex(&check.setupLines, text);
}

// The platform's profile reader, through which setup.exe reads every
// setting, opens no path of MAX_PATH characters or more (Windows without
// long-path support; Wine 8 likewise): a setup.ini at such a path reads as
// missing, whether or not the file is there.
static int ProfileReaderTakes(const char* path) {
  return lstrlenA(path) < MAX_PATH;
}

// Whether the ANSI code page writes text as it is (no character replaced).
static int WritableInAnsi(const wchar_t* text) {
  BOOL replaced = FALSE;
  return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, NULL, 0,
                             NULL, &replaced) > 0 &&
         !replaced;
}

// The checks read setup.ini and the description files through the A
// functions, in the ANSI code page. A folder whose name that code page
// cannot write is entered by its short (8.3) name, which it can, just as
// setup.exe hands the application manager the short form of such a path.
// Reports and returns 0 when the volume gives the folder no short name:
// setup.exe then fails every component.
static int EnterFolderByAnsiPath() {
  static wchar_t path[kSetupPathSize];
  static wchar_t shortPath[kSetupPathSize];
  DWORD length = GetCurrentDirectoryW(kSetupPathSize, path);
  // A path that does not fit is reported by the path check that follows.
  if (length == 0 || length >= kSetupPathSize || WritableInAnsi(path)) {
    return 1;
  }
  DWORD shortLength = GetShortPathNameW(path, shortPath, kSetupPathSize);
  if (shortLength > 0 && shortLength < kSetupPathSize &&
      WritableInAnsi(shortPath) && SetCurrentDirectoryW(shortPath)) {
    return 1;
  }
  char message[kFindingTextSize];
  snprintf(message, sizeof message,
           "the folder's name holds characters that this computer's ANSI "
           "code page (%u) cannot write, and the volume gives it no short "
           "(8.3) name: setup.exe cannot hand the application manager a path "
           "it can open and fails every component; copy the files to a "
           "folder whose name uses only characters of the computer's "
           "language",
           GetACP());
  AddFinding(&check.findings, 0, 1, "", "", message);
  return 0;
}

int CheckSetupIni() {
  if (!EnterFolderByAnsiPath()) return 0;
  DWORD length = GetCurrentDirectoryA(kSetupPathSize, check.setupPath);
  if (!FinishSetupPath(check.setupPath, length, kSetupPathSize) ||
      !ProfileReaderTakes(check.setupPath)) {
    char message[256];
    snprintf(message, sizeof message,
             "the folder's path is too long: Windows reads no setup.ini whose "
             "full path has more than %d characters, so setup.exe would find "
             "none here; move the files to a folder with a shorter path",
             MAX_PATH - 1);
    AddFinding(&check.findings, 0, 1, "", "", message);
    return 0;
  }
  DWORD attributes = GetFileAttributesA(check.setupPath);
  if (attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    AddFinding(&check.findings, 0, 1, "", "", "no setup.ini in this folder");
    return 0;
  }
  LoadFileText();
  CheckSections();
  CheckReadValues();
  CheckEveryLanguage(CheckReadValues);
  return 1;
}
