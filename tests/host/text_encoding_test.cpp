// How setupcheck tells a setup.ini's encoding, which decides how Windows'
// profile functions read it.
#include <gtest/gtest.h>

#include <string>

#include "text_encoding.h"

namespace {

TEST(FileEncoding, TellsWhatTheProfileFunctionsWillMakeOfTheBytes) {
  struct Case {
    std::string bytes;
    FileEncoding encoding;
  } cases[] = {
      {"", kEncodingAscii},
      {"[general]\r\ntitle=Tern\r\n", kEncodingAscii},
      {"\xEF\xBB\xBF[general]\r\n", kEncodingAscii},
      {"title=Gr\xC3\xBC\xC3\x9F" "e", kEncodingUtf8},
      {"\xEF\xBB\xBFtitle=\xE6\x97\xA5\xE6\x9C\xAC", kEncodingUtf8},
      {"title=\xF0\x9F\x98\x80", kEncodingUtf8},
      // Windows-1252 "Grüße": not UTF-8.
      {"title=Gr\xFC\xDF" "e", kEncodingAnsi},
      // Shift-JIS, whose second bytes may be ASCII (0x5C, the backslash).
      {"title=\x83\x5C\x83\x74\x83\x67", kEncodingAnsi},
      // Cut, overlong, surrogate and past U+10FFFF: not UTF-8.
      {"title=\xC3", kEncodingAnsi},
      {"title=\xE6\x97", kEncodingAnsi},
      {"title=\xC0\xAF", kEncodingAnsi},
      {"title=\xE0\x80\xAF", kEncodingAnsi},
      {"title=\xED\xA0\x80", kEncodingAnsi},
      {"title=\xF4\x90\x80\x80", kEncodingAnsi},
      {"title=ok \xC3\xA9 then \xE9", kEncodingAnsi},
      {std::string("\xFF\xFE[\0g\0", 6), kEncodingUtf16Le},
      {"\xFF\xFE", kEncodingUtf16Le},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.encoding,
              DetectFileEncoding((const unsigned char*)c.bytes.data(),
                                 (unsigned)c.bytes.size()))
        << c.bytes;
  }
}

TEST(FileEncoding, FindsTheFirstLineOutsideAsciiAndItsValue) {
  struct Case {
    std::string text;
    int line;
    std::string shown;
  } cases[] = {
      {"[general]\r\ntitle=Tern\r\n", 0, ""},
      {"\xEF\xBB\xBF[general]\r\ntitle = Gr\xC3\xBC\xC3\x9F" "e  \r\nx=\xC3\xA9\r\n",
       2, "Gr\xC3\xBC\xC3\x9F" "e"},
      {"[general]\n; K\xC3\xB6ln\n", 2, "; K\xC3\xB6ln"},
      {"a=b\n[K\xC3\xB6ln]\n", 2, "[K\xC3\xB6ln]"},
      {"a=b\r\nc=x=\xC3\xA9", 2, "x=\xC3\xA9"},
  };
  for (const Case& c : cases) {
    unsigned start = 99;
    unsigned end = 99;
    int line = FirstLineOutsideAscii(c.text.data(), (unsigned)c.text.size(),
                                     &start, &end);
    EXPECT_EQ(c.line, line) << c.text;
    if (line != 0) {
      EXPECT_EQ(c.shown, c.text.substr(start, end - start)) << c.text;
    }
  }
}

// A quote cut to its first characters still shows the first one that
// reads wrongly.
TEST(FileEncoding, QuotesFromTheWordOfTheFirstByteOutsideAscii) {
  struct Case {
    std::string text;
    std::string quoted;  // from where the quote begins
  } cases[] = {
      {"Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
      {"ASCII only, all of it as it is written",
       "ASCII only, all of it as it is written"},
      {"Twelve chars\xC3\xA9", "Twelve chars\xC3\xA9"},
      {"A long line of plain words and then K\xC3\xB6ln", "K\xC3\xB6ln"},
      {"A long line of plain words and then \xC3\xA9t\xC3\xA9",
       "\xC3\xA9t\xC3\xA9"},
      {"Averyveryverylongwordbefore\xC3\xA9", "ngwordbefore\xC3\xA9"},
  };
  for (const Case& c : cases) {
    unsigned from = QuoteFrom(c.text.data(), 0, (unsigned)c.text.size());
    EXPECT_EQ(c.quoted, c.text.substr(from)) << c.text;
  }
}

TEST(FileEncoding, FindsAHeaderThatTheMarkHidesFromWindows) {
  struct Case {
    std::string text;
    const char* name;  // null: nothing hidden
  } cases[] = {
      {"\xEF\xBB\xBF[general]\r\ntitle=T\r\n", "general"},
      {"\xEF\xBB\xBF  [dialog] \r\n", "dialog"},
      {"\xEF\xBB\xBF[unclosed\ntitle=T\n", "unclosed"},
      {"\xEF\xBB\xBF; a comment first\r\n[general]\r\n", nullptr},
      {"\xEF\xBB\xBF\r\n[general]\r\n", nullptr},
      {"[general]\r\n", nullptr},
      {"\xEF\xBB\xBF", nullptr},
      {"\xEF\xBB", nullptr},
  };
  for (const Case& c : cases) {
    const char* name = nullptr;
    unsigned length = 0;
    int hidden = MarkHidesFirstHeader(c.text.data(), (unsigned)c.text.size(),
                                      &name, &length);
    EXPECT_EQ(c.name != nullptr, hidden != 0) << c.text;
    if (hidden && c.name != nullptr) {
      EXPECT_EQ(c.name, std::string(name, length)) << c.text;
    }
  }
}

}  // namespace
