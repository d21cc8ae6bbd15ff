// The installation worker: one application manager run per component,
// strictly one after another, in slot order.
#include "driver/setup_state.h"
#include "install/command_line.h"
#include "install/install.h"

static const char kPathTooLong[] =
    "The path of a component's description file is too long. Please copy "
    "the installation files to a folder with a shorter path and then "
    "re-start this installation";
// Only the vendor can shorten a name in setup.ini; moving the files would
// not help the user.
static const char kNameOverSlot[] =
    "The name of a component's description file is too long: setup.ini gives "
    "it more than 254 characters. Please obtain a corrected copy of this "
    "installation from its supplier";
static const char kNameInvalid[] =
    "The name of a component's description file is not valid. Please obtain "
    "a new copy of this installation";

// Builds the quoted full path of the slot's description file from the
// current directory as it is now. Returns 0 after reporting a failure.
static int BuildSlotArgument(const ComponentSlot* slot, char* argument) {
  if (slot->iniNameTooLong) {
    FailInstallation(kNameOverSlot);
    return 0;
  }
  char directory[kArgumentSize];
  DWORD length = GetCurrentDirectoryA(kArgumentSize, directory);
  NameCheck check = kNameTooLong;
  if (length > 0 && length < kArgumentSize) {
    check = BuildArgument(argument, kArgumentSize, directory, slot->iniName);
  }
  if (check == kNameOk) return 1;
  FailInstallation(check == kNameUnsafe ? kNameInvalid : kPathTooLong);
  return 0;
}

DWORD WINAPI InstallWorker(LPVOID parameter) {
  (void)parameter;
  char argument[kArgumentSize];
  for (int i = 0; i < kComponentCount; ++i) {
    // The mask is read afresh for every slot; the main thread no longer
    // changes it, but nothing here relies on a copy taken earlier.
    if (!(setupState.selectionMask & componentBits[i])) continue;
    const ComponentSlot* slot = &setupState.components[i];
    // A name that did not fit its slot is left empty but must not read as
    // "nothing to install", which would report success.
    if (slot->iniName[0] == '\0' && !slot->iniNameTooLong) continue;
    if (!BuildSlotArgument(slot, argument)) break;
    RunAppManager(argument);
    if (!setupState.installOk) break;
  }
  return 0;
}
