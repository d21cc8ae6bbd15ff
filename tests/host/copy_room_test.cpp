// Whether the files for the device fit on the copy's volume: the bytes
// missing, the volume that tells no size, FAT's largest file.
#include "install/copy_room.h"

#include <gtest/gtest.h>

namespace {

const RoomBytes kGiB = 1ull << 30;

struct RoomRow {
  const char* name;
  RoomBytes needed, free, total;
  RoomBytes missing;
};

TEST(CopyRoom, MissingBytesAgainstTheFreeSpace) {
  const RoomRow kRows[] = {
      {"fits with room", 1000, 5000, 10000, 0},
      {"fits exactly", 5000, 5000, 10000, 0},
      {"one byte short", 5001, 5000, 10000, 1},
      {"full volume", 300, 0, 10000, 300},
      {"nothing to copy", 0, 0, 10000, 0},
      // Beyond 32 bits on both sides: a card of 64 GiB, files of 6 GiB.
      {"large sizes", 6 * kGiB, 4 * kGiB + 7, 64 * kGiB, 2 * kGiB - 7},
      // A volume that tells no size is not refused, whatever it says free.
      {"no size told", 5000, 0, 0, 0},
      {"no size told, some free", 5000, 10, 0, 0},
  };
  for (const RoomRow& row : kRows) {
    EXPECT_EQ(row.missing, RoomMissing(row.needed, row.free, row.total))
        << row.name;
  }
}

struct FileSystemRow {
  const wchar_t* name;
  RoomBytes largest;
};

TEST(CopyRoom, OnlyFatLimitsAFile) {
  const FileSystemRow kRows[] = {
      {L"FAT32", kFatLargestFile},
      {L"FAT", kFatLargestFile},  // FAT12 and FAT16
      {L"fat32", kFatLargestFile},
      {L"exFAT", 0},
      {L"NTFS", 0},
      {L"FAT3", 0},
      {L"FAT32X", 0},
      {L"FA", 0},
      {L"", 0},
  };
  for (const FileSystemRow& row : kRows) {
    EXPECT_EQ(row.largest, LargestFileOn(row.name));
  }
}

}  // namespace
