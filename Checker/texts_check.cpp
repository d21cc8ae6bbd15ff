// The [texts] check: each text that replaces a button's, a check box's or a
// prompt's is measured as the page shows it; so is each text setup.ini
// gives a page of its own (the pages' texts, the labels). The pages' fonts
// and control sizes come from setup.exe's own templates, which
// setupcheck.exe carries as resources (pages.rc), read back with
// FindResource.
#include "texts_check.h"

#include <stdio.h>
#include <windows.h>

#include "checker.h"
#include "config/product.h"
#include "config/settings.h"
#include "config/texts.h"
#include "page_template.h"
#include "resource.h"
#include "text_fit.h"
#include "ui/template_texts.h"

const char kTextsSection[] = "texts";

int TextKeyNames(const char** names, int size) {
  int count = 0;
  for (; count < kFixedTextCount && count < size; ++count) {
    names[count] = kFixedTexts[count].key;
  }
  return count;
}

const char* FindTextKey(const char* key) {
  for (int i = 0; i < kFixedTextCount; ++i) {
    if (SameName(kFixedTexts[i].key, key)) return kFixedTexts[i].key;
  }
  return NULL;
}

namespace {

// How a finding names the control a text stands in.
const char* PlaceName(FixedText text) {
  switch (text) {
    case kFixedNext: return "the Next button";
    case kFixedInstall: return "the Install button";
    case kFixedBack: return "the Back button";
    case kFixedCancel: return "the Cancel button";
    case kFixedClose: return "the Close button";
    case kFixedAgree: return "the agreement box";
    case kFixedChoose: return "the selection page's prompt";
    case kFixedThanks: return "the final page's line";
    case kFixedLanguage: return "the language chooser's prompt";
    case kFixedCopyPrompt: return "the copy's folder prompt";
    case kFixedBrowse: return "the Browse button";
    case kFixedOk: return "the OK button";
    case kFixedCopying: return "the copy's progress label";
    default: return "its control";
  }
}

// The pages' fonts are laid out for 96 DPI (the template's point size in
// pixels at 96 DPI), and a check box's box is 13 pixels wide there (12 at
// 96 DPI, and its edge).
enum { kCheckDpi = 96, kPointsPerInch = 72, kCheckBoxWidth = 13 };

// A page's font selected into a memory DC, and its dialog base units.
struct PageFont {
  HDC dc;
  HFONT font;
  HGDIOBJ kept;
  TemplateFont described;
  int baseX;  // average character width: 4 horizontal dialog units
  int baseY;  // character height: 8 vertical dialog units
  int zeroWidth;
};

// The template of page as setupcheck.exe carries it; null when absent.
const void* PageTemplate(int page, unsigned* size) {
  HRSRC found = FindResourceW(NULL, MAKEINTRESOURCEW(page), (LPCWSTR)RT_DIALOG);
  HGLOBAL loaded = found != NULL ? LoadResource(NULL, found) : NULL;
  *size = found != NULL ? SizeofResource(NULL, found) : 0;
  return loaded != NULL ? LockResource(loaded) : NULL;
}

// Creates the font as the dialog manager creates a DS_SETFONT template's.
int OpenPageFont(const void* bytes, unsigned size, PageFont* font) {
  if (!ReadTemplateFont(bytes, size, &font->described)) return 0;
  font->dc = CreateCompatibleDC(NULL);
  if (font->dc == NULL) return 0;
  WCHAR face[kFaceSize];
  MultiByteToWideChar(CP_ACP, 0, font->described.face, -1, face, kFaceSize);
  font->font =
      CreateFontW(-MulDiv(font->described.pointSize, kCheckDpi, kPointsPerInch),
                  0, 0, 0, font->described.weight, font->described.italic,
                  FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_DONTCARE, face);
  font->kept = SelectObject(font->dc, font->font);
  static const WCHAR kAlphabet[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE alphabet = {0, 0};
  GetTextExtentPoint32W(font->dc, kAlphabet, 52, &alphabet);
  TEXTMETRICW metrics;
  GetTextMetricsW(font->dc, &metrics);
  font->baseX = AverageCharWidth(alphabet.cx);
  font->baseY = metrics.tmHeight;
  SIZE zero = {0, 0};
  GetTextExtentPoint32W(font->dc, L"0", 1, &zero);
  font->zeroWidth = zero.cx;
  return 1;
}

void ClosePageFont(PageFont* font) {
  SelectObject(font->dc, font->kept);
  DeleteObject(font->font);
  DeleteDC(font->dc);
}

// Width in pixels of text on one line, '&' prefixes taken as the control
// takes them.
int LineWidth(HDC dc, const WCHAR* text) {
  RECT rect = {0, 0, 0, 0};
  DrawTextW(dc, text, -1, &rect, DT_CALCRECT | DT_SINGLELINE);
  return rect.right - rect.left;
}

// Height in pixels text takes when wrapped as a static text wraps it.
int WrappedHeight(HDC dc, const WCHAR* text, int width) {
  RECT rect = {0, 0, width, 0};
  DrawTextW(dc, text, -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
  return rect.bottom - rect.top;
}

// How a text misses its place, in pixels.
struct Misfit {
  int cut;            // pixels cut (0: it fits)
  int needed;         // the text's width, or its height when wrapped
  int room;           // the control's room for it
  int wrapped;        // 1: measured in height (a text of several lines)
  int lineHeight;     // of the page's font: DrawText's lines are this high
  TemplateFont font;  // the page's, which it was measured in
};

// Measures text against control item of the template page; returns 0 when
// it cannot be measured (its template or control not found).
int MeasureControl(int page, int item, const wchar_t* text, Misfit* misfit) {
  unsigned size = 0;
  const void* bytes = PageTemplate(page, &size);
  TemplateControl control;
  if (bytes == NULL || !FindTemplateControl(bytes, size, item, &control)) {
    return 0;
  }
  TextRoomKind kind = RoomKindOf(&control);
  PageFont font;
  if (kind == kRoomNone || !OpenPageFont(bytes, size, &font)) return 0;
  int width = DialogUnitsToPixels(control.width, font.baseX, 4);
  int height = DialogUnitsToPixels(control.height, font.baseY, 8);
  misfit->room = TextRoom(kind, width, kCheckBoxWidth, font.zeroWidth);
  misfit->wrapped = 0;
  // A static text taller than one line wraps; everything else keeps to one
  // line, and what runs past its room is cut.
  if (kind == kRoomStatic && height >= 2 * font.baseY) {
    misfit->wrapped = 1;
    misfit->needed = WrappedHeight(font.dc, text, misfit->room);
    misfit->room = height;
  } else {
    misfit->needed = LineWidth(font.dc, text);
  }
  misfit->lineHeight = font.baseY;
  misfit->font = font.described;
  misfit->cut =
      misfit->needed > misfit->room ? misfit->needed - misfit->room : 0;
  ClosePageFont(&font);
  return 1;
}

// "QUOTED does not fit PLACE: it is N pixels wide ..." for a text kept to
// one line.
void OneLineMisfit(char* out, int size, const char* quoted, const char* place,
                   const Misfit* misfit) {
  snprintf(out, size,
           "%s does not fit %s: it is %d pixels wide and the control has %d "
           "for it, so %d pixels are cut (%s %d at %d DPI)",
           quoted, place, misfit->needed, misfit->room, misfit->cut,
           misfit->font.face, misfit->font.pointSize, kCheckDpi);
}

// The text's length in characters as setup.exe reads it (UTF-16), whole;
// `full` is set when it filled the buffer and is longer still.
unsigned WholeTextLength(const char* section, const char* key, int* full) {
  wchar_t path[kSetupPathSize];
  MultiByteToWideChar(CP_ACP, 0, check.setupPath, -1, path, kSetupPathSize);
  wchar_t wideSection[kShownNameSize];
  MultiByteToWideChar(CP_ACP, 0, section, -1, wideSection, kShownNameSize);
  wchar_t wideKey[kShownNameSize];
  MultiByteToWideChar(CP_ACP, 0, key, -1, wideKey, kShownNameSize);
  wchar_t* buffer = (wchar_t*)check.valueBuffer;
  const unsigned size = kBigBufferSize / sizeof(wchar_t);
  unsigned length =
      GetPrivateProfileStringW(wideSection, wideKey, L"", buffer, size, path);
  *full = length >= size - 1;
  return length;
}

// A text longer than setup.exe takes: the caption is cut to kTitleSize - 1
// characters, every other text to kSettingTextSize - 1.
void CheckTextLength(const char* section, const char* key) {
  int title = SameName(key, kFixedTexts[kFixedTitle].key);
  unsigned limit = title ? kTitleSize - 1 : kSettingTextSize - 1;
  int full = 0;
  unsigned length = WholeTextLength(section, key, &full);
  if (length <= limit) return;
  char message[256];
  snprintf(message, sizeof message, "%s is %s%u characters; %s its first %u",
           title ? "the caption" : "the text", full ? "over " : "", length,
           title ? "windows show" : "setup.exe reads", limit);
  Report(0, section, key, message);
}

}  // namespace

void CheckWizardText(const char* section, const char* key) {
  CheckTextLength(section, key);
  // As setup.exe reads it: wide, with the \n escape applied.
  wchar_t* text = ReadSettingText(kTextsSection, key);
  if (text[0] == L'\0') {  // keeps the English text
    ReleaseSettingText(text);
    return;
  }
  // The place where the most is cut.
  const TemplateText* worst = NULL;
  Misfit worstFit = {};
  for (const TemplateText& place : kTemplateTexts) {
    Misfit misfit;
    if (!SameName(kFixedTexts[place.text].key, key) ||
        !MeasureControl(place.page, place.item, text, &misfit)) {
      continue;
    }
    if (misfit.cut > worstFit.cut) {
      worst = &place;
      worstFit = misfit;
    }
  }
  char quoted[kQuotedSize];
  QuoteWide(quoted, sizeof quoted, text);
  ReleaseSettingText(text);
  if (worst == NULL) return;
  char message[512];
  if (worstFit.wrapped) {
    snprintf(message, sizeof message,
             "%s does not fit %s: wrapped, it is %d pixels high and the "
             "control %d, so %d pixels are cut (%s %d at %d DPI)",
             quoted, PlaceName(worst->text), worstFit.needed, worstFit.room,
             worstFit.cut, worstFit.font.face, worstFit.font.pointSize,
             kCheckDpi);
  } else {
    OneLineMisfit(message, sizeof message, quoted, PlaceName(worst->text),
                  &worstFit);
  }
  Report(0, section, key, message);
}

int PageClientWidth() {
  unsigned size = 0;
  const unsigned char* bytes =
      (const unsigned char*)PageTemplate(IDD_PAGE_INFO, &size);
  PageFont font;
  // DLGTEMPLATEEX: dlgVer, signature 0xFFFF, helpID, exStyle, style,
  // cDlgItems, x, y, then cx, a WORD at byte 22: the client area's width.
  if (bytes == NULL || size < 24 || bytes[2] != 0xFF || bytes[3] != 0xFF ||
      !OpenPageFont(bytes, size, &font)) {
    return 0;
  }
  int width = DialogUnitsToPixels(bytes[22] | (bytes[23] << 8), font.baseX, 4);
  ClosePageFont(&font);
  return width;
}

namespace {

// The texts setup.ini gives the pages, each shown in one template control.
// The licence scrolls in its box, and the copy's report stands in a
// scrollable box after a copy: neither is cut.
struct PageText {
  const char* section;
  const char* key;
  int page;
  int item;
  const char* place;  // as a finding names the control
  int field;          // setup.exe keeps this many characters less one
};
const PageText kPageTexts[] = {
    {"infodlg", "text", IDD_PAGE_INFO, IDC_BODY_TEXT,
     "the information page's text", kSettingTextSize},
    {"confirmdlg", "text", IDD_PAGE_CONFIRM, IDC_BODY_TEXT,
     "the confirmation page's text", kSettingTextSize},
    {"donedlg", "textsuccess", IDD_PAGE_FINAL, IDC_RESULT_TEXT,
     "the final page's result text", kSettingTextSize},
    {"donedlg", "textfailure", IDD_PAGE_FINAL, IDC_RESULT_TEXT,
     "the final page's result text", kSettingTextSize},
    {"selectiondlg", "text1", IDD_PAGE_SELECTION, IDC_COMPONENT1,
     "component 1's check box", kTextSlot},
    {"selectiondlg", "text2", IDD_PAGE_SELECTION, IDC_COMPONENT2,
     "component 2's check box", kTextSlot},
    {"selectiondlg", "text3", IDD_PAGE_SELECTION, IDC_COMPONENT3,
     "component 3's check box", kTextSlot},
    {"selectiondlg", "text4", IDD_PAGE_SELECTION, IDC_COMPONENT4,
     "component 4's check box", kTextSlot},
    {"selectiondlg", "text5", IDD_PAGE_SELECTION, IDC_COMPONENT5,
     "component 5's check box", kTextSlot},
};

void CheckPageText(const PageText* row) {
  // As the page shows it: read in the readers' language, cut to its field.
  wchar_t* read = ReadSettingText(row->section, row->key);
  if (lstrlenW(read) >= row->field) read[row->field - 1] = L'\0';
  Misfit misfit;
  int measured = read[0] != L'\0' &&
                 MeasureControl(row->page, row->item, read, &misfit);
  char quoted[kQuotedSize];
  QuoteWide(quoted, sizeof quoted, read);
  ReleaseSettingText(read);
  if (!measured || misfit.cut == 0) return;
  char message[512];
  if (misfit.wrapped) {
    // The static control draws every line that starts inside it, the last
    // one cut through where the control ends.
    int lines = misfit.needed / misfit.lineHeight;
    int whole = misfit.room / misfit.lineHeight;
    snprintf(message, sizeof message,
             "%s does not fit %s: wrapped, it takes %d lines and the control "
             "shows %d whole, so %d line%s cut (%s %d at %d DPI)",
             quoted, row->place, lines, whole, lines - whole,
             lines - whole == 1 ? " is" : "s are", misfit.font.face,
             misfit.font.pointSize, kCheckDpi);
  } else {
    OneLineMisfit(message, sizeof message, quoted, row->place, &misfit);
  }
  Report(0, row->section, row->key, message);
}

}  // namespace

void CheckPageTexts() {
  for (const PageText& row : kPageTexts) CheckPageText(&row);
}
