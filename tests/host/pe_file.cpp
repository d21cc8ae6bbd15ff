// Reading built Windows exes as files; see pe_file.h.
#include "pe_file.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

namespace {

// Decodes a PE image held in memory by copying fixed-layout records out of it, and reports bad
// input as a text where an empty string means success. Parse goes first: it stores the sections,
// image base, thunk width and resource RVA in the reader, and the import walks and ResourceData
// work from that state. RVAs go through RvaToOffset, and the resulting file offsets are then
// checked against the file size before bytes are used. ParseVersionInfo is separate from the
// reader and decodes the bytes ResourceData yields. The two functions at the end load a file from
// disk for the tests.
struct ImportDescriptor {
  uint32_t originalFirstThunk;
  uint32_t timeDateStamp;
  uint32_t forwarderChain;
  uint32_t name;
  uint32_t firstThunk;
};
// WalkImports steps through the directory by this size and Read copies this many bytes, so padding
// or an added field would misread each descriptor after the first.
static_assert(sizeof(ImportDescriptor) == 20, "import descriptor layout");

// Only attributes and dllName are used by the walk, but the other fields must stay because the
// struct's size is also the step to the next descriptor.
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

// The resource directory: a tree of three levels (type, name, language)
// whose offsets count from the directory's start; an entry's high bit marks
// a name given as text, an offset's high bit a directory one level down.
struct ResourceDirectoryHeader {
  uint32_t characteristics;
  uint32_t timeDateStamp;
  uint16_t majorVersion;
  uint16_t minorVersion;
  uint16_t namedEntries;
  uint16_t idEntries;
};
static_assert(sizeof(ResourceDirectoryHeader) == 16, "resource directory layout");

struct ResourceEntry {
  uint32_t name;
  uint32_t offset;
};

// Unlike the offsets in the tree above it, rva here counts from the image base, so it goes through
// RvaToOffset without resourceRva_ added.
struct ResourceDataEntry {
  uint32_t rva;
  uint32_t size;
  uint32_t codePage;
  uint32_t reserved;
};
static_assert(sizeof(ResourceDataEntry) == 16, "resource data entry layout");

// Serves both as the ordinal flag of a 4-byte thunk and as the marker bit in the two fields of a
// resource entry.
const uint32_t kHighBit = 0x80000000u;

}  // namespace

// Copies with memcpy because a record may start at an unaligned offset. T alone decides how many
// bytes are read, so the type of the variable passed must match the width of the field in the
// file.
template <typename T>
bool PeReader::Read(uint64_t offset, T* value) const {
  // Subtracting after the first test keeps the sum offset + sizeof(T) from wrapping. In a 100-byte
  // file, a 4-byte read at 98 finds 2 bytes left and fails.
  if (offset > file_.size() || file_.size() - offset < sizeof(T)) return false;
  memcpy(value, file_.data() + offset, sizeof(T));
  return true;
}

// Finds the section that covers the RVA and rebases it: with a section at RVA 0x1000 stored at
// 0x200, RVA 0x1080 gives 0x280. The offset may still lie past the end of a truncated file, so
// callers must check it before reading.
bool PeReader::RvaToOffset(uint32_t rva, uint64_t* offset) const {
  for (const SectionHeader& s : sections_) {
    uint32_t extent = s.virtualSize > s.sizeOfRawData ? s.virtualSize
                                                       : s.sizeOfRawData;
    if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
      // Memory past a section's raw data is zero-filled at load and has no bytes in the file. With
      // 0x200 raw bytes at RVA 0x1000 and a virtual size of 0x500, RVA 0x1300 is inside the
      // section yet has no offset.
      if (rva - s.virtualAddress >= s.sizeOfRawData) return false;
      *offset = uint64_t(s.pointerToRawData) + (rva - s.virtualAddress);
      return true;
    }
  }
  return false;
}

// Succeeds only for a non-empty name whose NUL comes before the end of the file. On failure name
// may hold the part read so far.
bool PeReader::ReadName(uint32_t rva, std::string* name) const {
  uint64_t offset;
  if (!RvaToOffset(rva, &offset)) return false;
  name->clear();
  for (; offset < file_.size(); ++offset) {
    if (file_[offset] == 0) return !name->empty();
    name->push_back(char(file_[offset]));
  }
  return false;
}

std::string PeReader::WalkImports(uint32_t rva, PeImage* out) const {
  // A zero RVA means the image has no such directory, which counts as success with nothing found.
  if (rva == 0) return "";
  for (uint32_t at = rva;; at += sizeof(ImportDescriptor)) {
    uint64_t offset;
    ImportDescriptor d;
    if (!RvaToOffset(at, &offset) || !Read(offset, &d))
      return "import directory outside the file";
    // The list ends at an empty descriptor, not at the directory's stated size. A zero
    // originalFirstThunk alone does not end it, since such a descriptor can still carry its names
    // through firstThunk.
    if (d.name == 0 && d.firstThunk == 0 && d.originalFirstThunk == 0) return "";
    std::string name;
    if (!ReadName(d.name, &name)) return "unreadable import name";
    out->imports.push_back(name);
    // The lookup table names the functions; a linker that writes none
    // leaves the names in the address table until the loader binds it.
    std::string error = WalkThunks(
        d.originalFirstThunk ? d.originalFirstThunk : d.firstThunk, name,
        &out->functions);
    if (!error.empty()) return error;
  }
}

// A thunk is 4 bytes in PE32 and 8 in PE32+; its top bit marks an ordinal,
// else it is the RVA of a 2-byte hint followed by the function's name.
std::string PeReader::WalkThunks(
    uint32_t rva, const std::string& dll,
    std::vector<PeImportedFunction>* functions) const {
  const uint32_t size = pe32Plus_ ? 8 : 4;
  for (uint32_t at = rva;; at += size) {
    uint64_t offset, thunk = 0;
    if (!RvaToOffset(at, &offset)) return "import lookup table outside the file";
    if (pe32Plus_) {
      if (!Read(offset, &thunk)) return "import lookup table outside the file";
    } else {
      uint32_t small;
      if (!Read(offset, &small)) return "import lookup table outside the file";
      // Widening leaves the upper half zero, so the tests below serve both thunk widths.
      thunk = small;
    }
    if (thunk == 0) return "";
    const uint64_t ordinalFlag = pe32Plus_ ? (uint64_t(1) << 63) : kHighBit;
    PeImportedFunction function = {dll, ""};
    // An ordinal is the low 16 bits: the PE32 thunk 0x80000011 becomes "#17". Otherwise the value
    // must fit 32 bits before it is narrowed to an RVA, or a damaged PE32+ thunk would be cut down
    // to some unrelated address.
    if (thunk & ordinalFlag) {
      function.name = "#" + std::to_string(thunk & 0xFFFF);
    } else if (thunk > UINT32_MAX || !ReadName(uint32_t(thunk) + 2, &function.name)) {
      return "unreadable imported function name";
    }
    functions->push_back(function);
  }
}

std::string PeReader::WalkDelayImports(
    uint32_t rva, std::vector<std::string>* names) const {
  if (rva == 0) return "";
  for (uint32_t at = rva;; at += sizeof(DelayImportDescriptor)) {
    uint64_t offset;
    DelayImportDescriptor d;
    if (!RvaToOffset(at, &offset) || !Read(offset, &d))
      return "delay-import directory outside the file";
    if (d.dllName == 0) return "";
    // Held in 64 bits so that an address below the image base wraps to a huge value and fails the
    // UINT32_MAX test. With base 0x400000, the address 0x401180 becomes RVA 0x1180.
    uint64_t nameRva = d.dllName;
    if ((d.attributes & 1) == 0) nameRva -= imageBase_;  // old form: an address
    std::string name;
    if (nameRva > UINT32_MAX || !ReadName(uint32_t(nameRva), &name))
      return "unreadable delay-import name";
    names->push_back(name);
  }
}

// The order matters: sections_, pe32Plus_ and imageBase_ must be set before the import walks,
// which depend on them. When an error is returned, out keeps whatever was filled in before it.
std::string PeReader::Parse(PeImage* out) {
  uint32_t peOffset;
  // The field at 0x3C holds the file offset of the PE signature.
  if (!Read(0x3C, &peOffset)) return "no DOS header";
  if (file_.size() < 2 || file_[0] != 'M' || file_[1] != 'Z')
    return "no MZ signature";
  uint32_t signature;
  if (!Read(peOffset, &signature) || signature != 0x00004550)
    return "no PE signature";
  CoffHeader coff;
  if (!Read(peOffset + 4, &coff)) return "truncated COFF header";
  out->machine = coff.machine;
  // The signature takes 4 bytes and the COFF header 20, so a signature at 0x40 puts the optional
  // header at 0x58.
  uint32_t optional = peOffset + 4 + sizeof(CoffHeader);
  if (!Read(optional, &out->magic)) return "truncated optional header";
  uint32_t countOffset, directoriesOffset;
  if (out->magic == kMagicPe32) {
    // PE32 stores the base in 4 bytes and imageBase_ is 8 wide, so reading straight into the
    // member would take in the next field too.
    uint32_t base;
    if (!Read(optional + 28, &base)) return "truncated optional header";
    imageBase_ = base;
    pe32Plus_ = false;
    uint32_t stack[2];
    if (!Read(optional + 72, &stack)) return "truncated optional header";
    out->stackReserve = stack[0];
    out->stackCommit = stack[1];
    countOffset = 92;
    directoriesOffset = 96;
  } else if (out->magic == kMagicPe32Plus) {
    if (!Read(optional + 24, &imageBase_) ||
        !Read(optional + 72, &out->stackReserve) ||
        !Read(optional + 80, &out->stackCommit))
      return "truncated optional header";
    pe32Plus_ = true;
    countOffset = 108;
    directoriesOffset = 112;
  } else {
    return "unknown optional header magic";
  }
  uint32_t directoryCount;
  if (!Read(optional + kSubsystemOffset, &out->subsystem) ||
      !Read(optional + countOffset, &directoryCount))
    return "truncated optional header";
  // The section table starts where sizeOfOptionalHeader says, not after a fixed size, because the
  // directory array at the end of that header varies in length.
  for (uint16_t i = 0; i < coff.numberOfSections; ++i) {
    SectionHeader section;
    if (!Read(optional + coff.sizeOfOptionalHeader + i * 40u, &section))
      return "truncated section table";
    sections_.push_back(section);
  }
  // Entries the image does not have stay zero, which the walks and ResourceData take as absent.
  // Each entry is 8 bytes, so the delay-import one in PE32 lies at 96 + 13 * 8 = 200 in the
  // optional header.
  DataDirectory imports = {0, 0}, delayImports = {0, 0}, resources = {0, 0};
  if (directoryCount > kImportDirectory &&
      !Read(directoriesOffset + optional + kImportDirectory * 8, &imports))
    return "truncated data directories";
  if (directoryCount > kResourceDirectory &&
      !Read(directoriesOffset + optional + kResourceDirectory * 8, &resources))
    return "truncated data directories";
  resourceRva_ = resources.rva;
  if (directoryCount > kDelayImportDirectory &&
      !Read(directoriesOffset + optional + kDelayImportDirectory * 8,
            &delayImports))
    return "truncated data directories";
  std::string error = WalkImports(imports.rva, out);
  if (error.empty()) error = WalkDelayImports(delayImports.rva, &out->delayImports);
  return error;
}

// Descends one level per pass, with at holding the next node's offset from the directory's start.
// After the third pass it points to the data entry instead of another directory.
std::string PeReader::ResourceData(uint16_t type, uint16_t id,
                                   std::string* data) const {
  if (resourceRva_ == 0) return "no resource directory";
  const int wanted[3] = {type, id, -1};  // -1: the first language
  uint32_t at = 0;                       // from the directory's start
  for (int level = 0; level < 3; ++level) {
    uint64_t offset;
    ResourceDirectoryHeader header;
    if (!RvaToOffset(resourceRva_ + at, &offset) || !Read(offset, &header))
      return "resource directory outside the file";
    // Named entries and numbered ones share one array, so both counts are needed to reach the ids.
    uint32_t count = uint32_t(header.namedEntries) + header.idEntries;
    bool found = false;
    for (uint32_t i = 0; i < count && !found; ++i) {
      ResourceEntry entry;
      if (!Read(offset + sizeof header + i * uint64_t(sizeof entry), &entry))
        return "resource entry outside the file";
      // At the language level wanted is -1, so this test is skipped and the first entry is taken
      // whatever its name.
      if (wanted[level] >= 0 && ((entry.name & kHighBit) != 0 ||
                                 entry.name != uint32_t(wanted[level])))
        continue;
      // The first two levels must lead to a directory and the third to data; otherwise the bytes
      // at the target would be read as the wrong kind of record.
      if (((entry.offset & kHighBit) != 0) != (level < 2))
        return "resource tree of the wrong depth";
      at = entry.offset & ~kHighBit;
      found = true;
    }
    if (!found)
      return level < 2 ? "no such resource" : "resource without a language";
  }
  uint64_t offset;
  ResourceDataEntry entry;
  if (!RvaToOffset(resourceRva_ + at, &offset) || !Read(offset, &entry))
    return "resource data entry outside the file";
  if (!RvaToOffset(entry.rva, &offset) || offset > file_.size() ||
      entry.size > file_.size() - offset)
    return "resource data outside the file";
  data->assign(reinterpret_cast<const char*>(file_.data() + offset), entry.size);
  return "";
}

// A version block at offset: its length, value length and type, its key
// (UTF-16, NUL-terminated) and where its value and children start.
namespace {
// The four offsets count from the start of the whole version data, not from this block, and end is
// one past the block's last byte.
struct VersionBlock {
  size_t start, end, value, children;
  uint16_t valueLength, type;
  std::u16string key;
};

// Fills b from the block at the given offset and fails if its header, key or value would run past
// its end. For the root, the 15-letter key ends at 36 and its NUL at 38, so the value starts at
// 40; with 52 bytes of value the children start at 92.
bool ReadVersionBlock(const std::string& d, size_t at, VersionBlock* b) {
  if (at + 6 > d.size()) return false;
  // Without the uint8_t casts a byte of 0x80 or more could sign-extend where char is signed and
  // overwrite the high byte.
  auto word = [&](size_t o) {
    return (uint16_t)((uint8_t)d[o] | (uint8_t)d[o + 1] << 8);
  };
  uint16_t length = word(at);
  // The minimum of 6 also guarantees that callers stepping from block to block move forward; a
  // zero length would loop forever.
  if (length < 6 || at + length > d.size()) return false;
  b->start = at;
  b->end = at + length;
  b->valueLength = word(at + 2);
  b->type = word(at + 4);
  b->key.clear();
  size_t o = at + 6;
  for (; o + 1 < b->end && word(o) != 0; o += 2) b->key += (char16_t)word(o);
  if (o + 1 >= b->end) return false;
  b->value = (o + 2 + 3) & ~(size_t)3;  // the value starts 32-bit aligned
  // A text value's length counts UTF-16 units, a binary one bytes.
  size_t valueBytes = b->type == 1 ? 2u * b->valueLength : b->valueLength;
  if (b->value + valueBytes > b->end) return false;
  b->children = (b->value + valueBytes + 3) & ~(size_t)3;
  return true;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra ++i consumes the second unit.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += (char)c;
    } else if (c < 0x800) {
      out += (char)(0xC0 | c >> 6);
      out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += (char)(0xE0 | c >> 12);
      out += (char)(0x80 | (c >> 6 & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    } else {
      out += (char)(0xF0 | c >> 18);
      out += (char)(0x80 | (c >> 12 & 0x3F));
      out += (char)(0x80 | (c >> 6 & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    }
  }
  return out;
}
}  // namespace

std::string ParseVersionInfo(const std::string& d, PeVersionInfo* out) {
  VersionBlock root;
  if (!ReadVersionBlock(d, 0, &root) || root.key != u"VS_VERSION_INFO") {
    return "no VS_VERSION_INFO block";
  }
  if (root.valueLength < 52) return "no fixed file information";
  auto word = [&](size_t o) {
    return (uint16_t)((uint8_t)d[o] | (uint8_t)d[o + 1] << 8);
  };
  // VS_FIXEDFILEINFO: signature, struct version, then the file version's
  // high and low doublewords at 8 and 12, the product's at 16 and 20; each
  // doubleword holds its two parts high word first.
  const size_t f = root.value;
  const size_t parts[4] = {2, 0, 6, 4};
  for (int i = 0; i < 4; ++i) {
    out->fileVersion[i] = word(f + 8 + parts[i]);
    out->productVersion[i] = word(f + 16 + parts[i]);
  }
  // StringFileInfo > string tables > strings.
  for (size_t at = root.children; at < root.end;) {
    VersionBlock info;
    if (!ReadVersionBlock(d, at, &info)) return "a damaged version block";
    // Children with another key are stepped over by their length.
    if (info.key == u"StringFileInfo") {
      for (size_t t = info.children; t < info.end;) {
        VersionBlock table;
        if (!ReadVersionBlock(d, t, &table)) return "a damaged string table";
        for (size_t s = table.children; s < table.end;) {
          VersionBlock value;
          if (!ReadVersionBlock(d, s, &value)) return "a damaged string";
          std::u16string text;
          for (size_t o = value.value; o + 1 < value.value + 2u * value.valueLength; o += 2) {
            // Dropping NULs keeps a terminator counted in valueLength out of the text.
            if (word(o) != 0) text += (char16_t)word(o);
          }
          out->strings.emplace_back(Utf8(value.key), Utf8(text));
          // Sibling blocks start on 4-byte boundaries while a block's length excludes the padding:
          // one ending at 70 is followed by one at 72.
          s = (value.end + 3) & ~(size_t)3;
        }
        t = (table.end + 3) & ~(size_t)3;
      }
    }
    at = (info.end + 3) & ~(size_t)3;
  }
  return "";
}

// Appends to bytes without clearing it, so pass an empty vector to get just the file.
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

// ADD_FAILURE records the failure without leaving the function, so the false result is what tells
// the caller to stop. The path must not be null, since its first character is read.
bool ReadBuiltExe(const char* path, const char* option,
                  std::vector<uint8_t>* bytes) {
  if (path[0] == '\0') {
    ADD_FAILURE() << "no path configured: pass -D" << option
                  << "=... (scripts/build host does)";
    return false;
  }
  if (!ReadWholeFile(path, bytes)) {
    ADD_FAILURE() << "cannot open " << path
                  << ": build it first (scripts/build x86_64 i686 host)";
    return false;
  }
  return true;
}
