// Reads a built dialog template (DLGTEMPLATEEX, as windres and the resource
// compiler write a DIALOGEX statement): its font and each control's class,
// style and place in dialog units. No Windows here, so the host tests run it
// on templates they build byte by byte.
#pragma once

enum { kFaceSize = 32 };  // LF_FACESIZE

struct TemplateFont {
  int pointSize;
  int weight;
  int italic;
  int charset;
  char face[kFaceSize];  // ASCII; other characters as '?'
};

// The predefined window classes a template names by number.
enum ControlClass {
  kClassButton = 0x80,
  kClassEdit = 0x81,
  kClassStatic = 0x82,
  kClassOther = 0,  // named by a string, or a number not listed here
};

struct TemplateControl {
  int id;  // as a 16-bit template stores it: -1 is 0xFFFF
  unsigned style;
  int x, y, width, height;  // dialog units
  ControlClass kind;
};

// Fills font from the template of size bytes at bytes. Returns 0 when it is
// no DLGTEMPLATEEX, is cut short or names no font (no DS_SETFONT).
int ReadTemplateFont(const void* bytes, unsigned size, TemplateFont* font);

// Finds the first control numbered id (compared as 16 bits, so -1 finds
// 0xFFFF and 0xFFFF). Returns 0 when there is none or the template is cut
// short or no DLGTEMPLATEEX.
int FindTemplateControl(const void* bytes, unsigned size, int id,
                        TemplateControl* control);
