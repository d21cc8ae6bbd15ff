// The parts of the description file check that need no Windows: what a
// description file's bytes are, the application manager's keys, the names in
// CabFiles, where a named file is looked for and whether a file's first
// bytes make a cabinet. The host tests run them under the sanitizers.
#pragma once

// The names in CabFiles are taken apart as setup.exe takes them when it
// copies the files: NextListName, JoinToFolder, FolderLength, IsFullPath.
#include "config/file_names.h"

// The application manager's sections and keys, spelt as its documentation
// spells them; a description file names its component's section in
// [CEAppManager] Component.
extern const char kAppManagerSection[];  // "CEAppManager"
extern const char* const appManagerKeys[];
extern const int appManagerKeyCount;
extern const char* const componentKeys[];
extern const int componentKeyCount;

// A description file is a few hundred bytes of text; one larger than this is
// not one, and setupcheck does not read it.
enum { kLargestDescription = 64 * 1024 };

enum DescriptionText {
  kTextPlain,     // text the profile functions read
  kTextTooLarge,  // over kLargestDescription bytes
  kTextBinary,    // a NUL or other control byte: not text
};
// Judges a description file of fileSize bytes whose first length bytes are
// in bytes (all of them unless it is too large). For kTextBinary, *offset
// gets the offset of the first byte that is neither printable nor a tab,
// carriage return or line feed.
DescriptionText ClassifyDescription(unsigned long long fileSize,
                                    const char* bytes, unsigned length,
                                    unsigned* offset);

// A cabinet file starts with its 36-byte header: "MSCF", four reserved
// bytes, then the cabinet's whole size in bytes (32 bits, little-endian).
enum { kCabinetHeaderSize = 36 };
enum CabinetCheck {
  kCabinetOk,
  kCabinetNotCabinet,   // it does not start with "MSCF"
  kCabinetShortHeader,  // shorter than the header
  kCabinetCutShort,     // shorter than the size its header gives
};
// Judges a file of fileSize bytes from its first headLength bytes (at most
// kCabinetHeaderSize are looked at). *declared gets the size its header
// gives, 0 when the header does not reach that far.
CabinetCheck JudgeCabinet(const unsigned char* head, int headLength,
                          unsigned long long fileSize, unsigned* declared);
