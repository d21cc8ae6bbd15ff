// The way out when no application manager is found: the files for the
// device copied to a folder or storage card, from which the user installs
// them on the device.
#include "config/settings.h"
#include "config/texts.h"
#include "driver/driver.h"
#include "driver/setup_state.h"
#include "install/device_files.h"
#include "install/install.h"
#include "ui/copy_dialogs.h"

// A text made of pieces in a buffer of its own, cut at its size.
struct Text {
  wchar_t* chars;
  int size;
  int length;
};

// A buffer for texts read from setup.ini and a list of paths.
enum { kTextSize = 2 * kSettingTextSize + (kDeviceFileMax + 2) * kCopyPathSize };

static int NewText(Text* text) {
  text->chars = (wchar_t*)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                    kTextSize * sizeof(wchar_t));
  text->size = kTextSize;
  text->length = 0;
  return text->chars != NULL;
}

static void Append(Text* text, const wchar_t* piece) {
  int room = text->size - text->length;
  lstrcpynW(text->chars + text->length, piece, room);
  text->length += lstrlenW(text->chars + text->length);
}

static const wchar_t kBlankLine[] = L"\r\n\r\n";
static const wchar_t kLineBreak[] = L"\r\n";

static void AppendFixedText(Text* text, FixedText which) {
  wchar_t* words = ReadFixedText(which);
  Append(text, words);
  ReleaseSettingText(words);
}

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
  if (!NewText(&text)) return 0;
  AppendFixedText(&text, kFixedSetUpActiveSync);
  Append(&text, kBlankLine);
  AppendFixedText(&text, kFixedCopyOffer);
  return FailureBox(&text, MB_YESNO) == IDYES;
}

// The system's words for error, without the line break they end in.
static void AppendReason(Text* text, DWORD error) {
  wchar_t reason[512];
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error,
      0, reason, 512, NULL);
  while (length > 0 && (reason[length - 1] == '\r' ||
                        reason[length - 1] == '\n' || reason[length - 1] == ' ')) {
    --length;
  }
  if (length == 0) {
    wsprintfW(reason, L"%lu", error);
  } else {
    reason[length] = 0;
  }
  Append(text, reason);
}

// What went wrong with which file, and why.
static void ReportCopyFailure(const CopyFailure* failure) {
  Text text;
  if (!NewText(&text)) return;
  AppendFixedText(&text, kFixedCopyFailed);
  Append(&text, kBlankLine);
  Append(&text, failure->path);
  Append(&text, kLineBreak);
  if (failure->problem == kCopyNoKeys) {
    AppendFixedText(&text, kFixedCopyNoKeys);
  } else if (failure->problem == kCopyNotFolder) {
    AppendFixedText(&text, kFixedCopyNotFolder);
  } else {
    AppendReason(&text, failure->error);
  }
  FailureBox(&text, MB_OK);
}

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
  copyJob.progress = OpenCopyProgress(deviceFiles.count, thread);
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

// The final page's text: [donedlg] textcopied (else [texts]', else
// English), a blank line, the folder and each file's name on a line. After
// a stopped copy [texts] copystopped, and only the files put in place.
static void MakeCopiedReport(int stopped) {
  Text text;
  if (!NewText(&text)) return;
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
  Append(&text, copyJob.shown);
  int listed = stopped ? copyJob.failure.placed : deviceFiles.count;
  for (int i = 0; i < listed; ++i) {
    Append(&text, kLineBreak);
    Append(&text, deviceFiles.files[i].name);
  }
  setupState.copiedReport = text.chars;
}

void OfferDeviceCopy() {
  if (!UserTakesTheOffer()) return;
  FirstRemovableDrive(copyJob.folder);
  if (!AskCopyFolder(copyJob.folder, kCopyPathSize)) return;
  if (!CollectDeviceFiles(&deviceFiles, &copyJob.failure)) {
    ReportCopyFailure(&copyJob.failure);
    return;
  }
  if (CopyWithProgress()) {
    MakeCopiedReport(0);
  } else if (copyJob.failure.problem == kCopyStopped) {
    MakeCopiedReport(1);
  } else {
    ReportCopyFailure(&copyJob.failure);
  }
}
