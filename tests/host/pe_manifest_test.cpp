// The manifests of the shipped exes of both targets, read out of the built
// files. setup.exe asks for administrator rights: the application manager
// writes to machine-wide places. setupcheck.exe runs as its caller: Windows
// takes a 32-bit exe whose name holds "setup" and whose manifest names no
// execution level for an installer, elevates it and gives it a console of
// its own, so that a vendor's build script loses its output and exit status.
// The Wine tests, which the test bundle takes to Windows, run as their
// caller and read the screen, for which they must be DPI aware as setup.exe
// is: Wine gives every program per-monitor awareness, so only the file can
// show that Windows will.
// Windows refuses to start an exe whose manifest is not well-formed XML, and
// only resource 1 of type RT_MANIFEST counts for an exe.
#include <gtest/gtest.h>
#include <ctype.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "pe_file.h"

namespace {

enum : uint16_t { kRtManifest = 24, kExeManifestId = 1 };

bool IsNameChar(char c) {
  return isalnum((unsigned char)c) || c == '_' || c == '-' || c == '.' ||
         c == ':';
}

// The values of `attribute` in every element named `element`, in order.
std::vector<std::string> AttributeValues(const std::string& xml,
                                         const std::string& element,
                                         const std::string& attribute) {
  std::vector<std::string> values;
  const std::string open = "<" + element;
  for (size_t at = xml.find(open); at != std::string::npos;
       at = xml.find(open, at + 1)) {
    if (IsNameChar(xml[at + open.size()])) continue;  // a longer name
    size_t end = xml.find('>', at);
    std::string tag = xml.substr(at, end == std::string::npos ? end : end - at);
    size_t name = tag.find(" " + attribute + "=\"");
    if (name == std::string::npos) continue;
    size_t value = name + attribute.size() + 3;
    values.push_back(tag.substr(value, tag.find('"', value) - value));
  }
  return values;
}

// Empty when every element is closed in order under one root, else what is
// wrong. Enough to catch a broken template or substitution; it is no full
// XML parser.
std::string NestingError(const std::string& xml) {
  std::vector<std::string> open;
  int roots = 0;
  for (size_t at = xml.find('<'); at != std::string::npos;
       at = xml.find('<', at)) {
    if (xml.compare(at, 4, "<!--") == 0 || xml.compare(at, 2, "<?") == 0) {
      size_t end = xml.find(xml[at + 1] == '!' ? "-->" : "?>", at);
      if (end == std::string::npos) return "unclosed comment or declaration";
      at = end;
      continue;
    }
    size_t end = xml.find('>', at);
    if (end == std::string::npos) return "unclosed tag at " + std::to_string(at);
    bool closing = xml[at + 1] == '/';
    size_t nameStart = at + (closing ? 2 : 1);
    size_t nameEnd = nameStart;
    while (nameEnd < end && IsNameChar(xml[nameEnd])) ++nameEnd;
    std::string name = xml.substr(nameStart, nameEnd - nameStart);
    if (name.empty()) return "tag without a name at " + std::to_string(at);
    if (closing) {
      if (open.empty() || open.back() != name) return "stray </" + name + ">";
      open.pop_back();
    } else if (xml[end - 1] != '/') {
      if (open.empty()) ++roots;
      open.push_back(name);
    } else if (open.empty()) {
      ++roots;
    }
    at = end;
  }
  if (!open.empty()) return "<" + open.back() + "> not closed";
  if (roots != 1) return std::to_string(roots) + " root elements";
  return "";
}

// The Windows versions the exes declare themselves written for, so that
// Windows gives them its own behaviour rather than a compatibility one.
const std::vector<std::string> kSupportedOs = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
};

struct ShippedExe {
  const char* label;
  const char* path;
  const char* option;  // the CMake option that gives the path
  const char* level;   // requestedExecutionLevel
};

const ShippedExe kShipped[] = {
    {"x86_64 setup.exe", SETUP_EXE_X64, "SETUP_EXE_X64", "requireAdministrator"},
    {"i686 setup.exe", SETUP_EXE_X86, "SETUP_EXE_X86", "requireAdministrator"},
    {"x86_64 setupcheck.exe", SETUPCHECK_EXE_X64, "SETUPCHECK_EXE_X64",
     "asInvoker"},
    {"i686 setupcheck.exe", SETUPCHECK_EXE_X86, "SETUPCHECK_EXE_X86",
     "asInvoker"},
    {"x86_64 wine_tests.exe", WINE_TESTS_EXE_X64, "WINE_TESTS_EXE_X64",
     "asInvoker"},
    {"i686 wine_tests.exe", WINE_TESTS_EXE_X86, "WINE_TESTS_EXE_X86",
     "asInvoker"},
};

TEST(ShippedExeManifests, AskForTheirExecutionLevelAndNameTheWindowsVersions) {
  for (const ShippedExe& exe : kShipped) {
    SCOPED_TRACE(std::string(exe.label) + " at \"" + exe.path + "\"");
    std::vector<uint8_t> file;
    if (!ReadBuiltExe(exe.path, exe.option, &file)) continue;
    PeImage pe;
    PeReader reader(file);
    ASSERT_EQ("", reader.Parse(&pe));
    std::string manifest;
    std::string error = reader.ResourceData(kRtManifest, kExeManifestId, &manifest);
    EXPECT_EQ("", error) << "no manifest: Windows applies its defaults";
    if (!error.empty()) continue;
    EXPECT_EQ("", NestingError(manifest)) << manifest;
    EXPECT_EQ(std::vector<std::string>{exe.level},
              AttributeValues(manifest, "requestedExecutionLevel", "level"));
    EXPECT_EQ(std::vector<std::string>{"false"},
              AttributeValues(manifest, "requestedExecutionLevel", "uiAccess"));
    EXPECT_EQ(kSupportedOs, AttributeValues(manifest, "supportedOS", "Id"));
    EXPECT_EQ(std::string::npos, manifest.find('@')) << "a placeholder is left";
  }
}

// The text of every element `name` with its xmlns attribute, as
// "xmlns|text"; only what the DPI declarations need (no nested elements).
std::vector<std::string> ElementTexts(const std::string& xml,
                                      const std::string& name) {
  std::vector<std::string> texts;
  std::string open = "<" + name;
  for (size_t at = xml.find(open); at != std::string::npos;
       at = xml.find(open, at + 1)) {
    size_t tagEnd = xml.find('>', at);
    char next = xml[at + open.size()];
    if (tagEnd == std::string::npos || (next != ' ' && next != '>')) continue;
    std::string tag = xml.substr(at, tagEnd - at);
    std::string ns;
    size_t nsAt = tag.find("xmlns=\"");
    if (nsAt != std::string::npos) {
      nsAt += 7;
      ns = tag.substr(nsAt, tag.find('"', nsAt) - nsAt);
    }
    size_t close = xml.find("</" + name + ">", tagEnd);
    if (close == std::string::npos) continue;
    texts.push_back(ns + "|" + xml.substr(tagEnd + 1, close - tagEnd - 1));
  }
  return texts;
}

// Per-monitor awareness in the form each Windows reads: dpiAwareness (10
// 1703 on) with PerMonitor as its fallback, dpiAware for 8.1 and older.
TEST(ShippedExeManifests, DeclarePerMonitorDpiAwarenessWithFallbacks) {
  for (const ShippedExe& exe : kShipped) {
    SCOPED_TRACE(std::string(exe.label) + " at \"" + exe.path + "\"");
    std::vector<uint8_t> file;
    if (!ReadBuiltExe(exe.path, exe.option, &file)) continue;
    PeImage pe;
    PeReader reader(file);
    ASSERT_EQ("", reader.Parse(&pe));
    std::string manifest;
    ASSERT_EQ("", reader.ResourceData(kRtManifest, kExeManifestId, &manifest));
    EXPECT_EQ(std::vector<std::string>{
                  "http://schemas.microsoft.com/SMI/2005/WindowsSettings|"
                  "true/pm"},
              ElementTexts(manifest, "dpiAware"));
    EXPECT_EQ(std::vector<std::string>{
                  "http://schemas.microsoft.com/SMI/2016/WindowsSettings|"
                  "PerMonitorV2, PerMonitor"},
              ElementTexts(manifest, "dpiAwareness"));
    // Windows reads windowsSettings only inside the asm.v3 application.
    EXPECT_NE(std::string::npos,
              manifest.find("<application xmlns=\"urn:schemas-microsoft-com:"
                            "asm.v3\">\n    <windowsSettings>"));
  }
}

// A file cut anywhere gives the whole manifest or an error, and never a
// read outside the file (AddressSanitizer watches the reads).
TEST(ShippedExeManifests, ACutFileGivesTheWholeManifestOrAnError) {
  std::vector<uint8_t> file;
  if (!ReadBuiltExe(kShipped[0].path, kShipped[0].option, &file)) return;
  std::string whole;
  {
    PeImage pe;
    PeReader reader(file);
    ASSERT_EQ("", reader.Parse(&pe));
    ASSERT_EQ("", reader.ResourceData(kRtManifest, kExeManifestId, &whole));
  }
  for (size_t size = 0; size < file.size(); size += 61) {
    std::vector<uint8_t> cut(file.begin(), file.begin() + size);
    PeImage pe;
    PeReader reader(cut);
    std::string manifest;
    if (!reader.Parse(&pe).empty() ||
        !reader.ResourceData(kRtManifest, kExeManifestId, &manifest).empty()) {
      continue;
    }
    EXPECT_EQ(whole, manifest) << "cut at " << size;
  }
}

TEST(ManifestText, NestingAndAttributes) {
  struct Case {
    const char* xml;
    bool wellNested;
  } cases[] = {
      {"<?xml version=\"1.0\"?><!-- <x> --><a><b c=\"1\"/></a>", true},
      {"<a><b></a></b>", false},
      {"<a><b>", false},
      {"<a/><b/>", false},
      {"<a><b c=\"1\"</a>", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.wellNested, NestingError(c.xml).empty()) << c.xml;
  }
  const std::string xml =
      "<r><levels level=\"x\"/><level level=\"a\" uiAccess=\"false\"/>"
      "<level uiAccess=\"true\" level=\"b\"></level></r>";
  EXPECT_EQ((std::vector<std::string>{"a", "b"}),
            AttributeValues(xml, "level", "level"));
  EXPECT_EQ((std::vector<std::string>{"false", "true"}),
            AttributeValues(xml, "level", "uiAccess"));
}

}  // namespace
