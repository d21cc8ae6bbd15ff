// The resources of the built setup.exe, read back from the file: the page
// templates byte by byte, the string table, the icon group and the manifest.
// The page procedure finds its controls by these numbers and the layout was
// drawn to these units, so any drift made by the resource compiler (a style
// statement that replaced a default instead of adding to it, say) shows here
// rather than as a page that looks almost right.
#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "setup_driver.h"

namespace {

const WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

class SetupResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = LoadLibraryExA(SetupExePath(), NULL,
                             LOAD_LIBRARY_AS_DATAFILE |
                                 LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  }
  static void TearDownTestSuite() {
    if (module_ != NULL) FreeLibrary(module_);
    module_ = NULL;
  }
  void SetUp() override {
    ASSERT_NE(nullptr, module_) << "cannot load " << SetupExePath() << " as data, "
                                << "error " << GetLastError();
  }

  // The bytes of a resource in language 1033; empty when there is none.
  static std::vector<BYTE> Resource(LPCSTR type, WORD id,
                                    WORD language = kEnglishUs) {
    HRSRC found = FindResourceExA(module_, type, MAKEINTRESOURCEA(id), language);
    if (found == NULL) return std::vector<BYTE>();
    HGLOBAL loaded = LoadResource(module_, found);
    const BYTE* data = (const BYTE*)LockResource(loaded);
    DWORD size = SizeofResource(module_, found);
    if (data == NULL) return std::vector<BYTE>();
    return std::vector<BYTE>(data, data + size);
  }

  // Numbers of every resource of a type, with the languages each comes in.
  static std::set<std::pair<WORD, WORD>> Names(LPCSTR type) {
    std::set<std::pair<WORD, WORD>> names;
    EnumResourceNamesA(module_, type, &CollectName, (LONG_PTR)&names);
    return names;
  }

  static HMODULE module_;

 private:
  static BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR name,
                                       WORD language, LONG_PTR param) {
    ((std::set<std::pair<WORD, WORD>>*)param)
        ->insert(std::make_pair((WORD)(ULONG_PTR)name, language));
    return TRUE;
  }
  static BOOL CALLBACK CollectName(HMODULE module, LPCSTR type, LPSTR name,
                                   LONG_PTR param) {
    // Named (not numbered) resources would show as a number that is a
    // pointer's low word; none are expected, so that fails as well.
    EnumResourceLanguagesA(module, type, name, &CollectLanguage, param);
    return TRUE;
  }
};

HMODULE SetupResources::module_ = NULL;

// A reader over a resource's bytes that records, rather than crashes on,
// reads past the end.
class Cursor {
 public:
  explicit Cursor(const std::vector<BYTE>& bytes) : bytes_(bytes) {}

  WORD Word() { return (WORD)Take(2); }
  DWORD Dword() { return (DWORD)Take(4); }
  BYTE Byte() { return (BYTE)Take(1); }
  short Short() { return (short)Word(); }

  // A "string or ordinal" field: 0 = none (""), 0xFFFF = ordinal ("#n"),
  // else a NUL-terminated UTF-16 text (ASCII expected; others read as '?').
  std::string StringOrOrdinal() {
    WORD first = Word();
    if (first == 0xFFFF) return "#" + std::to_string(Word());
    std::string text;
    for (WORD c = first; c != 0 && !overrun_; c = Word())
      text.push_back(c < 0x80 ? (char)c : '?');
    return text;
  }

  void AlignToDword() { offset_ = (offset_ + 3) & ~(size_t)3; }
  void Skip(size_t count) { offset_ += count; }
  size_t Offset() const { return offset_; }
  bool Overrun() const { return overrun_ || offset_ > bytes_.size(); }

 private:
  DWORD Take(size_t count) {
    if (offset_ + count > bytes_.size()) {
      overrun_ = true;
      offset_ = bytes_.size();
      return 0;
    }
    DWORD value = 0;
    for (size_t i = 0; i < count; ++i) value |= (DWORD)bytes_[offset_ + i] << (8 * i);
    offset_ += count;
    return value;
  }

  const std::vector<BYTE>& bytes_;
  size_t offset_ = 0;
  bool overrun_ = false;
};

struct DialogItem {
  DWORD helpId, exStyle, style;
  short x, y, cx, cy;
  DWORD id;
  std::string windowClass, title;
  WORD extraCount;
};

struct Dialog {
  WORD dlgVer, signature;
  DWORD helpId, exStyle, style;
  WORD count;
  short x, y, cx, cy;
  std::string menu, windowClass, title;
  WORD pointSize, weight;
  BYTE italic, charset;
  std::string typeface;
  std::vector<DialogItem> items;
  size_t end;  // offset after the last item
  bool overrun;
};

Dialog ParseDialog(const std::vector<BYTE>& bytes) {
  Cursor in(bytes);
  Dialog d;
  d.dlgVer = in.Word();
  d.signature = in.Word();
  d.helpId = in.Dword();
  d.exStyle = in.Dword();
  d.style = in.Dword();
  d.count = in.Word();
  d.x = in.Short();
  d.y = in.Short();
  d.cx = in.Short();
  d.cy = in.Short();
  d.menu = in.StringOrOrdinal();
  d.windowClass = in.StringOrOrdinal();
  d.title = in.StringOrOrdinal();
  d.pointSize = d.weight = 0;
  d.italic = d.charset = 0;
  if (d.style & DS_SETFONT) {
    d.pointSize = in.Word();
    d.weight = in.Word();
    d.italic = in.Byte();
    d.charset = in.Byte();
    d.typeface = in.StringOrOrdinal();
  }
  for (WORD i = 0; i < d.count && !in.Overrun(); ++i) {
    in.AlignToDword();
    DialogItem item;
    item.helpId = in.Dword();
    item.exStyle = in.Dword();
    item.style = in.Dword();
    item.x = in.Short();
    item.y = in.Short();
    item.cx = in.Short();
    item.cy = in.Short();
    item.id = in.Dword();
    item.windowClass = in.StringOrOrdinal();
    item.title = in.StringOrOrdinal();
    item.extraCount = in.Word();
    in.Skip(item.extraCount);
    d.items.push_back(item);
  }
  d.end = in.Offset();
  d.overrun = in.Overrun();
  return d;
}

// Control kinds: style and the class atom of the platform's predefined class.
enum Kind {
  kDefault, kPush, kCheck, kLeft, kCentre, kMarker, kEditBox
};
const struct {
  DWORD style;
  const char* windowClass;
} kKinds[] = {
    {0x50010001, "#128"},  // default push button, BUTTON
    {0x50010000, "#128"},  // push button
    {0x50010003, "#128"},  // auto check box
    {0x50020000, "#130"},  // left text, STATIC
    {0x50020001, "#130"},  // centred text
    {0x40020000, "#130"},  // marker: left text, not visible
    {0x50A10804, "#129"},  // multi-line read-only text box, EDIT
};

const DWORD kNoId = 0xFFFFFFFF;

// The numbers as other programs see them: the names of res/resource.h may
// not move one. (The templates' and controls' own numbers are pinned by
// kControls below too, which holds them as numbers.)
constexpr struct {
  int name;
  int number;
} kNumbers[] = {
    {IDD_PAGE_INFO, 102},      {IDD_PAGE_AGREEMENT, 103},
    {IDD_PAGE_FINAL, 104},     {IDD_PAGE_SELECTION, 105},
    {IDD_PAGE_CONFIRM, 106},   {IDS_WINDOW_TITLE, 103},
    {IDS_CLASS_NAME, 109},     {IDI_SETUP, 107},
    {IDC_BACK, 3},             {IDC_LICENCE_TEXT, 1003},
    {IDC_AGREEMENT_BOX, 1004}, {IDC_COMPONENT1, 1006},
    {IDC_COMPONENT2, 1005},    {IDC_COMPONENT3, 1007},
    {IDC_COMPONENT4, 1008},    {IDC_COMPONENT5, 1009},
    {IDC_RESULT_TEXT, 1009},   {IDC_BODY_TEXT, 1010},
    {IDD_COPY_FOLDER, 110},    {IDD_COPY_PROGRESS, 111},
    {IDC_COPY_FOLDER, 1012},   {IDC_BROWSE, 1013},
    {IDC_COPY_FILE, 1014},     {IDC_COPY_BAR, 1015},
    {IDC_COPIED_TEXT, 1016},  {IDD_SERVICE_PROGRESS, 112},
};
constexpr bool NumbersKept() {
  for (const auto& n : kNumbers) {
    if (n.name != n.number) return false;
  }
  return true;
}
static_assert(NumbersKept(), "a name of res/resource.h moved its number");

// Every control of every page, in template order.
const struct ExpectedControl {
  WORD page;
  Kind kind;
  DWORD id;
  const char* text;
  short x, y, cx, cy;
} kControls[] = {
    {102, kDefault, 1, "&Next", 168, 144, 47, 12},
    {102, kPush, 2, "Cancel", 252, 144, 46, 12},
    {102, kLeft, 1010, "", 27, 54, 252, 78},
    {102, kMarker, 102, "Static", 7, 7, 20, 8},

    {103, kDefault, 1, "&Next", 168, 144, 47, 12},
    {103, kCheck, 1004,
     "I Agree with the Terms and Conditions of the End User Licence Agreement "
     "(EULA)",
     12, 132, 282, 10},
    {103, kPush, 3, "&Back", 114, 144, 47, 12},
    {103, kPush, 2, "Cancel", 252, 144, 46, 12},
    {103, kEditBox, 1003, "", 7, 52, 293, 76},
    {103, kMarker, 103, "Static", 7, 7, 20, 8},

    {104, kDefault, 2, "&Close", 130, 144, 47, 12},
    {104, kCentre, 1009, "", 27, 54, 252, 65},
    {104, kLeft, kNoId, "Thank you for using a Quorvane Product!", 74, 121, 159, 8},
    {104, kMarker, 104, "Static", 7, 7, 20, 8},

    {105, kDefault, 1, "&Next", 168, 144, 47, 12},
    {105, kPush, 3, "&Back", 114, 144, 47, 12},
    {105, kPush, 2, "Cancel", 252, 144, 46, 12},
    {105, kCheck, 1006, "SEL1", 18, 69, 282, 10},
    {105, kCheck, 1005, "SEL2", 18, 83, 282, 10},
    {105, kCheck, 1007, "SEL3", 18, 98, 282, 10},
    {105, kCheck, 1008, "SEL4", 18, 113, 282, 10},
    {105, kLeft, kNoId, "Please select the components to be installed:", 10, 57, 152, 8},
    {105, kMarker, 105, "Static", 7, 7, 20, 8},
    {105, kCheck, 1009, "SEL5", 18, 128, 282, 10},

    {106, kDefault, 1, "&Install", 168, 144, 47, 12},
    {106, kPush, 2, "Cancel", 252, 144, 46, 12},
    {106, kLeft, 1010, "", 27, 74, 252, 58},
    {106, kPush, 3, "&Back", 114, 144, 47, 12},
    {106, kMarker, 106, "Static", 7, 7, 20, 8},
};

// The five pages of the wizard, the language chooser, the copy's folder
// dialog and progress window, and the connection services' progress window.
TEST_F(SetupResources, PagesAreTheNineTemplatesInEnglish) {
  std::set<std::pair<WORD, WORD>> expected;
  for (WORD page = IDD_PAGE_LANGUAGE; page <= IDD_PAGE_CONFIRM; ++page)
    expected.insert(std::make_pair(page, kEnglishUs));
  expected.insert(std::make_pair((WORD)IDD_COPY_FOLDER, kEnglishUs));
  expected.insert(std::make_pair((WORD)IDD_COPY_PROGRESS, kEnglishUs));
  expected.insert(std::make_pair((WORD)IDD_SERVICE_PROGRESS, kEnglishUs));
  EXPECT_EQ(expected, Names(RT_DIALOG));
}

TEST_F(SetupResources, PageTemplatesHoldTheirFrameAndControls) {
  for (WORD page = IDD_PAGE_INFO; page <= IDD_PAGE_CONFIRM; ++page) {
    SCOPED_TRACE("template " + std::to_string(page));
    std::vector<BYTE> bytes = Resource(RT_DIALOG, page);
    ASSERT_FALSE(bytes.empty());
    Dialog d = ParseDialog(bytes);
    ASSERT_FALSE(d.overrun) << "the template is cut short";
    // The frame.
    EXPECT_EQ(1, d.dlgVer);
    EXPECT_EQ(0xFFFF, d.signature) << "not an extended template";
    EXPECT_EQ(0u, d.helpId);
    EXPECT_EQ(0u, d.exStyle);
    EXPECT_EQ(0x80C808C0u, d.style);
    EXPECT_EQ(0, d.x);
    EXPECT_EQ(0, d.y);
    EXPECT_EQ(307, d.cx);
    EXPECT_EQ(160, d.cy);
    EXPECT_EQ("", d.menu);
    EXPECT_EQ("", d.windowClass);
    EXPECT_EQ(page == IDD_PAGE_SELECTION ? "Check1" : "Setup", d.title);
    EXPECT_EQ(10, d.pointSize);
    EXPECT_EQ(400, d.weight);
    EXPECT_EQ(0, d.italic);
    EXPECT_EQ(0, d.charset);
    EXPECT_EQ("Arial", d.typeface);

    // The controls, in order.
    std::vector<ExpectedControl> expected;
    for (const ExpectedControl& c : kControls)
      if (c.page == page) expected.push_back(c);
    ASSERT_EQ(expected.size(), d.items.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      const ExpectedControl& want = expected[i];
      const DialogItem& got = d.items[i];
      SCOPED_TRACE("control " + std::to_string(i + 1) + " (" +
                   std::to_string((int)want.id) + " \"" + want.text + "\")");
      EXPECT_EQ(want.id, got.id);
      EXPECT_EQ(want.text, got.title);
      EXPECT_EQ(kKinds[want.kind].windowClass, got.windowClass);
      EXPECT_EQ(kKinds[want.kind].style, got.style)
          << std::hex << "want 0x" << kKinds[want.kind].style << ", got 0x"
          << got.style;
      EXPECT_EQ(want.x, got.x);
      EXPECT_EQ(want.y, got.y);
      EXPECT_EQ(want.cx, got.cx);
      EXPECT_EQ(want.cy, got.cy);
      EXPECT_EQ(0u, got.helpId);
      EXPECT_EQ(0u, got.exStyle);
      EXPECT_EQ(0, got.extraCount) << "creation data";
    }
    // Nothing beyond the last control but padding.
    EXPECT_LE(bytes.size(), (d.end + 3) & ~(size_t)3);
  }
}

TEST_F(SetupResources, StringTableHoldsTitleAndClassNameOnly) {
  char text[100];
  EXPECT_EQ(14, LoadStringA(module_, IDS_WINDOW_TITLE, text, sizeof text));
  EXPECT_STREQ("Quorvane Setup", text);
  EXPECT_EQ(5, LoadStringA(module_, IDS_CLASS_NAME, text, sizeof text));
  EXPECT_STREQ("SETUP", text);

  // One block, numbers 96 to 111, in 1033.
  std::set<std::pair<WORD, WORD>> blocks;
  blocks.insert(std::make_pair((WORD)7, kEnglishUs));
  EXPECT_EQ(blocks, Names(RT_STRING));
  std::vector<BYTE> block = Resource(RT_STRING, 7);
  ASSERT_FALSE(block.empty());
  Cursor in(block);
  for (int number = 96; number < 112; ++number) {
    WORD length = in.Word();
    std::string entry;
    for (WORD i = 0; i < length; ++i) entry.push_back((char)in.Word());
    if (number == IDS_WINDOW_TITLE)
      EXPECT_EQ("Quorvane Setup", entry);
    else if (number == IDS_CLASS_NAME)
      EXPECT_EQ("SETUP", entry);
    else
      EXPECT_EQ("", entry) << "string " << number;
  }
  EXPECT_FALSE(in.Overrun());
}

#pragma pack(push, 2)
struct IconGroupEntry {
  BYTE width, height, colourCount, reserved;
  WORD planes, bitCount;
  DWORD bytesInRes;
  WORD id;
};
#pragma pack(pop)
static_assert(sizeof(IconGroupEntry) == 14, "icon group entry layout");

TEST_F(SetupResources, IconGroupHoldsNineUncompressedImages) {
  const struct {
    int size, bitsPerPixel, colourCount;
  } images[] = {
      {48, 4, 16}, {32, 4, 16}, {16, 4, 16},
      {48, 8, 0},  {32, 8, 0},  {16, 8, 0},
      {48, 32, 0}, {32, 32, 0}, {16, 32, 0},
  };
  std::set<std::pair<WORD, WORD>> groups;
  groups.insert(std::make_pair((WORD)IDI_SETUP, kEnglishUs));
  EXPECT_EQ(groups, Names(RT_GROUP_ICON))
      << "IDI_SETUP must be the only icon group";

  std::vector<BYTE> group = Resource(RT_GROUP_ICON, IDI_SETUP);
  ASSERT_GE(group.size(), 6u);
  WORD header[3];
  memcpy(header, group.data(), sizeof header);
  EXPECT_EQ(0, header[0]);
  EXPECT_EQ(1, header[1]) << "not an icon group";
  ASSERT_EQ(9, header[2]);
  ASSERT_EQ(6 + 9 * sizeof(IconGroupEntry), group.size());

  std::set<std::pair<WORD, WORD>> iconNames;
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE("image " + std::to_string(i + 1));
    IconGroupEntry entry;
    memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
    const int size = images[i].size, bits = images[i].bitsPerPixel;
    EXPECT_EQ(size, entry.width);
    EXPECT_EQ(size, entry.height);
    EXPECT_EQ(images[i].colourCount, entry.colourCount);
    EXPECT_EQ(1, entry.planes);
    EXPECT_EQ(bits, entry.bitCount);
    EXPECT_EQ(i + 1, entry.id);
    iconNames.insert(std::make_pair(entry.id, kEnglishUs));

    std::vector<BYTE> image = Resource(RT_ICON, entry.id);
    ASSERT_EQ(entry.bytesInRes, image.size());
    ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER));
    EXPECT_NE(0, memcmp(image.data(), "\x89PNG", 4)) << "stored as PNG";
    BITMAPINFOHEADER dib;
    memcpy(&dib, image.data(), sizeof dib);
    EXPECT_EQ(sizeof(BITMAPINFOHEADER), dib.biSize);
    EXPECT_EQ(size, dib.biWidth);
    EXPECT_EQ(2 * size, dib.biHeight) << "colour bits and mask together";
    EXPECT_EQ(1, dib.biPlanes);
    EXPECT_EQ(bits, dib.biBitCount);
    EXPECT_EQ((DWORD)BI_RGB, dib.biCompression);
    // Header, palette, colour rows and mask rows, each row DWORD-aligned.
    size_t palette = bits <= 8 ? ((size_t)4 << bits) : 0;
    size_t colourRow = ((size * bits + 31) / 32) * 4;
    size_t maskRow = ((size + 31) / 32) * 4;
    EXPECT_EQ(sizeof dib + palette + (colourRow + maskRow) * size, image.size());
  }
  EXPECT_EQ(iconNames, Names(RT_ICON)) << "icon images outside the group";
}

TEST_F(SetupResources, ManifestAsksForAdministratorAndNoCommonControls6) {
  HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(1), RT_MANIFEST);
  ASSERT_NE(nullptr, found) << "no manifest 1";
  const char* data = (const char*)LockResource(LoadResource(module_, found));
  ASSERT_NE(nullptr, data);
  std::string manifest(data, SizeofResource(module_, found));
  size_t level = manifest.find("<requestedExecutionLevel");
  ASSERT_NE(std::string::npos, level) << manifest;
  std::string element = manifest.substr(level, manifest.find('>', level) - level);
  EXPECT_NE(std::string::npos, element.find("level=\"requireAdministrator\""))
      << element;
  EXPECT_EQ(std::string::npos,
            manifest.find("<requestedExecutionLevel", level + 1))
      << "a second execution level";
  // Version 6 of the common controls would change how every page draws.
  EXPECT_EQ(std::string::npos, manifest.find("Microsoft.Windows.Common-Controls"));
  EXPECT_EQ(std::string::npos, manifest.find("<dependency"));
}

}  // namespace
