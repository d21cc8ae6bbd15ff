// The installation worker: one application manager run per component,
// strictly one after another, in slot order. It alone tells the user how a
// component failed and alone writes setupState.installOk.
#include "config/settings.h"
#include "config/texts.h"
#include "driver/setup_state.h"
#include "install/command_line.h"
#include "install/install.h"

struct LaunchMessage {
  LaunchResult result;
  FixedText text;  // kFixedTextCount: nothing to say
};

// What the user is told for each result, one row per result in enum order.
static constexpr LaunchMessage kLaunchMessages[] = {
    {kLaunched, kFixedTextCount},
    {kActiveSyncNotSetUp, kFixedSetUpActiveSync},
    {kCannotStart, kFixedReinstallActiveSync},
    {kNameOverSlot, kFixedNameTooLong},
    {kNameNotValid, kFixedNameNotValid},
    {kPathTooLong, kFixedPathTooLong},
    {kFolderNameUnreadable, kFixedFolderName},
    {kAppManagerNameUnreadable, kFixedReinstallActiveSync},
};

static constexpr bool EveryResultHasItsRow() {
  if (sizeof(kLaunchMessages) / sizeof(kLaunchMessages[0]) !=
      kLaunchResultCount) {
    return false;
  }
  for (int i = 0; i < kLaunchResultCount; ++i) {
    if (kLaunchMessages[i].result != i) return false;
    if ((kLaunchMessages[i].text == kFixedTextCount) != (i == kLaunched)) {
      return false;
    }
  }
  return true;
}
static_assert(EveryResultHasItsRow(),
              "kLaunchMessages needs one row per LaunchResult, in its order, "
              "with a text for every failure");

// No owner: the box belongs to the worker thread and blocks only it, while
// the main thread keeps the backdrop painted.
// With [general] copyfallback=1 a missing application manager is not told
// here: the install phase offers to copy the device files instead.
static void ReportLaunch(LaunchResult result) {
  if (result == kActiveSyncNotSetUp &&
      ReadSettingInt("general", "copyfallback") == 1) {
    setupState.appManagerMissing = 1;
    return;
  }
  FixedText which = kLaunchMessages[result].text;
  if (which == kFixedTextCount) return;
  wchar_t* text = ReadFixedText(which);
  wchar_t* caption = ReadFixedText(kFixedFailedCaption);
  MessageBoxW(NULL, text, caption, MB_ICONERROR | setupState.boxReading);
  ReleaseSettingText(caption);
  ReleaseSettingText(text);
}

// Builds the quoted full path of the slot's description file from the
// current directory as it is now. Returns 0, with the reason in *failure,
// when there is none to hand over.
static int BuildSlotArgument(const ComponentSlot* slot, wchar_t* argument,
                             LaunchResult* failure) {
  if (slot->iniNameTooLong) {
    *failure = kNameOverSlot;
    return 0;
  }
  wchar_t directory[kArgumentSize];
  DWORD length = GetCurrentDirectoryW(kArgumentSize, directory);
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
  wchar_t argument[kArgumentSize];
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
