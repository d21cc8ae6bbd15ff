#include "checker.h"

#include <stdio.h>
#include <windows.h>

#include "config/product.h"
#include "config/settings.h"
#include "config/texts.h"
#include "ui/outlined_text.h"

CheckState check;

// Each entry of the profile functions' lists takes at least two bytes (a
// character and its '\0'), so a list in a kBigBufferSize buffer has at most
// this many.
enum { kMostListEntries = kBigBufferSize / 2 };

int StartCheck() {
  HANDLE heap = GetProcessHeap();
  check.valueBuffer = (char*)HeapAlloc(heap, HEAP_ZERO_MEMORY, kBigBufferSize);
  check.listBuffer = (char*)HeapAlloc(heap, HEAP_ZERO_MEMORY, kBigBufferSize);
  check.entryBuffer = (char*)HeapAlloc(heap, HEAP_ZERO_MEMORY, kBigBufferSize);
  void* sectionStorage = HeapAlloc(heap, 0, NameTableBytes(kMostListEntries));
  void* keyStorage = HeapAlloc(heap, 0, NameTableBytes(kMostListEntries));
  if (check.valueBuffer == NULL || check.listBuffer == NULL ||
      check.entryBuffer == NULL || sectionStorage == NULL ||
      keyStorage == NULL) {
    return 0;
  }
  InitNameTable(&check.sectionNames, sectionStorage, kMostListEntries);
  InitNameTable(&check.keyNames, keyStorage, kMostListEntries);
  return 1;
}

void ShortName(char* out, const char* name) {
  lstrcpynA(out, name, kShownNameSize - 3);
  if (lstrlenA(name) > kShownNameSize - 4) lstrcatA(out, "...");
}

int LineIn(const LineIndex* lines, const char* section, const char* key) {
  int line = key[0] != '\0' ? FindKeyLine(lines, section, key, 1) : 0;
  return line != 0 ? line : FindSectionLine(lines, section, 1);
}

int VariantSection(char* variant, const char* section) {
  const wchar_t* language = SettingLanguage();
  if (language[0] == 0 || lstrlenA(section) > kShownNameSize / 2) return 0;
  for (const char* c = section; *c != '\0'; ++c) {
    if (*c == '.') return 0;
  }
  // A tag is ASCII (WellFormedTag).
  char tag[kLanguageTagSize];
  WideCharToMultiByte(CP_ACP, 0, language, -1, tag, sizeof tag, NULL, NULL);
  snprintf(variant, kShownNameSize, "%s.%s", section, tag);
  return 1;
}

int ReadInVariant(const char* section, const char* key) {
  char variant[kShownNameSize];
  char value[4];
  return VariantSection(variant, section) &&
         GetPrivateProfileStringA(variant, key, "", value, sizeof value,
                                  check.setupPath) > 0;
}

void Report(int isError, const char* section, const char* key,
            const char* message) {
  char variant[kShownNameSize];
  if (!VariantSection(variant, section)) {
    AddFinding(&check.findings, LineIn(&check.setupLines, section, key),
               isError, section, key, message);
    return;
  }
  if (key[0] != '\0' && ReadInVariant(section, key)) {
    AddFinding(&check.findings, LineIn(&check.setupLines, variant, key),
               isError, variant, key, message);
    return;
  }
  int line = LineIn(&check.setupLines, section, key);
  if (HasFinding(&check.findings, line, isError, section, key, message)) {
    return;
  }
  if (check.oneLanguage) {
    AddFinding(&check.findings, line, isError, section, key, message);
    return;
  }
  char labelled[kFindingTextSize];
  snprintf(labelled, sizeof labelled, "in %s, %s",
           variant + lstrlenA(section) + 1, message);
  AddFinding(&check.findings, line, isError, section, key, labelled);
}

void LengthText(char* out, int size, unsigned length) {
  if (length >= kBigBufferSize - 1) {
    snprintf(out, size, "over %u characters", (unsigned)kBigBufferSize - 2);
  } else {
    snprintf(out, size, "%u characters", length);
  }
}

void UnknownKeyMessage(char* message, int size, const char* key,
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
    snprintf(message, size, "unknown key; did you mean %s, %s or %s?", picks[0],
             picks[1], picks[2]);
  } else {
    snprintf(message, size, "unknown key; %s", otherwise);
  }
}

const char* NextEntry(const char* entry) { return entry + lstrlenA(entry) + 1; }

void ClearNamesFor(NameTable* names, const char* list) {
  int count = 0;
  for (const char* entry = list; entry[0] != '\0'; entry = NextEntry(entry)) {
    ++count;
  }
  ClearNameTable(names, count);
}

int Occurrence(NameTable* names, const char* name, int length) {
  const NameCount* counted = CountName(names, 0, name, length);
  // Not null: the table holds kMostListEntries names.
  return counted != NULL ? counted->count : 1;
}

void EntryKey(char* key, int size, const char* entry) {
  int n = 0;
  while (entry[n] != '\0' && entry[n] != '=' && n < size - 1) {
    key[n] = entry[n];
    ++n;
  }
  key[n] = '\0';
}

char* Narrow(wchar_t* wide) {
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

void ReleaseNarrow(char* text) {
  if (text[0] != '\0') HeapFree(GetProcessHeap(), 0, text);
}

void QuoteWide(char* out, int size, const wchar_t* text) {
  // QuoteValue shows at most 40 characters: more is not converted.
  enum { kShownUnits = 64 };
  wchar_t head[kShownUnits + 1];
  lstrcpynW(head, text, kShownUnits + 1);
  char utf8[4 * kShownUnits + 1];
  if (WideCharToMultiByte(CP_UTF8, 0, head, -1, utf8, sizeof utf8, NULL,
                          NULL) == 0) {
    utf8[0] = '\0';
  }
  // A text cut here still shows "...": QuoteValue sees more than 40.
  QuoteValue(out, size, utf8);
}

void QuoteAnsi(char* out, int size, const char* ansi) {
  enum { kShownUnits = 64 };
  wchar_t head[kShownUnits + 1];
  int made = MultiByteToWideChar(CP_ACP, 0, ansi, -1, head, kShownUnits + 1);
  if (made == 0) {
    // Longer than the room: convert what fits.
    made = MultiByteToWideChar(CP_ACP, 0, ansi, kShownUnits, head, kShownUnits);
    head[made] = L'\0';
  }
  QuoteWide(out, size, head);
}

long long BannerFaceWidth(const wchar_t* text, int height) {
  HDC dc = CreateCompatibleDC(NULL);
  if (dc == NULL) return 0;
  HFONT font = CreateBannerFont(height);
  HGDIOBJ kept = SelectObject(dc, font);
  // As wide as the text is drawn: where a draw that moves the current
  // position leaves it. GetTextExtentPoint32 under Wine measures Arabic
  // letter by letter, wider than the joined letters a draw lays out.
  SetTextAlign(dc, TA_UPDATECP);
  MoveToEx(dc, 0, 0, NULL);
  ExtTextOutW(dc, 0, 0, 0, NULL, text, lstrlenW(text), NULL);
  POINT end = {0, 0};
  GetCurrentPositionEx(dc, &end);
  SelectObject(dc, kept);
  DeleteObject(font);
  DeleteDC(dc);
  return end.x;
}

const CheckScreen kCheckScreens[kCheckScreenCount] = {
    {800, 600, "800x600"},        {1024, 768, "1024x768"},
    {1280, 1024, "1280x1024"},    {1366, 768, "1366x768"},
    {1920, 1080, "1920x1080"},    {1280, 720, "1920x1080@150"},
    {1280, 800, "2560x1600@200"}};

void ReadMaker(wchar_t maker[kBannerWordSize], wchar_t mark[kBannerWordSize]) {
  wchar_t* texts[2] = {ReadSettingText("general", "maker"),
                       ReadSettingWordOr("general", "makermark", NULL)};
  wchar_t* fields[2] = {maker, mark};
  for (int k = 0; k < 2; ++k) {
    CopyToField(fields[k], kBannerWordSize, texts[k]);
    ReleaseSettingText(texts[k]);
  }
}

void BannerInLanguage(long long x0, long long y0, PixelArea parts[kBannerParts],
                      PixelArea english[kBannerParts],
                      wchar_t words[kBannerWordCount][kBannerWordSize]) {
  wchar_t product[kTextLarge];
  ReadProductLine(product);
  wchar_t shown[kBannerWordCount][kBannerWordSize];
  long long widths[kBannerLineCount];
  long long englishWidths[kBannerLineCount];
  for (int i = 0; i < kBannerLineCount; ++i) {
    const BannerLine& line = kBannerLines[i];
    int height = line.large ? kBannerFontLarge : kBannerFontSmall;
    const wchar_t* text = line.text != NULL ? line.text : product;
    englishWidths[i] = BannerFaceWidth(text, height);
    widths[i] = englishWidths[i];
    if (line.word == kFixedLine) continue;
    // As setup.exe reads it, cut to its field.
    wchar_t* word = ReadBannerWord((FixedText)line.word, line.text);
    wchar_t* field = shown[line.word - kFirstBannerWord];
    CopyToField(field, kBannerWordSize, word);
    ReleaseSettingText(word);
    widths[i] = BannerFaceWidth(field, height);
  }
  wchar_t maker[kBannerWordSize];
  wchar_t mark[kBannerWordSize];
  ReadMaker(maker, mark);
  if (maker[0] != 0) {
    widths[kBannerMakerLine] = BannerFaceWidth(maker, kBannerFontLarge);
    widths[kBannerMarkLine] = BannerFaceWidth(mark, kBannerFontSmall);
  }
  BannerParts(x0, y0, widths, parts);
  for (int i = 0; i < kBannerLineCount; ++i) {
    if (kBannerLines[i].word != kFixedLine) {
      PlaceBannerWord(&parts[1 + i], englishWidths[i]);
    }
  }
  // The sign follows the vendor's name's end as the registered sign follows
  // "Quorvane"'s.
  long long shift = widths[kBannerMakerLine] - englishWidths[kBannerMakerLine];
  parts[1 + kBannerMarkLine].left += shift;
  parts[1 + kBannerMarkLine].right += shift;
  if (english != NULL) BannerParts(x0, y0, englishWidths, english);
  if (words != NULL) {
    for (int k = 0; k < kBannerWordCount; ++k) {
      CopyToField(words[k], kBannerWordSize, shown[k]);
    }
  }
}
