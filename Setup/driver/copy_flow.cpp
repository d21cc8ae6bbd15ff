// The way out when no application manager is found: the files for the
// device copied to a folder or storage card, from which the user installs
// them on the device.
#include "config/settings.h"
#include "config/texts.h"
#include "driver/box_text.h"
#include "driver/driver.h"
#include "driver/setup_state.h"
#include "install/device_files.h"
#include "install/install.h"
#include "res/resource.h"
#include "ui/copy_dialogs.h"

// A buffer for texts read from setup.ini and a list of paths.
enum { kTextSize = 2 * kSettingTextSize + (kDeviceFileMax + 2) * kCopyPathSize };

// Shows text in a box like the worker's failure boxes and releases it.
// Returns the button chosen.
static int FailureBox(Text* text, UINT buttons) {
  int answer = ShowFailureBox(text->chars, buttons);
  HeapFree(GetProcessHeap(), 0, text->chars);
  return answer;
}

// The set-up message with the offer after it; Yes takes the offer.
static int UserTakesTheOffer() {
  Text text;
  if (!NewText(&text, kTextSize)) return 0;
  AppendFixedText(&text, kFixedSetUpActiveSync);
  Append(&text, kBlankLine);
  AppendFixedText(&text, kFixedCopyOffer);
  return FailureBox(&text, MB_YESNO) == IDYES;
}

// What went wrong with which file, and why.
static void ReportCopyFailure(const CopyFailure* failure) {
  Text text;
  if (!NewText(&text, kTextSize)) return;
  AppendFixedText(&text, kFixedCopyFailed);
  Append(&text, kBlankLine);
  Append(&text, failure->path);
  Append(&text, kLineBreak);
  if (failure->problem == kCopyNoKeys) {
    AppendFixedText(&text, kFixedCopyNoKeys);
  } else {
    AppendReason(&text, failure->error);
  }
  FailureBox(&text, MB_OK);
}

// The files to copy and the copy's course, shared with its thread, which
// alone writes them until its end.
static DeviceFiles deviceFiles;
static struct {
  wchar_t folder[kCopyPathSize];  // as the user gave it
  wchar_t shown[kCopyPathSize];   // its full path
  HWND progress;
  CopyFailure failure;
  int copied;
} copyJob;

static void PostProgress(const wchar_t* name, unsigned permille) {
  PostMessageW(copyJob.progress, kCopyProgressMessage, permille,
               (LPARAM)name);
}

static DWORD WINAPI CopyThread(LPVOID parameter) {
  (void)parameter;
  copyJob.copied = CopyDeviceFiles(&deviceFiles, copyJob.folder, PostProgress,
                                   copyJob.shown, &copyJob.failure);
  return 0;
}

static int CopyWithProgress() {
  copyJob.progress = OpenProgressWindow(IDD_COPY_PROGRESS);
  // The first file's name stands there from the start.
  if (deviceFiles.count > 0) PostProgress(deviceFiles.files[0].name, 0);
  RunServed(CopyThread);
  if (copyJob.progress != NULL) DestroyWindow(copyJob.progress);
  return copyJob.copied;
}

// The final page's text: [donedlg] textcopied (else [texts]', else
// English), a blank line, the folder and each file's name on a line.
static void MakeCopiedReport() {
  Text text;
  if (!NewText(&text, kTextSize)) return;
  wchar_t* words = ReadSettingText("donedlg", "textcopied");
  if (words[0] != 0) {
    Append(&text, words);
  } else {
    AppendFixedText(&text, kFixedTextCopied);
  }
  ReleaseSettingText(words);
  Append(&text, kBlankLine);
  Append(&text, copyJob.shown);
  for (int i = 0; i < deviceFiles.count; ++i) {
    Append(&text, kLineBreak);
    Append(&text, deviceFiles.files[i].name);
  }
  setupState.copiedReport = text.chars;
}

void OfferDeviceCopy() {
  if (!UserTakesTheOffer()) return;
  FirstRemovableDrive(copyJob.folder);
  if (!AskCopyFolder(copyJob.folder, kCopyPathSize)) return;
  if (!CollectDeviceFiles(&deviceFiles, &copyJob.failure) ||
      !CopyWithProgress()) {
    ReportCopyFailure(&copyJob.failure);
    return;
  }
  MakeCopiedReport();
}
