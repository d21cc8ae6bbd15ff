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

// Shows text in a box owned by the backdrop (BackdropBox) and releases it.
// Returns the button chosen.
static int CopyBox(Text* text, const wchar_t* caption, UINT style) {
  int answer = BackdropBox(text->chars, caption, style);
  HeapFree(GetProcessHeap(), 0, text->chars);
  return answer;
}

// The set-up message with the offer after it, a question; Yes takes the
// offer.
static int UserTakesTheOffer() {
  Text text;
  if (!NewText(&text, kTextSize)) return 0;
  AppendFixedText(&text, kFixedSetUpActiveSync);
  Append(&text, kBlankLine);
  AppendFixedText(&text, kFixedCopyOffer);
  return CopyBox(&text, setupState.windowTitle, MB_ICONQUESTION | MB_YESNO) ==
         IDYES;
}

// The words for each problem of a file; kFixedTextCount: the system's
// reason.
static const FixedText kProblemWords[] = {
    kFixedTextCount,        // kCopyDone
    kFixedTextCount,        // kCopySystemError
    kFixedCopyNoKeys,       // kCopyNoKeys
    kFixedCopyNameTwice,    // kCopyNameTwice
    kFixedCopyNameRefused,  // kCopyNameRefused
    kFixedCopyInProduct,    // kCopyInProduct
    kFixedCopyFolderTooLong,  // kCopyFolderTooLong
    kFixedTextCount,        // kCopyStopped, never reported
    kFixedCopyNotFolder,    // kCopyNotFolder
    kFixedCopyNoRoom,       // kCopyNoRoom
    kFixedCopyTooLarge,     // kCopyFileTooLarge
};

// The bar moves in steps of this many thousandths: a few dozen moves for
// the whole copy, not a message per chunk.
enum { kProgressStep = kCopyProgressRange / 40 };

// The files to copy and the copy's course, shared with its thread, which
// alone writes them until its end.
static DeviceFiles deviceFiles;
static struct {
  wchar_t folder[kCopyPathSize];  // as the user gave it
  wchar_t shown[kCopyPathSize];   // its full path
  HWND progress;
  ULONGLONG total;                // the bytes of all the files
  int postedFile;                 // the file and share last posted
  unsigned postedShare;
  CopyFailure failure;
  int copied;
} copyJob;

// What went wrong with which file (and the other file or the name), and
// why.
static void ReportCopyFailure(const CopyFailure* failure) {
  Text text;
  if (!NewText(&text, kTextSize)) return;
  AppendFixedText(&text, kFixedCopyFailed);
  Append(&text, kBlankLine);
  Append(&text, failure->path);
  Append(&text, kLineBreak);
  if (failure->other[0] != 0) {
    Append(&text, failure->other);
    Append(&text, kLineBreak);
  }
  FixedText words = (unsigned)failure->problem < sizeof kProblemWords /
                                                     sizeof kProblemWords[0]
                        ? kProblemWords[failure->problem]
                        : kFixedTextCount;
  if (words != kFixedTextCount) {
    // The room's words hold the bytes (a volume that filled up between the
    // check on this thread and the copy's own).
    AppendFixedTextWithNumber(&text, words, failure->bytes);
  } else {
    AppendReason(&text, failure->error);
  }
  CopyBox(&text, NULL, MB_ICONERROR | MB_OK);
}

// Whether the folder given may take the files; else a box says why and the
// user chooses again (returns 0), or, where the folder is not the cause,
// the failure is reported (returns -1).
static int FolderTakesTheFiles() {
  CopyFailure* failure = &copyJob.failure;
  if (CheckCopyFolder(&deviceFiles, copyJob.folder, copyJob.shown, failure)) {
    return 1;
  }
  // Refusals the user can mend by choosing another folder (or, for the
  // room, by making some); the rest fail the copy.
  CopyProblem problem = failure->problem;
  if (problem != kCopyInProduct && problem != kCopyFolderTooLong &&
      problem != kCopyNoRoom && problem != kCopyFileTooLarge) {
    ReportCopyFailure(failure);
    return -1;
  }
  Text text;
  if (NewText(&text, kTextSize)) {
    AppendFixedTextWithNumber(&text, kProblemWords[problem], failure->bytes);
    Append(&text, kBlankLine);
    Append(&text, failure->path);
    if (failure->other[0] != 0) {
      Append(&text, kLineBreak);
      Append(&text, failure->other);
    }
    CopyBox(&text, setupState.windowTitle, MB_ICONEXCLAMATION | MB_OK);
  }
  return 0;
}

static void PostProgress(int file, unsigned share) {
  copyJob.postedFile = file;
  copyJob.postedShare = share;
  PostMessageW(copyJob.progress, kCopyProgressMessage,
               MAKEWPARAM(share, file + 1),
               (LPARAM)deviceFiles.files[file].name);
}

// Posts where the copy has got to when it starts a file or has moved a step
// on; tells the copy to stop when the user has asked to.
static int TellProgress(int file, ULONGLONG done) {
  unsigned share = kCopyProgressRange;
  if (done < copyJob.total) {
    share = (unsigned)(done * kCopyProgressRange / copyJob.total);
  }
  if (file != copyJob.postedFile ||
      share >= copyJob.postedShare + kProgressStep ||
      (share == kCopyProgressRange && copyJob.postedShare != share)) {
    PostProgress(file, share);
  }
  return !CopyStopAsked();
}

static DWORD WINAPI CopyThread(LPVOID parameter) {
  (void)parameter;
  copyJob.copied = CopyDeviceFiles(&deviceFiles, copyJob.folder, TellProgress,
                                   copyJob.shown, &copyJob.failure);
  return 0;
}

// Copies on a thread of its own while the backdrop and the progress window
// are served; without a thread, on this one. The thread starts once the
// window that can stop it is there.
static int CopyWithProgress() {
  copyJob.total = DeviceFilesSize(&deviceFiles);
  DWORD threadId;
  HANDLE thread =
      CreateThread(NULL, 0, CopyThread, NULL, CREATE_SUSPENDED, &threadId);
  copyJob.progress =
      OpenProgressWindow(IDD_COPY_PROGRESS, deviceFiles.count, thread);
  // The first file's name stands there from the start.
  if (deviceFiles.count > 0) PostProgress(0, 0);
  if (thread != NULL) {
    ResumeThread(thread);
    AwaitWorker(thread, copyJob.progress);
    CloseHandle(thread);
  } else {
    CopyThread(NULL);
  }
  if (copyJob.progress != NULL) DestroyWindow(copyJob.progress);
  return copyJob.copied;
}

// A path on a line of its own, read left to right also where the setup
// reads right to left: a path's leading or trailing separator would else
// take the paragraph's direction ("E:\" shown as "\:E"). The marks stand
// only in the read-only list, never in a text the user edits.
static void AppendPathLine(Text* text, const wchar_t* path) {
  static const wchar_t kLeftToRight[] = {0x202A, 0};  // LEFT-TO-RIGHT EMBEDDING
  static const wchar_t kEnd[] = {0x202C, 0};          // POP DIRECTIONAL FORMATTING
  int marked = setupState.boxReading != 0;
  if (marked) Append(text, kLeftToRight);
  Append(text, path);
  if (marked) Append(text, kEnd);
}

// The final page's text: [donedlg] textcopied (else [texts]', else
// English), a blank line, the folder and each file's name on a line. After
// a stopped copy [texts] copystopped, and only the files put in place.
static void MakeCopiedReport(int stopped) {
  Text text;
  if (!NewText(&text, kTextSize)) return;
  wchar_t* words = ReadSettingText("donedlg", "textcopied");
  if (stopped) {
    AppendFixedText(&text, kFixedCopyStopped);
  } else if (words[0] != 0) {
    Append(&text, words);
  } else {
    AppendFixedText(&text, kFixedTextCopied);
  }
  ReleaseSettingText(words);
  Append(&text, kBlankLine);
  AppendPathLine(&text, copyJob.shown);
  int listed = stopped ? copyJob.failure.placed : deviceFiles.count;
  for (int i = 0; i < listed; ++i) {
    Append(&text, kLineBreak);
    AppendPathLine(&text, deviceFiles.files[i].name);
  }
  setupState.copiedReport = text.chars;
}

void OfferDeviceCopy() {
  if (!UserTakesTheOffer()) return;
  FirstRemovableDrive(copyJob.folder);
  // The files are found again for each folder given: a name's file may
  // have changed while the user chose.
  for (;;) {
    if (!AskCopyFolder(copyJob.folder, kCopyPathSize)) return;
    if (!CollectDeviceFiles(&deviceFiles, &copyJob.failure)) {
      ReportCopyFailure(&copyJob.failure);
      return;
    }
    int takes = FolderTakesTheFiles();
    if (takes < 0) return;
    if (takes > 0) break;
  }
  if (CopyWithProgress()) {
    MakeCopiedReport(0);
  } else if (copyJob.failure.problem == kCopyStopped) {
    MakeCopiedReport(1);
  } else {
    ReportCopyFailure(&copyJob.failure);
  }
}
