// The installation worker: one application manager run per component,
// strictly one after another, in slot order. It alone tells the user how a
// component failed and alone writes setupState.installOk.
#include "driver/setup_state.h"
#include "install/command_line.h"
#include "install/install.h"

static const char kSetUpActiveSyncText[] =
    "Please set up Active Sync on this computer and then re-start this "
    "installation";
static const char kReinstallActiveSyncText[] =
    "Please re-install Active Sync on this computer and then re-start this "
    "installation";
// Only the vendor can shorten a name in setup.ini; moving the files would
// not help the user.
static const char kNameOverSlotText[] =
    "The name of a component's description file is too long: setup.ini gives "
    "it more than 254 characters. Please obtain a corrected copy of this "
    "installation from its supplier";
static const char kNameNotValidText[] =
    "The name of a component's description file is not valid. Please obtain "
    "a new copy of this installation";
static const char kPathTooLongText[] =
    "The path of a component's description file is too long. Please copy "
    "the installation files to a folder with a shorter path and then "
    "re-start this installation";

struct LaunchMessage {
  LaunchResult result;
  const char* text;  // null: nothing to say
};

// What the user is told for each result, one row per result in enum order.
static constexpr LaunchMessage kLaunchMessages[] = {
    {kLaunched, NULL},
    {kActiveSyncNotSetUp, kSetUpActiveSyncText},
    {kCannotStart, kReinstallActiveSyncText},
    {kNameOverSlot, kNameOverSlotText},
    {kNameNotValid, kNameNotValidText},
    {kPathTooLong, kPathTooLongText},
};

static constexpr bool EveryResultHasItsRow() {
  if (sizeof(kLaunchMessages) / sizeof(kLaunchMessages[0]) !=
      kLaunchResultCount) {
    return false;
  }
  for (int i = 0; i < kLaunchResultCount; ++i) {
    if (kLaunchMessages[i].result != i) return false;
    if ((kLaunchMessages[i].text == NULL) != (i == kLaunched)) return false;
  }
  return true;
}
static_assert(EveryResultHasItsRow(),
              "kLaunchMessages needs one row per LaunchResult, in its order, "
              "with a text for every failure");

// No owner: the box belongs to the worker thread and blocks only it, while
// the main thread keeps the backdrop painted.
static void ReportLaunch(LaunchResult result) {
  const char* text = kLaunchMessages[result].text;
  if (text != NULL) {
    MessageBoxA(NULL, text, "Installation Failed", MB_ICONERROR);
  }
}

// Builds the quoted full path of the slot's description file from the
// current directory as it is now. Returns 0, with the reason in *failure,
// when there is none to hand over.
static int BuildSlotArgument(const ComponentSlot* slot, char* argument,
                             LaunchResult* failure) {
  if (slot->iniNameTooLong) {
    *failure = kNameOverSlot;
    return 0;
  }
  char directory[kArgumentSize];
  DWORD length = GetCurrentDirectoryA(kArgumentSize, directory);
  NameCheck check = kNameTooLong;
  if (length > 0 && length < kArgumentSize) {
    check = BuildArgument(argument, kArgumentSize, directory, slot->iniName);
  }
  if (check == kNameOk) return 1;
  *failure = check == kNameUnsafe ? kNameNotValid : kPathTooLong;
  return 0;
}

// Hands one slot to the application manager; a failure has been shown by
// the time this returns.
static LaunchResult InstallComponent(const ComponentSlot* slot) {
  char argument[kArgumentSize];
  LaunchResult failure;
  if (!BuildSlotArgument(slot, argument, &failure)) {
    ReportLaunch(failure);
    return failure;
  }
  return RunAppManager(argument, ReportLaunch);
}

DWORD WINAPI InstallWorker(LPVOID parameter) {
  (void)parameter;
  for (int i = 0; i < kComponentCount; ++i) {
    // The mask is read afresh for every slot; the main thread no longer
    // changes it, but nothing here relies on a copy taken earlier.
    if (!(setupState.selectionMask & componentBits[i])) continue;
    const ComponentSlot* slot = &setupState.components[i];
    // A name that did not fit its slot is left empty but must not read as
    // "nothing to install", which would report success.
    if (slot->iniName[0] == '\0' && !slot->iniNameTooLong) continue;
    setupState.installOk = InstallComponent(slot) == kLaunched;
    if (!setupState.installOk) break;
  }
  return 0;
}
