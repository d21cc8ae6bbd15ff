#include "description.h"

#include <string.h>

const char kAppManagerSection[] = "CEAppManager";

const char* const appManagerKeys[] = {"Version", "Component"};
const int appManagerKeyCount =
    (int)(sizeof appManagerKeys / sizeof appManagerKeys[0]);

// InstallDir is documented with the form for Windows CE Services ("if this
// key is non-existent, which is recommended, the path of the file is used");
// the later pages of the form leave it out.
const char* const componentKeys[] = {"Description", "CabFiles",  "Uninstall",
                                     "InstallDir",  "IconFile",  "IconIndex",
                                     "DeviceFile"};
const int componentKeyCount =
    (int)(sizeof componentKeys / sizeof componentKeys[0]);

DescriptionText ClassifyDescription(unsigned long long fileSize,
                                    const char* bytes, unsigned length,
                                    unsigned* offset) {
  if (fileSize > kLargestDescription) return kTextTooLarge;
  for (unsigned i = 0; i < length; ++i) {
    unsigned char c = (unsigned char)bytes[i];
    if ((c < 32 && c != '\t' && c != '\r' && c != '\n') || c == 127) {
      *offset = i;
      return kTextBinary;
    }
  }
  return kTextPlain;
}

CabinetCheck JudgeCabinet(const unsigned char* head, int headLength,
                          unsigned long long fileSize, unsigned* declared) {
  *declared = 0;
  if (headLength < 4 || memcmp(head, "MSCF", 4) != 0) return kCabinetNotCabinet;
  if (headLength >= 12) {
    *declared = (unsigned)head[8] | (unsigned)head[9] << 8 |
                (unsigned)head[10] << 16 | (unsigned)head[11] << 24;
  }
  if (fileSize < kCabinetHeaderSize) return kCabinetShortHeader;
  // Bytes beyond the size the header gives are not judged.
  if (fileSize < *declared) return kCabinetCutShort;
  return kCabinetOk;
}
