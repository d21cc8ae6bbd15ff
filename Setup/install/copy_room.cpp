// The room the copy needs, against what the volume tells.
#include "install/copy_room.h"

RoomBytes RoomMissing(RoomBytes needed, RoomBytes available, RoomBytes total) {
  if (total == 0 || needed <= available) return 0;
  return needed - available;
}

// Whether name is word, ignoring the case of ASCII letters.
static int IsWord(const wchar_t* name, const char* word) {
  for (;; ++name, ++word) {
    wchar_t c = *name;
    if (c >= 'a' && c <= 'z') c = (wchar_t)(c - 'a' + 'A');
    if (c != (wchar_t)*word) return 0;
    if (c == 0) return 1;
  }
}

RoomBytes LargestFileOn(const wchar_t* fileSystem) {
  return IsWord(fileSystem, "FAT") || IsWord(fileSystem, "FAT32")
             ? kFatLargestFile
             : 0;
}
