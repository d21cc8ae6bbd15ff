// Whether the files for the device fit on the volume they are copied to,
// from what the volume tells of itself: built without Windows so that the
// host tests can run it under the sanitizers.
#pragma once

typedef unsigned long long RoomBytes;

// The largest file FAT (FAT12, FAT16 and FAT32) can hold: its sizes are 32
// bits, 4 GiB less one byte.
const RoomBytes kFatLargestFile = 0xFFFFFFFFull;

// The bytes that needed (all the files together) lacks on a volume with
// available bytes free to the user, of total: 0 when they fit. A volume of 0
// bytes in total tells no size at all (some file systems and shares cannot
// say): 0, the copy goes on and a full card says so when it happens.
RoomBytes RoomMissing(RoomBytes needed, RoomBytes available, RoomBytes total);

// The largest file a volume whose file system has the name fileSystem
// (as GetVolumeInformationW gives it) can hold: kFatLargestFile for "FAT"
// and "FAT32", in any case; 0, no limit, for the rest (exFAT, NTFS, ...).
RoomBytes LargestFileOn(const wchar_t* fileSystem);
