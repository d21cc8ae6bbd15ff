// The setup is started from a download folder, where any DLL it imports
// beyond the system's own could be planted beside it. These checks read the
// built exes and allow only the DLLs that every Windows loads from System32;
// comctl32 in particular must never be imported, not even delay-loaded,
// because the setup loads it itself by full path.
#include <gtest/gtest.h>
#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <vector>

namespace {

struct CoffHeader {
  uint16_t machine;
  uint16_t numberOfSections;
  uint32_t timeDateStamp;
  uint32_t pointerToSymbolTable;
  uint32_t numberOfSymbols;
  uint16_t sizeOfOptionalHeader;
  uint16_t characteristics;
};
static_assert(sizeof(CoffHeader) == 20, "COFF header layout");

struct DataDirectory {
  uint32_t rva;
  uint32_t size;
};

struct SectionHeader {
  char name[8];
  uint32_t virtualSize;
  uint32_t virtualAddress;
  uint32_t sizeOfRawData;
  uint32_t pointerToRawData;
  uint32_t pointerToRelocations;
  uint32_t pointerToLinenumbers;
  uint16_t numberOfRelocations;
  uint16_t numberOfLinenumbers;
  uint32_t characteristics;
};
static_assert(sizeof(SectionHeader) == 40, "section header layout");

struct ImportDescriptor {
  uint32_t originalFirstThunk;
  uint32_t timeDateStamp;
  uint32_t forwarderChain;
  uint32_t name;
  uint32_t firstThunk;
};
static_assert(sizeof(ImportDescriptor) == 20, "import descriptor layout");

struct DelayImportDescriptor {
  uint32_t attributes;  // bit 0: the fields are RVAs, else addresses
  uint32_t dllName;
  uint32_t moduleHandle;
  uint32_t importAddressTable;
  uint32_t importNameTable;
  uint32_t boundImportAddressTable;
  uint32_t unloadInformationTable;
  uint32_t timeDateStamp;
};
static_assert(sizeof(DelayImportDescriptor) == 32, "delay descriptor layout");

// Offsets into the optional header; PE32 and PE32+ differ after the magic.
enum : uint16_t { kMagicPe32 = 0x10B, kMagicPe32Plus = 0x20B };
enum : uint16_t { kMachineI386 = 0x14C, kMachineAmd64 = 0x8664 };
enum { kSubsystemOffset = 68, kGuiSubsystem = 2 };
enum { kImportDirectory = 1, kDelayImportDirectory = 13 };

struct PeImports {
  uint16_t machine = 0;
  uint16_t magic = 0;
  uint16_t subsystem = 0;
  std::vector<std::string> imports;
  std::vector<std::string> delayImports;
};

class PeReader {
 public:
  explicit PeReader(const std::vector<uint8_t>& file) : file_(file) {}

  // Empty on success, else what was wrong with the file.
  std::string Parse(PeImports* out) {
    uint32_t peOffset;
    if (!Read(0x3C, &peOffset)) return "no DOS header";
    if (file_.size() < 2 || file_[0] != 'M' || file_[1] != 'Z')
      return "no MZ signature";
    uint32_t signature;
    if (!Read(peOffset, &signature) || signature != 0x00004550)
      return "no PE signature";
    CoffHeader coff;
    if (!Read(peOffset + 4, &coff)) return "truncated COFF header";
    out->machine = coff.machine;
    uint32_t optional = peOffset + 4 + sizeof(CoffHeader);
    if (!Read(optional, &out->magic)) return "truncated optional header";
    uint32_t countOffset, directoriesOffset;
    if (out->magic == kMagicPe32) {
      uint32_t base;
      if (!Read(optional + 28, &base)) return "truncated optional header";
      imageBase_ = base;
      countOffset = 92;
      directoriesOffset = 96;
    } else if (out->magic == kMagicPe32Plus) {
      if (!Read(optional + 24, &imageBase_)) return "truncated optional header";
      countOffset = 108;
      directoriesOffset = 112;
    } else {
      return "unknown optional header magic";
    }
    uint32_t directoryCount;
    if (!Read(optional + kSubsystemOffset, &out->subsystem) ||
        !Read(optional + countOffset, &directoryCount))
      return "truncated optional header";
    for (uint16_t i = 0; i < coff.numberOfSections; ++i) {
      SectionHeader section;
      if (!Read(optional + coff.sizeOfOptionalHeader + i * 40u, &section))
        return "truncated section table";
      sections_.push_back(section);
    }
    DataDirectory imports = {0, 0}, delayImports = {0, 0};
    if (directoryCount > kImportDirectory &&
        !Read(directoriesOffset + optional + kImportDirectory * 8, &imports))
      return "truncated data directories";
    if (directoryCount > kDelayImportDirectory &&
        !Read(directoriesOffset + optional + kDelayImportDirectory * 8,
              &delayImports))
      return "truncated data directories";
    std::string error = WalkImports(imports.rva, &out->imports);
    if (error.empty()) error = WalkDelayImports(delayImports.rva, &out->delayImports);
    return error;
  }

 private:
  template <typename T>
  bool Read(uint64_t offset, T* value) const {
    if (offset > file_.size() || file_.size() - offset < sizeof(T)) return false;
    memcpy(value, file_.data() + offset, sizeof(T));
    return true;
  }

  bool RvaToOffset(uint32_t rva, uint64_t* offset) const {
    for (const SectionHeader& s : sections_) {
      uint32_t extent = s.virtualSize > s.sizeOfRawData ? s.virtualSize
                                                         : s.sizeOfRawData;
      if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
        if (rva - s.virtualAddress >= s.sizeOfRawData) return false;
        *offset = uint64_t(s.pointerToRawData) + (rva - s.virtualAddress);
        return true;
      }
    }
    return false;
  }

  bool ReadName(uint32_t rva, std::string* name) const {
    uint64_t offset;
    if (!RvaToOffset(rva, &offset)) return false;
    name->clear();
    for (; offset < file_.size(); ++offset) {
      if (file_[offset] == 0) return !name->empty();
      name->push_back(char(file_[offset]));
    }
    return false;
  }

  std::string WalkImports(uint32_t rva, std::vector<std::string>* names) const {
    if (rva == 0) return "";
    for (uint32_t at = rva;; at += sizeof(ImportDescriptor)) {
      uint64_t offset;
      ImportDescriptor d;
      if (!RvaToOffset(at, &offset) || !Read(offset, &d))
        return "import directory outside the file";
      if (d.name == 0 && d.firstThunk == 0 && d.originalFirstThunk == 0) return "";
      std::string name;
      if (!ReadName(d.name, &name)) return "unreadable import name";
      names->push_back(name);
    }
  }

  std::string WalkDelayImports(uint32_t rva,
                               std::vector<std::string>* names) const {
    if (rva == 0) return "";
    for (uint32_t at = rva;; at += sizeof(DelayImportDescriptor)) {
      uint64_t offset;
      DelayImportDescriptor d;
      if (!RvaToOffset(at, &offset) || !Read(offset, &d))
        return "delay-import directory outside the file";
      if (d.dllName == 0) return "";
      uint64_t nameRva = d.dllName;
      if ((d.attributes & 1) == 0) nameRva -= imageBase_;  // old form: an address
      std::string name;
      if (nameRva > UINT32_MAX || !ReadName(uint32_t(nameRva), &name))
        return "unreadable delay-import name";
      names->push_back(name);
    }
  }

  const std::vector<uint8_t>& file_;
  std::vector<SectionHeader> sections_;
  uint64_t imageBase_ = 0;
};

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
  FILE* f = fopen(path, "rb");
  if (f == nullptr) return false;
  uint8_t chunk[65536];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
    bytes->insert(bytes->end(), chunk, chunk + n);
  fclose(f);
  return true;
}

bool IsAllowedDll(const std::string& name) {
  static const char* const kAllowed[] = {"kernel32.dll", "user32.dll",
                                         "gdi32.dll", "advapi32.dll",
                                         "msvcrt.dll"};
  for (const char* allowed : kAllowed)
    if (strcasecmp(name.c_str(), allowed) == 0) return true;
  return false;
}

bool MentionsComctl32(const std::string& name) {
  std::string lower;
  for (char c : name) lower.push_back(char(tolower((unsigned char)c)));
  return lower.find("comctl32") != std::string::npos;
}

struct BuiltExe {
  const char* label;
  const char* path;
  uint16_t machine;
  uint16_t magic;
};

TEST(SetupExeImports, OnlySystemDllsAndAGuiSubsystem) {
  const BuiltExe exes[] = {
      {"x86_64", SETUP_EXE_X64, kMachineAmd64, kMagicPe32Plus},
      {"i686", SETUP_EXE_X86, kMachineI386, kMagicPe32},
  };
  for (const BuiltExe& exe : exes) {
    SCOPED_TRACE(std::string(exe.label) + " setup.exe at \"" + exe.path + "\"");
    std::vector<uint8_t> file;
    if (exe.path[0] == '\0') {
      ADD_FAILURE() << "no path configured: pass -DSETUP_EXE_"
                    << (exe.magic == kMagicPe32 ? "X86" : "X64")
                    << "=... (scripts/build host does)";
      continue;
    }
    if (!ReadWholeFile(exe.path, &file)) {
      ADD_FAILURE() << "cannot open " << exe.path
                    << ": build it first (scripts/build x86_64 i686 host)";
      continue;
    }
    PeImports pe;
    std::string error = PeReader(file).Parse(&pe);
    ASSERT_EQ("", error);
    EXPECT_EQ(exe.machine, pe.machine);
    EXPECT_EQ(exe.magic, pe.magic);
    EXPECT_EQ(kGuiSubsystem, pe.subsystem) << "a console window would open";

    // Something must have been found, or the walk itself is broken.
    bool kernel32 = false;
    for (const std::string& name : pe.imports)
      kernel32 |= strcasecmp(name.c_str(), "kernel32.dll") == 0;
    EXPECT_TRUE(kernel32) << "kernel32.dll not among the imports";

    for (const std::string& name : pe.imports) {
      EXPECT_TRUE(IsAllowedDll(name)) << "imports " << name;
      EXPECT_FALSE(MentionsComctl32(name)) << "imports " << name;
    }
    for (const std::string& name : pe.delayImports) {
      EXPECT_TRUE(IsAllowedDll(name)) << "delay-loads " << name;
      EXPECT_FALSE(MentionsComctl32(name)) << "delay-loads " << name;
    }
  }
}

// A minimal image with one section holding one import and one delay import,
// so that the reader is seen to find delay imports in both of their forms;
// the real exes have none to show it.
std::vector<uint8_t> SyntheticImage(bool pe32Plus, uint32_t delayAttributes) {
  std::vector<uint8_t> image(0x400, 0);
  auto put16 = [&](size_t at, uint16_t v) { memcpy(&image[at], &v, 2); };
  auto put32 = [&](size_t at, uint32_t v) { memcpy(&image[at], &v, 4); };
  auto put64 = [&](size_t at, uint64_t v) { memcpy(&image[at], &v, 8); };
  const uint64_t base = 0x400000;
  image[0] = 'M';
  image[1] = 'Z';
  put32(0x3C, 0x40);
  put32(0x40, 0x00004550);
  CoffHeader coff = {};
  coff.machine = pe32Plus ? kMachineAmd64 : kMachineI386;
  coff.numberOfSections = 1;
  coff.sizeOfOptionalHeader = pe32Plus ? 240 : 224;
  memcpy(&image[0x44], &coff, sizeof coff);
  const size_t optional = 0x58;
  put16(optional, pe32Plus ? kMagicPe32Plus : kMagicPe32);
  if (pe32Plus) put64(optional + 24, base); else put32(optional + 28, uint32_t(base));
  put16(optional + kSubsystemOffset, kGuiSubsystem);
  const size_t directories = optional + (pe32Plus ? 112 : 96);
  put32(optional + (pe32Plus ? 108 : 92), 16);
  put32(directories + kImportDirectory * 8, 0x1000);
  put32(directories + kDelayImportDirectory * 8, 0x1100);
  SectionHeader section = {};
  memcpy(section.name, ".idata", 6);
  section.virtualSize = 0x200;
  section.virtualAddress = 0x1000;
  section.sizeOfRawData = 0x200;
  section.pointerToRawData = 0x200;
  memcpy(&image[optional + coff.sizeOfOptionalHeader], &section, sizeof section);
  // RVA 0x1000 lies at file offset 0x200.
  put32(0x200 + 12, 0x1080);  // import descriptor: name
  put32(0x200 + 16, 0x1040);  // first thunk
  memcpy(&image[0x280], "KERNEL32.dll", 13);
  put32(0x300, delayAttributes);
  put32(0x304, (delayAttributes & 1) ? 0x1180 : uint32_t(base + 0x1180));
  memcpy(&image[0x380], "COMCTL32.dll", 13);
  return image;
}

TEST(PeReader, FindsImportsAndDelayImportsOfBothForms) {
  struct Case {
    bool pe32Plus;
    uint32_t delayAttributes;
  } cases[] = {{true, 1}, {false, 1}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pe32Plus ? "PE32+" : "PE32") + " attributes " +
                 std::to_string(c.delayAttributes));
    std::vector<uint8_t> image = SyntheticImage(c.pe32Plus, c.delayAttributes);
    PeImports pe;
    ASSERT_EQ("", PeReader(image).Parse(&pe));
    EXPECT_EQ(std::vector<std::string>{"KERNEL32.dll"}, pe.imports);
    ASSERT_EQ(std::vector<std::string>{"COMCTL32.dll"}, pe.delayImports);
    EXPECT_FALSE(IsAllowedDll(pe.delayImports[0]));
    EXPECT_TRUE(MentionsComctl32(pe.delayImports[0]));
  }
}

TEST(PeReader, RejectsWhatIsNotAnImage) {
  std::vector<uint8_t> text(200, 'x');
  PeImports pe;
  EXPECT_NE("", PeReader(text).Parse(&pe));
  std::vector<uint8_t> cut = SyntheticImage(true, 1);
  cut.resize(0x280);  // the import's name is gone
  EXPECT_NE("", PeReader(cut).Parse(&pe));
}

}  // namespace
