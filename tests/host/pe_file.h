// Reads built Windows exes as plain files on the host: the headers, the
// import tables and the resource directory. Every offset is checked against
// the file, so a damaged or foreign file gives an error text, never a read
// outside it.
#pragma once

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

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

// Offsets into the optional header; PE32 and PE32+ differ after the magic.
enum : uint16_t { kMagicPe32 = 0x10B, kMagicPe32Plus = 0x20B };
enum : uint16_t { kMachineI386 = 0x14C, kMachineAmd64 = 0x8664 };
enum { kSubsystemOffset = 68, kGuiSubsystem = 2 };
enum { kImportDirectory = 1, kResourceDirectory = 2, kDelayImportDirectory = 13 };

// One function an image imports by name (or "#N" by ordinal) from a DLL.
struct PeImportedFunction {
  std::string dll;
  std::string name;
};

struct PeImage {
  uint16_t machine = 0;
  uint16_t magic = 0;
  uint16_t subsystem = 0;
  uint64_t stackReserve = 0;  // the stack each thread gets without a size
  uint64_t stackCommit = 0;
  std::vector<std::string> imports;
  std::vector<std::string> delayImports;
  std::vector<PeImportedFunction> functions;  // of the imports, not delay ones
};

class PeReader {
 public:
  explicit PeReader(const std::vector<uint8_t>& file) : file_(file) {}

  // Empty on success, else what was wrong with the file.
  std::string Parse(PeImage* out);

  // After a successful Parse: the data of the resource of numeric type and
  // id, in its first language. Empty on success, else what is missing.
  std::string ResourceData(uint16_t type, uint16_t id, std::string* data) const;

 private:
  template <typename T>
  bool Read(uint64_t offset, T* value) const;
  bool RvaToOffset(uint32_t rva, uint64_t* offset) const;
  bool ReadName(uint32_t rva, std::string* name) const;
  std::string WalkImports(uint32_t rva, PeImage* out) const;
  std::string WalkThunks(uint32_t rva, const std::string& dll,
                         std::vector<PeImportedFunction>* functions) const;
  std::string WalkDelayImports(uint32_t rva,
                               std::vector<std::string>* names) const;

  const std::vector<uint8_t>& file_;
  std::vector<SectionHeader> sections_;
  uint64_t imageBase_ = 0;
  bool pe32Plus_ = false;
  uint32_t resourceRva_ = 0;
};

// An exe's version information (the VERSIONINFO resource, type 16): the
// fixed part's file and product versions, and the string table's values as
// name and UTF-8 text, in the file's order.
struct PeVersionInfo {
  uint16_t fileVersion[4] = {0, 0, 0, 0};
  uint16_t productVersion[4] = {0, 0, 0, 0};
  std::vector<std::pair<std::string, std::string>> strings;
};
enum : uint16_t { kVersionResource = 16 };

// Reads the VS_VERSIONINFO block data (ResourceData's) into out. Empty on
// success, else what was wrong with it.
std::string ParseVersionInfo(const std::string& data, PeVersionInfo* out);

bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes);

// Reads an exe whose path the host build was given through the CMake
// option named `option` (scripts/build host passes them all). On failure
// reports what to do as a test failure and returns false.
bool ReadBuiltExe(const char* path, const char* option,
                  std::vector<uint8_t>* bytes);
