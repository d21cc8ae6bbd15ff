#include "page_template.h"

#include <string.h>

namespace {

// A reading position in the template; every read checks the end, so that a
// cut or forged template gives 0, never a read past it.
struct Cursor {
  const unsigned char* bytes;
  unsigned size;
  unsigned at;
  int ok;
};

unsigned Word(Cursor* c) {
  if (c->at + 2 > c->size) {
    c->ok = 0;
    return 0;
  }
  unsigned value = c->bytes[c->at] | (c->bytes[c->at + 1] << 8);
  c->at += 2;
  return value;
}

unsigned Dword(Cursor* c) {
  unsigned low = Word(c);
  return low | (Word(c) << 16);
}

// A signed 16-bit coordinate.
int Short(Cursor* c) { return (short)Word(c); }

// Skips a NUL-ended UTF-16 string; copies its ASCII into out (size bytes)
// when out is given.
void String(Cursor* c, char* out, int size) {
  int n = 0;
  for (;;) {
    unsigned unit = Word(c);
    if (!c->ok || unit == 0) break;
    if (out != NULL && n < size - 1) out[n++] = unit < 0x80 ? (char)unit : '?';
  }
  if (out != NULL && size > 0) out[n] = '\0';
}

// A name or number: 0xFFFF and a number, 0 (none), or a string. Returns the
// number, or -1 for a string or none.
int NameOrNumber(Cursor* c) {
  unsigned first = Word(c);
  if (first == 0xFFFF) return (int)Word(c);
  if (first == 0) return -1;
  String(c, NULL, 0);
  return -1;
}

void AlignDword(Cursor* c) { c->at = (c->at + 3) & ~3u; }

enum { kDialogExSignature = 0xFFFF, kDsSetFont = 0x40 };

// Reads the header with its font, if it names one (*hasFont); returns the
// number of controls, or -1 when it is no DLGTEMPLATEEX or cut short.
int ReadHeader(Cursor* c, TemplateFont* font, int* hasFont) {
  unsigned version = Word(c);
  unsigned signature = Word(c);
  if (!c->ok || version != 1 || signature != kDialogExSignature) return -1;
  Dword(c);  // help id
  Dword(c);  // extended style
  unsigned style = Dword(c);
  int count = (int)Word(c);
  for (int i = 0; i < 4; ++i) Short(c);  // x, y, cx, cy
  NameOrNumber(c);                       // menu
  NameOrNumber(c);                       // class
  String(c, NULL, 0);                    // caption
  *hasFont = (style & kDsSetFont) != 0;
  if (!*hasFont) return c->ok ? count : -1;
  font->pointSize = (int)Word(c);
  font->weight = (int)Word(c);
  unsigned italicAndCharset = Word(c);
  font->italic = (int)(italicAndCharset & 0xFF);
  font->charset = (int)(italicAndCharset >> 8);
  String(c, font->face, kFaceSize);
  return c->ok ? count : -1;
}

}  // namespace

int ReadTemplateFont(const void* bytes, unsigned size, TemplateFont* font) {
  Cursor c = {(const unsigned char*)bytes, size, 0, 1};
  int hasFont = 0;
  return ReadHeader(&c, font, &hasFont) >= 0 && hasFont;
}

int FindTemplateControl(const void* bytes, unsigned size, int id,
                        TemplateControl* control) {
  Cursor c = {(const unsigned char*)bytes, size, 0, 1};
  TemplateFont font;
  int hasFont = 0;
  int count = ReadHeader(&c, &font, &hasFont);
  for (int i = 0; i < count && c.ok; ++i) {
    AlignDword(&c);
    TemplateControl item;
    Dword(&c);  // help id
    Dword(&c);  // extended style
    item.style = Dword(&c);
    item.x = Short(&c);
    item.y = Short(&c);
    item.width = Short(&c);
    item.height = Short(&c);
    item.id = (int)(Dword(&c) & 0xFFFF);
    int kind = NameOrNumber(&c);
    item.kind =
        (kind == kClassButton || kind == kClassEdit || kind == kClassStatic)
            ? (ControlClass)kind
            : kClassOther;
    NameOrNumber(&c);           // text
    unsigned extra = Word(&c);  // creation data
    c.at += extra;
    if (c.ok && (item.id & 0xFFFF) == (id & 0xFFFF)) {
      *control = item;
      if (item.id == 0xFFFF) control->id = -1;
      return 1;
    }
  }
  return 0;
}
