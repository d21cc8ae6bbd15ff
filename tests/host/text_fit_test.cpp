// The [texts] check's pure parts: reading a built dialog template, and the
// arithmetic that turns its dialog units into a text's room in pixels.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "page_template.h"
#include "text_fit.h"

namespace {

// Builds a DLGTEMPLATEEX the way windres writes a DIALOGEX statement.
struct TemplateBytes {
  std::string bytes;
  void Word(unsigned value) {
    bytes += (char)(value & 0xFF);
    bytes += (char)((value >> 8) & 0xFF);
  }
  void Dword(unsigned value) {
    Word(value & 0xFFFF);
    Word(value >> 16);
  }
  void Text(const char* text) {
    for (const char* p = text; *p != '\0'; ++p) Word((unsigned char)*p);
    Word(0);
  }
  void Align() {
    while (bytes.size() % 4 != 0) bytes += '\0';
  }
  void Header(unsigned style, int count, bool font) {
    Word(1);
    Word(0xFFFF);
    Dword(0);
    Dword(0);
    Dword(style);
    Word(count);
    Word(0);
    Word(0);
    Word(307);
    Word(160);
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text("Setup");
    if (font) {
      Word(10);
      Word(400);
      Word(0x0100);  // not italic, charset 1
      Text("Arial");
    }
  }
  void Control(unsigned style, int x, int y, int cx, int cy, int id,
               unsigned kind, const char* text, int extra) {
    Align();
    Dword(0);
    Dword(0);
    Dword(style);
    Word(x);
    Word(y);
    Word(cx);
    Word(cy);
    Dword(id & 0xFFFF);
    Word(0xFFFF);
    Word(kind);
    Text(text);
    Word(extra);
    for (int i = 0; i < extra; ++i) bytes += 'e';
  }
};

const unsigned kSetFont = 0x40;
const unsigned kDefPush = 0x50010001;
const unsigned kAutoCheck = 0x50010003;
const unsigned kLeftText = 0x50020000;

TemplateBytes SamplePage(bool font) {
  TemplateBytes t;
  t.Header(0x80C80080u | (font ? kSetFont : 0), 4, font);
  t.Control(kDefPush, 168, 144, 47, 12, 1, kClassButton, "&Next", 0);
  t.Control(kAutoCheck, 12, 132, 282, 10, 1004, kClassButton, "I Agree", 3);
  t.Control(kLeftText, 10, 57, 152, 8, -1, kClassStatic, "Please", 0);
  t.Control(kLeftText | 0x0E, 7, 7, 20, 8, 102, kClassStatic, "Static", 0);
  return t;
}

TEST(PageTemplate, ReadsTheFontAndEachControl) {
  TemplateBytes t = SamplePage(true);
  TemplateFont font;
  ASSERT_TRUE(ReadTemplateFont(t.bytes.data(), t.bytes.size(), &font));
  EXPECT_EQ(10, font.pointSize);
  EXPECT_EQ(400, font.weight);
  EXPECT_EQ(0, font.italic);
  EXPECT_EQ(1, font.charset);
  EXPECT_STREQ("Arial", font.face);
  struct Case {
    int id;
    int x, y, width, height;
    ControlClass kind;
    TextRoomKind room;
  } cases[] = {
      {1, 168, 144, 47, 12, kClassButton, kRoomPushButton},
      // Found past a control with creation data.
      {1004, 12, 132, 282, 10, kClassButton, kRoomCheckBox},
      {-1, 10, 57, 152, 8, kClassStatic, kRoomStatic},
      {0xFFFF, 10, 57, 152, 8, kClassStatic, kRoomStatic},
      // SS_OWNERDRAW (0x0D) and the like are no text room.
      {102, 7, 7, 20, 8, kClassStatic, kRoomNone},
  };
  for (const Case& c : cases) {
    TemplateControl control;
    ASSERT_TRUE(FindTemplateControl(t.bytes.data(), t.bytes.size(), c.id,
                                    &control))
        << c.id;
    EXPECT_EQ(c.x, control.x) << c.id;
    EXPECT_EQ(c.y, control.y) << c.id;
    EXPECT_EQ(c.width, control.width) << c.id;
    EXPECT_EQ(c.height, control.height) << c.id;
    EXPECT_EQ(c.kind, control.kind) << c.id;
    EXPECT_EQ(c.room, RoomKindOf(&control)) << c.id;
  }
  TemplateControl control;
  EXPECT_FALSE(FindTemplateControl(t.bytes.data(), t.bytes.size(), 2,
                                   &control));
}

TEST(PageTemplate, GivesNothingForACutOrForeignTemplate) {
  TemplateBytes t = SamplePage(true);
  TemplateFont font;
  TemplateControl control;
  // Every cut short of the whole: no read past the end, and the last control
  // is never found.
  for (size_t size = 0; size < t.bytes.size(); ++size) {
    std::string cut = t.bytes.substr(0, size);
    ReadTemplateFont(cut.data(), (unsigned)size, &font);
    EXPECT_FALSE(FindTemplateControl(cut.data(), (unsigned)size, 102,
                                     &control))
        << size;
  }
  // A DLGTEMPLATE (no 0xFFFF signature) is not read.
  std::string old = t.bytes;
  old[2] = 0;
  old[3] = 0;
  EXPECT_FALSE(ReadTemplateFont(old.data(), old.size(), &font));
  EXPECT_FALSE(FindTemplateControl(old.data(), old.size(), 1, &control));
  // Without DS_SETFONT there is no font, and the controls follow the
  // caption.
  TemplateBytes plain = SamplePage(false);
  EXPECT_FALSE(ReadTemplateFont(plain.bytes.data(), plain.bytes.size(),
                                &font));
  ASSERT_TRUE(FindTemplateControl(plain.bytes.data(), plain.bytes.size(),
                                  1004, &control));
  EXPECT_EQ(282, control.width);
}

TEST(TextFit, MapsDialogUnitsAsMapDialogRectDoes) {
  // Wine's Liberation Sans for Arial 10 at 96 DPI: 8 by 15 pixels, so the
  // 307 x 160 page is 614 x 300.
  EXPECT_EQ(8, AverageCharWidth(403));
  EXPECT_EQ(614, DialogUnitsToPixels(307, 8, 4));
  EXPECT_EQ(300, DialogUnitsToPixels(160, 15, 8));
  // Rounded to nearest, halves away from zero, as MulDiv rounds.
  EXPECT_EQ(2, DialogUnitsToPixels(1, 7, 4));   // 1.75
  EXPECT_EQ(2, DialogUnitsToPixels(1, 6, 4));   // 1.5
  EXPECT_EQ(1, DialogUnitsToPixels(1, 5, 4));   // 1.25
  EXPECT_EQ(-2, DialogUnitsToPixels(-1, 6, 4));
  EXPECT_EQ(7, AverageCharWidth(351));  // 13.5 per pair: 7
  EXPECT_EQ(6, AverageCharWidth(286));  // 11 per pair: 6
}

TEST(TextFit, LeavesEachControlItsRoom) {
  EXPECT_EQ(90, TextRoom(kRoomPushButton, 94, 13, 7));
  EXPECT_EQ(547, TextRoom(kRoomCheckBox, 564, 13, 7));
  EXPECT_EQ(304, TextRoom(kRoomStatic, 304, 13, 7));
  EXPECT_EQ(0, TextRoom(kRoomNone, 304, 13, 7));
}

}  // namespace
