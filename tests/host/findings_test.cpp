// The parts of setupcheck that need no Windows: name hints, line numbers,
// value judgements, description file names, the banner's edges and the
// finding list.
#include "findings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "install/command_line.h"
#include "known_keys.h"

namespace {

TEST(NameDistance, CountsEditsWithoutRegardToCase) {
  struct Case {
    const char* a;
    const char* b;
    int distance;
  } cases[] = {
      {"title", "title", 0},        {"TITLE", "title", 0},
      {"xlocaton", "xlocation", 1}, {"titel", "title", 1},  // a swap is one
      {"dialgo", "dialog", 1},      {"bgredt4", "bgredt1", 1},
      {"", "ini1", 4},              {"kitten", "sitting", 3},
      {"selectiondialog", "selectiondlg", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.distance, NameDistance(c.a, c.b)) << c.a << " " << c.b;
    EXPECT_EQ(c.distance, NameDistance(c.b, c.a)) << c.b << " " << c.a;
  }
  std::string longName(kLongestName + 1, 'a');
  EXPECT_EQ(kFarName, NameDistance(longName.c_str(), "a"));
}

std::string Hint(const char* name, const char* section) {
  const char* names[64];
  int count = 0;
  if (section == NULL) {
    for (int i = 0; i < knownSectionCount; ++i) names[count++] = knownSections[i];
  } else {
    for (int i = 0; i < knownKeyCount; ++i) {
      if (strcmp(knownKeys[i].section, section) == 0) names[count++] = knownKeys[i].key;
    }
  }
  const char* picks[3];
  int found = NearestNames(name, names, count, picks);
  std::string hint;
  for (int i = 0; i < found; ++i) hint += (i > 0 ? " " : "") + std::string(picks[i]);
  return hint;
}

TEST(NearestNames, HintsOnlyAtSlipsOfTheKeyboard) {
  struct Case {
    const char* name;
    const char* section;  // null: among the sections
    const char* hint;
  } cases[] = {
      {"xlocaton", "background", "xlocation"},
      {"XLOCATON", "background", "xlocation"},
      {"ttle", "general", "title"},
      {"bgredt4", "background", "bgredt1 bgredt2 bgredt3"},
      {"ini6", "selectiondlg", ""},  // five names equally close: no hint
      {"ini01", "selectiondlg", "ini1"},
      {"tle", "general", ""},        // two edits are too many for 3 letters
      {"versoin", "general", "version"},
      {"colour", "general", ""},
      {"selectiondialog", NULL, "selectiondlg"},
      {"Dialgo", NULL, "dialog"},
      {"colours", NULL, ""},
      {"general", NULL, ""},  // the same name is no hint
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.hint, Hint(c.name, c.section)) << c.name;
  }
}

TEST(NumberedKey, ReadsTheComponentNumber) {
  struct Case {
    const char* key;
    const char* stem;
    int number;
  } cases[] = {
      {"ini6", "ini", 6},   {"INI12", "ini", 12}, {"text0", "text", 0},
      {"text1", "text", 1}, {"ini01", "ini", -1}, {"ini", "ini", -1},
      {"ini6a", "ini", -1}, {"in6", "ini", -1},   {"text6", "ini", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.number, NumberedKey(c.key, c.stem)) << c.key;
  }
}

const char kSample[] =
    "\xEF\xBB\xBF; vendor notes\r\n"  // 1
    "[general]\r\n"                  // 2
    "title=Tern\r\n"                 // 3
    "; version=0\r\n"                // 4
    "  Version = 1.0  \r\n"          // 5
    "title=again\r\n"                // 6
    "\r\n"                           // 7
    "  [ Dialog ]  trailing\r\n"     // 8
    "text=a=b\r\n"                   // 9
    "[general]\r\n"                  // 10
    "later=1\r\n"                    // 11
    "[selectiondlg]\n"               // 12 (a bare line feed)
    "ini1\n"                         // 13 (no equals sign)
    "[unclosed\n"                    // 14
    "[a]b]\n";                       // 15 (a name ends at the last ']')

TEST(FindLines, FollowsTheProfileForm) {
  struct Case {
    const char* section;
    const char* key;  // null: the section's header
    int occurrence;
    int line;
  } cases[] = {
      {"general", NULL, 1, 2},   {"GENERAL", NULL, 2, 10},
      {"general", NULL, 3, 0},   {"dialog", NULL, 1, 8},
      {"unclosed", NULL, 1, 14}, {"missing", NULL, 1, 0},
      {"a]b", NULL, 1, 15},      {"a", NULL, 1, 0},
      {"general", "title", 1, 3}, {"general", "title", 2, 6},
      {"general", "version", 1, 5},  // not the comment on line 4
      {"dialog", "text", 1, 9},
      {"general", "later", 1, 0},  // only the first [general] is read
      {"selectiondlg", "ini1", 1, 13},
      {"dialog", "title", 1, 0},  // the search stops at the next header
      {"general", "; version", 1, 0},
  };
  LineIndex index;
  ASSERT_TRUE(BuildLineIndex(&index, kSample));
  for (const Case& c : cases) {
    int line = c.key == NULL ? FindSectionLine(&index, c.section, c.occurrence)
                             : FindKeyLine(&index, c.section, c.key,
                                           c.occurrence);
    EXPECT_EQ(c.line, line) << c.section << " " << (c.key ? c.key : "");
  }
  FreeLineIndex(&index);
  ASSERT_TRUE(BuildLineIndex(&index, ""));
  EXPECT_EQ(0, FindSectionLine(&index, "general", 1));
  EXPECT_EQ(0, FindKeyLine(&index, "general", "title", 1));
  FreeLineIndex(&index);
  // What a text that could not be indexed answers.
  LineIndex empty = {};
  EXPECT_EQ(0, FindSectionLine(&empty, "general", 1));
  EXPECT_EQ(0, FindKeyLine(&empty, "general", "title", 1));
}

// The index files each key under the header above it: repeats of a section
// are told apart, and so are keys of one name in different sections.
TEST(FindLines, KeepsEachKeyUnderItsOwnHeader) {
  const char kRepeats[] =
      "title=above\n"          // 1: above every header, never looked for
      "[]\n"                   // 2: a header without a name
      "title=nameless\n"       // 3
      "[general]\r\n"          // 4
      "Title=1\r\n"            // 5
      "[dialog]\n"             // 6
      "title=dialog\n"         // 7
      "general=named like a section\n"  // 8
      "[General]\n"            // 9: repeated; its keys are never read
      "title=2\n"              // 10
      "version=late\n"         // 11
      "[general]\n"            // 12
      "[general\n"             // 13: unclosed, a header all the same
      " ;title=comment\n"      // 14
      "=no name\n"             // 15
      "[selectiondlg]\n"       // 16
      "ini1\n"                 // 17: no equals sign
      "ini1 = x\n"             // 18
      "\tINI1\t=\ty\r\n";       // 19
  const char kNul[] = "[general]\ntitle=1\0\n[dialog]\ntitle=2\n";
  const char kMarkThenHeader[] = "\xEF\xBB\xBF[general]\ntitle=1\n";
  struct Case {
    const char* text;
    const char* section;
    const char* key;  // null: the section's header
    int occurrence;
    int line;
  } cases[] = {
      {kRepeats, "", NULL, 1, 2},
      {kRepeats, "", "title", 1, 3},  // not line 1, above the headers
      {kRepeats, "", "title", 2, 0},
      {kRepeats, "general", NULL, 1, 4},
      {kRepeats, "GENERAL", NULL, 2, 9},
      {kRepeats, "general", NULL, 3, 12},
      {kRepeats, "general", NULL, 4, 13},
      {kRepeats, "general", NULL, 5, 0},
      {kRepeats, "general", NULL, 0, 0},
      {kRepeats, "general", "title", 1, 5},
      {kRepeats, "general", "title", 2, 0},  // line 10 is in a repeat
      {kRepeats, "general", "version", 1, 0},
      {kRepeats, "general", "title", 0, 0},
      {kRepeats, "general", "title", -1, 0},
      {kRepeats, "dialog", "title", 1, 7},
      {kRepeats, "dialog", "general", 1, 8},
      {kRepeats, "general", "general", 1, 0},
      {kRepeats, "dialog", "", 1, 0},
      {kRepeats, "selectiondlg", "ini1", 1, 17},
      {kRepeats, "selectiondlg", "ini1", 2, 18},
      {kRepeats, "selectiondlg", "Ini1", 3, 19},
      {kRepeats, "selectiondlg", "ini1", 4, 0},
      {kRepeats, "selectiondlg", "ini", 1, 0},
      {kNul, "general", "title", 1, 2},  // the text ends at its first NUL
      {kNul, "dialog", NULL, 1, 0},
      {kMarkThenHeader, "general", NULL, 1, 1},
      {kMarkThenHeader, "general", "title", 1, 2},
  };
  for (const Case& c : cases) {
    LineIndex index;
    ASSERT_TRUE(BuildLineIndex(&index, c.text));
    int line = c.key == NULL ? FindSectionLine(&index, c.section, c.occurrence)
                             : FindKeyLine(&index, c.section, c.key,
                                           c.occurrence);
    EXPECT_EQ(c.line, line) << "[" << c.section << "] "
                            << (c.key ? c.key : "(header)") << " #"
                            << c.occurrence;
    FreeLineIndex(&index);
  }
}

// Many keys and many repeats: every one is found at its own line, in order.
TEST(FindLines, FindsEachOfManyKeysAndRepeats) {
  const int kKeys = 5000;
  std::string text = "[s]\n";
  for (int i = 0; i < kKeys; ++i) text += "k" + std::to_string(i) + "=1\n";
  for (int i = 0; i < kKeys; ++i) text += "same=1\n";
  for (int i = 0; i < kKeys; ++i) text += "[t]\n";
  LineIndex index;
  ASSERT_TRUE(BuildLineIndex(&index, text.c_str()));
  for (int i = 0; i < kKeys; ++i) {
    std::string key = "K" + std::to_string(i);
    ASSERT_EQ(i + 2, FindKeyLine(&index, "s", key.c_str(), 1)) << key;
    ASSERT_EQ(0, FindKeyLine(&index, "s", key.c_str(), 2)) << key;
    ASSERT_EQ(kKeys + i + 2, FindKeyLine(&index, "s", "same", i + 1)) << i;
    ASSERT_EQ(2 * kKeys + i + 2, FindSectionLine(&index, "t", i + 1)) << i;
  }
  EXPECT_EQ(0, FindKeyLine(&index, "s", "same", kKeys + 1));
  EXPECT_EQ(0, FindSectionLine(&index, "t", kKeys + 1));
  FreeLineIndex(&index);
}

TEST(NameTable, CountsNamesWithoutRegardToCaseInEachScope) {
  void* storage = malloc(NameTableBytes(4));
  ASSERT_NE(nullptr, storage);
  NameTable table;
  InitNameTable(&table, storage, 4);
  struct Step {
    int scope;
    const char* name;
    int length;  // of name's bytes counted
    int count;   // 0: the table is full
  } steps[] = {
      {0, "title", 5, 1},  {0, "TITLE", 5, 2},  {1, "title", 5, 1},
      {0, "titles", 5, 3},  // the first five bytes only
      {0, "tit", 3, 1},    {0, "", 0, 1},       {0, "other", 5, 0},
      {1, "Title", 5, 2},  {0, "", 0, 2},
  };
  for (const Step& step : steps) {
    const NameCount* counted =
        CountName(&table, step.scope, step.name, step.length);
    if (step.count == 0) {
      EXPECT_EQ(nullptr, counted) << step.name;
    } else {
      ASSERT_NE(nullptr, counted) << step.name;
      EXPECT_EQ(step.count, counted->count) << step.name;
      EXPECT_EQ(counted, FindName(&table, step.scope, step.name, step.length));
    }
  }
  EXPECT_EQ(nullptr, FindName(&table, 2, "title", 5));
  EXPECT_EQ(nullptr, FindName(&table, 0, "other", 5));
  ClearNameTable(&table, 2);
  EXPECT_EQ(nullptr, FindName(&table, 0, "title", 5));
  EXPECT_EQ(1, CountName(&table, 0, "title", 5)->count);
  free(storage);
}

// The version information's number: a dotted one of up to four parts of
// 16 bits, anything else none.
TEST(DottedVersion, TakesUpToFourPartsOfSixteenBits) {
  struct Case {
    const char* text;
    int dotted;
    unsigned parts[4];
  };
  static const Case kCases[] = {
      {"2.4", 1, {2, 4, 0, 0}},
      {"7", 1, {7, 0, 0, 0}},
      {"1.0.3.12", 1, {1, 0, 3, 12}},
      {"65535.0", 1, {65535, 0, 0, 0}},
      {"65536.0", 0, {0, 0, 0, 0}},
      {"1.2.3.4.5", 0, {0, 0, 0, 0}},
      {"2.4 beta", 0, {0, 0, 0, 0}},
      {"2..4", 0, {0, 0, 0, 0}},
      {"2.4.", 0, {0, 0, 0, 0}},
      {".4", 0, {0, 0, 0, 0}},
      {"", 0, {0, 0, 0, 0}},
      {"99999999999999999999", 0, {0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    unsigned parts[4] = {9, 9, 9, 9};
    EXPECT_EQ(c.dotted, DottedVersion(c.text, parts)) << c.text;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.parts[i], parts[i]) << c.text << " part " << i;
  }
}

TEST(IsPlainDecimal, AcceptsWhatReadsAsItLooks) {
  struct Case {
    const char* text;
    int plain;
  } cases[] = {
      {"0", 1},           {"255", 1},          {"-5", 1},
      {"+5", 1},          {"007", 1},          {"2147483647", 1},
      {"-2147483648", 1}, {"2147483648", 0},   {"-2147483649", 0},
      {"99999999999", 0}, {"12abc", 0},        {"0x10", 0},
      {"1 2", 0},         {"", 0},             {"-", 0},
      {"+", 0},           {"1.5", 0},          {"--1", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.plain, IsPlainDecimal(c.text)) << c.text;
  }
}

TEST(QuoteValue, CutsLongValuesAndShowsControlCharactersAsEscapes) {
  struct Case {
    std::string value;
    std::string quoted;
  } cases[] = {
      {"app.ini", "\"app.ini\""},
      {"a\tb\x7f", "\"a\\x09b\\x7F\""},
      {std::string(40, 'x'), "\"" + std::string(40, 'x') + "\""},
      {std::string(41, 'x'), "\"" + std::string(40, 'x') + "...\""},
      // Forty characters, not bytes: an escape or a UTF-8 letter counts one.
      {std::string(39, 'x') + "\x1b", "\"" + std::string(39, 'x') + "\\x1B\""},
      {std::string(39, 'x') + "\xC3\xA9z",
       "\"" + std::string(39, 'x') + "\xC3\xA9...\""},
      {std::string(40, '\x1b'), "\"" + [] {
         std::string escapes;
         for (int i = 0; i < 40; ++i) escapes += "\\x1B";
         return escapes;
       }() + "\""},
  };
  for (const Case& c : cases) {
    char out[kQuotedSize];
    QuoteValue(out, sizeof out, c.value.c_str());
    EXPECT_EQ(c.quoted, out);
  }
  char small[kQuotedSize - 1] = "keep";
  QuoteValue(small, sizeof small, "app.ini");
  EXPECT_STREQ("", small);
}

// A mutated setup.ini put raw control bytes into setupcheck's output, where
// a terminal takes ESC sequences and 8-bit C1 bytes as commands.
TEST(ShowText, WritesEveryByteATerminalCouldObeyAsAnEscape) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"plain [text] = 1;\\path", "plain [text] = 1;\\path"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
      {"del\x7f", "del\\x7F"},
      // UTF-8 letters of any script stay as they are.
      {"Gr\xC3\xBC\xC3\x9F""e \xCE\xB1 \xE6\x97\xA5 \xF0\x9F\x98\x80",
       "Gr\xC3\xBC\xC3\x9F""e \xCE\xB1 \xE6\x97\xA5 \xF0\x9F\x98\x80"},
      // C1 controls (CSI is U+009B), in UTF-8 and as lone bytes.
      {"\xC2\x9B" "2J \x9B" "2J \xC2\xA0", "\\xC2\\x9B" "2J \\x9B" "2J \xC2\xA0"},
      // Not UTF-8: an ANSI letter, a cut sequence, an overlong form, a
      // surrogate and a code point past U+10FFFF.
      {"\xE9t\xE9", "\\xE9t\\xE9"},
      {"\xE6\x97", "\\xE6\\x97"},
      {"\xC0\xAF \xE0\x80\xAF", "\\xC0\\xAF \\xE0\\x80\\xAF"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
  };
  for (const Case& c : cases) {
    char out[128];
    ShowText(out, sizeof out, c.text);
    EXPECT_STREQ(c.shown, out) << c.text;
  }
  // Cut at a whole character or escape, never inside one.
  char out[6];
  ShowText(out, sizeof out, "ab\x1b");
  EXPECT_STREQ("ab", out);
  ShowText(out, sizeof out, "abc\xE6\x97\xA5");
  EXPECT_STREQ("abc", out);
  ShowText(out, sizeof out, "ab\xE6\x97\xA5");
  EXPECT_STREQ("ab\xE6\x97\xA5", out);
}

TEST(CheckDescriptionFile, TakesNamesAsTheWorkerDoes) {
  // Quotes and backslash add 3: a path of 999 characters fits, 1000 not.
  std::string directory = "C:\\" + std::string(793, 'd');
  std::string fits(200, 'n');
  std::string over(201, 'n');
  std::string longDirectory = "C:\\" + std::string(kArgumentSize, 'd');
  struct Case {
    const char* directory;
    const char* name;
    DescriptionCheck check;
    unsigned pathLength;
  } cases[] = {
      {"C:\\Setup", "app.ini", kDescriptionOk, 18},
      {"C:\\Setup", "a\"b.ini", kDescriptionUnsafe, 18},
      {"C:\\Setup", "a\tb.ini", kDescriptionUnsafe, 18},
      {directory.c_str(), fits.c_str(), kDescriptionOk, 999},
      {directory.c_str(), over.c_str(), kDescriptionPathTooLong, 1000},
      {longDirectory.c_str(), "a", kDescriptionPathTooLong,
       (unsigned)longDirectory.size() + 4},
  };
  for (const Case& c : cases) {
    unsigned pathLength = 0;
    EXPECT_EQ(c.check, CheckDescriptionFile(c.directory, c.name, &pathLength))
        << c.name;
    EXPECT_EQ(c.pathLength, pathLength) << c.name;
  }
}

TEST(DescribeBannerEdge, ReportsWhatRunsOffEachEdge) {
  struct Case {
    BannerEdge edge;
    long long x0;
    long long y0;
    long long width;
    const char* message;  // null: nothing runs off
  } cases[] = {
      {kEdgeLeft, 0, 0, 100, NULL},
      {kEdgeLeft, -1, 0, 100,
       "the brand bars start at x = -1, left of the screen"},
      {kEdgeLeft, -11, 0, 100,
       "the brand bars start at x = -11 and the banner lines at about "
       "x = -1, left of the screen"},
      {kEdgeRight, 454, 0, 100, NULL},
      {kEdgeRight, 455, 0, 100,
       "the brand bars end at x = 1025, past the right edge of a 1024 x 768 "
       "screen"},
      {kEdgeRight, 0, 0, 854, NULL},
      {kEdgeRight, 0, 0, 855,
       "the banner lines end at about x = 1025, past the right edge of a "
       "1024 x 768 screen"},
      {kEdgeRight, 500, 0, 400,
       "the brand bars end at x = 1070 and the banner lines at about "
       "x = 1070, past the right edge of a 1024 x 768 screen"},
      {kEdgeTop, 0, 0, 100, NULL},
      {kEdgeTop, 0, -32, 100,
       "the brand bars start at y = -32, above the screen"},
      {kEdgeTop, 0, -33, 100,
       "the brand bars start at y = -33 and the banner lines at about y = -1, "
       "above the screen"},
      {kEdgeBottom, 0, 600, 100, NULL},
      {kEdgeBottom, 0, 601, 100,
       "the banner lines end at about y = 769, below the bottom of a 1024 x "
       "768 screen"},
      {kEdgeBottom, 0, 744, 100,
       "the brand bars end at y = 769 and the banner lines at about y = 912, "
       "below the bottom of a 1024 x 768 screen"},
      // Settings are any 32-bit integer; the sums must not wrap.
      {kEdgeRight, 2147483647LL, 0, 100,
       "the brand bars end at x = 2147484217 and the banner lines at about "
       "x = 2147483917, past the right edge of a 1024 x 768 screen"},
      {kEdgeLeft, -2147483647LL - 1, 0, 100,
       "the brand bars start at x = -2147483648 and the banner lines at "
       "about x = -2147483638, left of the screen"},
  };
  for (const Case& c : cases) {
    char message[256] = "";
    int off = DescribeBannerEdge(c.edge, c.x0, c.y0, c.width, message,
                                 sizeof message);
    EXPECT_EQ(c.message != NULL, off != 0) << c.edge << " " << c.x0 << " " << c.y0;
    if (c.message != NULL) {
      EXPECT_STREQ(c.message, message);
    }
  }
}

// The list holds exactly the findings `expected` gives, formatted as
// they are without --strict, in that order.
template <size_t N>
void ExpectLines(const FindingList& list, const char* const (&expected)[N]) {
  ASSERT_EQ((int)N, list.count);
  for (size_t i = 0; i < N; ++i) {
    char line[kFindingTextSize + kFindingFileSize + 64];
    FormatFinding(&list, &list.items[i], 0, line, sizeof line);
    EXPECT_STREQ(expected[i], line);
  }
}

TEST(FindingList, FormatsSortsAndCounts) {
  static FindingList list;
  memset(&list, 0, sizeof list);
  AddFinding(&list, 7, 0, "general", "ttle", "unknown key");
  AddFinding(&list, 3, 1, "selectiondlg", "", "no component");
  AddFinding(&list, 7, 1, "general", "title", "second on line 7");
  AddFinding(&list, 0, 1, "", "", "no setup.ini in this folder");
  SortFindings(&list);
  const char* expected[] = {
      "setup.ini: error: no setup.ini in this folder",
      "setup.ini:3: error: [selectiondlg]: no component",
      "setup.ini:7: warning: [general] ttle: unknown key",
      "setup.ini:7: error: [general] title: second on line 7",
  };
  ASSERT_NO_FATAL_FAILURE(ExpectLines(list, expected));
  // Names and messages from the vendor's file are shown safely.
  AddFinding(&list, 2, 0, "gen\x1b[31m", "ke\x9by", "\"\x07\"");
  char shown[kFindingTextSize + 64];
  FormatFinding(&list, &list.items[list.count - 1], 0, shown, sizeof shown);
  EXPECT_STREQ("setup.ini:2: warning: [gen\\x1B[31m] ke\\x9By: \"\\x07\"",
               shown);
  list.count--;
  list.warnings--;
  char line[kFindingTextSize + 64];
  FormatFinding(&list, &list.items[2], 1, line, sizeof line);
  EXPECT_STREQ("setup.ini:7: error: [general] ttle: unknown key", line);
  char summary[64];
  FormatSummary(&list, 0, summary, sizeof summary);
  EXPECT_STREQ("3 errors, 1 warning", summary);
  FormatSummary(&list, 1, summary, sizeof summary);
  EXPECT_STREQ("4 errors, 0 warnings", summary);
}

TEST(FindingList, NamesEachFileAndSortsByFileThenLine) {
  static FindingList list;
  memset(&list, 0, sizeof list);
  EXPECT_EQ(-1, FindFindingFile(&list, "app.ini"));
  int app = AddFindingFile(&list, "app.ini");
  int notes = AddFindingFile(&list, "Sample Notebooks.ini");
  EXPECT_EQ(1, app);
  EXPECT_EQ(2, notes);
  EXPECT_EQ(app, FindFindingFile(&list, "APP.INI"));
  // A description file may itself be called setup.ini: it is not that one.
  EXPECT_EQ(-1, FindFindingFile(&list, "setup.ini"));
  AddFileFinding(&list, notes, 2, 1, "CEAppManager", "Version", "missing");
  AddFileFinding(&list, app, 7, 1, "App", "CabFiles", "no cabinet");
  AddFinding(&list, 9, 0, "general", "ttle", "unknown key");
  AddFileFinding(&list, app, 0, 1, "", "", "not text");
  AddFinding(&list, 3, 1, "selectiondlg", "", "no component");
  SortFindings(&list);
  const char* expected[] = {
      "setup.ini:3: error: [selectiondlg]: no component",
      "setup.ini:9: warning: [general] ttle: unknown key",
      "app.ini: error: not text",
      "app.ini:7: error: [App] CabFiles: no cabinet",
      "Sample Notebooks.ini:2: error: [CEAppManager] Version: missing",
  };
  ASSERT_NO_FATAL_FAILURE(ExpectLines(list, expected));
  // Room for setup.ini and one file a component; beyond, no index is given.
  for (int i = 3; i < kMaxFindingFiles; ++i) {
    EXPECT_EQ(i, AddFindingFile(&list, "more.ini"));
  }
  EXPECT_EQ(-1, AddFindingFile(&list, "one too many.ini"));
  std::string longName(2 * kFindingFileSize, 'n');
  memset(&list, 0, sizeof list);
  int cut = AddFindingFile(&list, longName.c_str());
  EXPECT_EQ(kFindingFileSize - 1, (int)strlen(FindingFileName(&list, cut)));
  EXPECT_STREQ("setup.ini", FindingFileName(&list, kSetupFile));
}

TEST(FindingList, CountsWhatItCannotHold) {
  static FindingList list;
  memset(&list, 0, sizeof list);
  for (int i = 0; i < kMaxFindings + 5; ++i) {
    AddFinding(&list, i, 0, "general", "x", "unknown key");
  }
  AddFinding(&list, 1, 1, "general", "y", "an error");
  EXPECT_EQ(kMaxFindings, list.count);
  char summary[64];
  FormatSummary(&list, 0, summary, sizeof summary);
  EXPECT_STREQ("1 error, 505 warnings", summary);
  // A long message is cut to the finding's room, never past it.
  std::string message(2 * kFindingTextSize, 'm');
  AddFinding(&list, 1, 0, "general", "x", message.c_str());
  memset(&list, 0, sizeof list);
  AddFinding(&list, 1, 0, "general", "x", message.c_str());
  EXPECT_EQ(kFindingTextSize - 1, (int)strlen(list.items[0].text));
}

// A check run again for each language finds what it found before: the same
// line, severity and text, as shown, and nothing less.
TEST(FindingList, KnowsAFindingItHoldsAlready) {
  static FindingList list;
  memset(&list, 0, sizeof list);
  AddFinding(&list, 5, 0, "background", "xlocation", "runs off\x1B");
  AddFileFinding(&list, AddFindingFile(&list, "app.ini"), 7, 1, "App",
                 "CabFiles", "missing");
  EXPECT_TRUE(HasFinding(&list, 5, 0, "background", "xlocation",
                         "runs off\x1B"));
  EXPECT_FALSE(HasFinding(&list, 6, 0, "background", "xlocation",
                          "runs off\x1B"));
  EXPECT_FALSE(HasFinding(&list, 5, 1, "background", "xlocation",
                          "runs off\x1B"));
  EXPECT_FALSE(HasFinding(&list, 5, 0, "background", "xlocation",
                          "runs off"));
  EXPECT_FALSE(HasFinding(&list, 5, 0, "background", "", "runs off\x1B"));
  // Only setup.ini's findings: a description file's is another file's.
  EXPECT_FALSE(HasFinding(&list, 7, 1, "App", "CabFiles", "missing"));
}

// The sixty keys of the eight sections, the language settings, onerun, the
// copy of the device files ([general] copyfallback, [donedlg] textcopied),
// [general] devicecenter and [texts] direction (the other [texts] keys are
// the program's words).
TEST(KnownKeys, AreTheKeysOfTheNineSections) {
  EXPECT_EQ(80, knownKeyCount);
  EXPECT_EQ(9, knownSectionCount);
  for (int i = 0; i < knownKeyCount; ++i) {
    const KnownKey& key = knownKeys[i];
    EXPECT_EQ(&key, FindKnownKey(key.section, key.key)) << key.key;  // unique
    EXPECT_STREQ(key.section, FindKnownSection(key.section)) << key.key;
  }
  // A flag as dlgcorner is: only 1 counts as set.
  ASSERT_TRUE(FindKnownKey("general", "onerun") != NULL);
  EXPECT_EQ(kKindFlag, FindKnownKey("general", "onerun")->kind);
  const KnownKey* found = FindKnownKey("Background", "XLocation");
  ASSERT_NE(nullptr, found);
  EXPECT_STREQ("xlocation", found->key);
  EXPECT_EQ(nullptr, FindKnownKey("dialog", "xlocation"));
  found = FindKnownKey("General", "CopyFallback");
  ASSERT_NE(nullptr, found);
  EXPECT_EQ(kKindFlag, found->kind);
}

}  // namespace
