// The installation worker: one application manager run per component,
// strictly one after another, in slot order, or one run for them all
// ([general] onerun=1). It alone tells the user how a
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

// No owner: the box belongs to the thread that shows it and blocks only it,
// while the main thread (or its pump) keeps the backdrop painted.
int ShowFailureBox(const wchar_t* text, UINT buttons) {
  wchar_t* caption = ReadFixedText(kFixedFailedCaption);
  int answer = MessageBoxW(NULL, text, caption,
                           MB_ICONERROR | buttons | setupState.boxReading);
  ReleaseSettingText(caption);
  return answer;
}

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
  ShowFailureBox(text, MB_OK);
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

// Whether slot i is to be handed over: selected, and naming a description
// file. A name that did not fit its slot is left empty but must not read as
// "nothing to install", which would report success. The mask is read
// afresh every time; the main thread no longer changes it, but nothing here
// relies on a copy taken earlier.
static int ToInstall(int i) {
  const ComponentSlot* slot = &setupState.components[i];
  return (setupState.selectionMask & componentBits[i]) &&
         (slot->iniName[0] != '\0' || slot->iniNameTooLong);
}

// Hands one slot to the application manager; a failure has been shown by
// the time this returns.
static LaunchResult InstallComponent(const ComponentSlot* slot) {
  wchar_t argument[kArgumentSize];
  const wchar_t* arguments[1] = {argument};
  LaunchResult failure;
  if (!BuildSlotArgument(slot, argument, &failure)) {
    ReportLaunch(failure);
    return failure;
  }
  return RunAppManager(arguments, 1, ReportLaunch);
}

static_assert((int)kArgumentsMax == (int)kComponentCount,
              "one run must take every component's description file");

// [general] onerun=1: every component to install in one run, in slot
// order, so that the device's user is asked once. Each path is built
// before anything starts, and a failure shown by the time this returns.
// Nothing to install: kLaunched, nothing started.
static LaunchResult InstallInOneRun() {
  wchar_t argument[kComponentCount][kArgumentSize];
  const wchar_t* arguments[kComponentCount];
  int count = 0;
  for (int i = 0; i < kComponentCount; ++i) {
    if (!ToInstall(i)) continue;
    LaunchResult failure;
    if (!BuildSlotArgument(&setupState.components[i], argument[count],
                           &failure)) {
      ReportLaunch(failure);
      return failure;
    }
    arguments[count] = argument[count];
    ++count;
  }
  return count == 0 ? kLaunched
                    : RunAppManager(arguments, count, ReportLaunch);
}

DWORD WINAPI InstallWorker(LPVOID parameter) {
  (void)parameter;
  if (ReadSettingInt("general", "onerun") == 1) {
    setupState.installOk = InstallInOneRun() == kLaunched;
    return 0;
  }
  for (int i = 0; i < kComponentCount; ++i) {
    if (!ToInstall(i)) continue;
    setupState.installOk =
        InstallComponent(&setupState.components[i]) == kLaunched;
    if (!setupState.installOk) break;
  }
  return 0;
}
