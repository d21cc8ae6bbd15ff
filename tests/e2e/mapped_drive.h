// A drive letter mapped to a folder for as long as the object lives, so that
// a drive root can be made the current directory. The folder must hold a
// file named "drive marker", by which the drive is known to lead there.
#pragma once

#include <stdio.h>
#include <windows.h>

#include <string>
#include <vector>

#include "automation.h"
#include "unix_shell.h"

// Windows maps a letter with DefineDosDeviceA; Wine 8 accepts that call but
// does not follow the mapping when files are opened, so there the letter is
// made the way Wine keeps its drives: a link in the prefix's dosdevices
// folder, made by ln, which Wine starts like any program.
class MappedDrive {
 public:
  explicit MappedDrive(const std::string& folder) : folder_(folder) {
    DWORD used = GetLogicalDrives();
    for (char letter = 'Y'; letter >= 'M'; --letter) {
      if (!(used & (1u << (letter - 'A')))) {
        letter_ = letter;
        break;
      }
    }
    if (letter_ == 0) return;
    if (DefineDosDeviceA(0, Device().c_str(), folder.c_str())) {
      defined_ = true;
      if (Reaches()) return;
    }
    linkPath_ = WineLinkPath();
    if (!linkPath_.empty() && RunUnix("ln -sfn '" + UnixPath(folder) + "' '" +
                                      linkPath_ + "'")) {
      linked_ = true;
      WaitFor(true);
    }
  }

  ~MappedDrive() {
    if (linked_) {
      RunUnix("rm -f '" + linkPath_ + "'");
      WaitFor(false);
    }
    if (defined_)
      DefineDosDeviceA(DDD_REMOVE_DEFINITION, Device().c_str(), NULL);
  }

  // "Q:\" when the drive reaches the folder, else empty.
  std::string Root() const {
    return Reaches() ? Device() + "\\" : std::string();
  }

 private:
  std::string Device() const { return std::string(1, letter_) + ":"; }

  // The marker file tells that the drive leads to the folder and not
  // somewhere else.
  bool Reaches() const {
    if (letter_ == 0) return false;
    std::string marker = Device() + "\\drive marker";
    return GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  void WaitFor(bool reachable) const {
    PollUntil(5000, [&] { return Reaches() == reachable; }, 50);
  }

  std::string WineLinkPath() const {
    char prefix[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
      // Wine's default prefix when none is named.
      char home[MAX_PATH];
      length = GetEnvironmentVariableA("HOME", home, MAX_PATH);
      if (length == 0 || length >= MAX_PATH || home[0] != '/')
        return std::string();
      snprintf(prefix, sizeof prefix, "%s/.wine", home);
    }
    std::string letter(1, char(letter_ - 'A' + 'a'));
    return std::string(prefix) + "/dosdevices/" + letter + ":";
  }

  std::string folder_;
  char letter_ = 0;
  bool defined_ = false;
  bool linked_ = false;
  std::string linkPath_;
};
