// Windows Mobile Device Center's connection services on Windows 10 1703 and
// later: run split apart they never reach the device, and the application
// manager only queues the install for a connection that never comes. With
// the vendor's opt-in, the user is offered the mend before the first run.
#include "config/settings.h"
#include "config/texts.h"
#include "driver/box_text.h"
#include "driver/driver.h"
#include "driver/setup_state.h"
#include "install/install.h"
#include "install/split_services.h"
#include "res/resource.h"
#include "ui/copy_dialogs.h"

// What was read and the mend's course, shared with its thread, which alone
// writes them until its end.
static SplitService services[kSplitServiceCount];
static struct {
  HWND progress;
  MendFailure failure;
  int mended;
} mendJob;

static void PostService(const wchar_t* name) {
  PostMessageW(mendJob.progress, kCopyProgressMessage, 0, (LPARAM)name);
}

static DWORD WINAPI MendThread(LPVOID parameter) {
  (void)parameter;
  mendJob.mended = MendSplitServices(services, PostService, &mendJob.failure);
  return 0;
}

static int UserWantsMend() {
  wchar_t* text = ReadFixedText(kFixedServicesAsk);
  int answer =
      BackdropBox(text, setupState.windowTitle, MB_ICONQUESTION | MB_YESNO);
  ReleaseSettingText(text);
  return answer == IDYES;
}

// The failure's words, then the service's name and the system's reason.
static void ReportMendFailure() {
  Text text;
  if (!NewText(&text, kSettingTextSize + 600)) return;
  AppendFixedText(&text, kFixedServicesFailed);
  Append(&text, kBlankLine);
  Append(&text, kSplitServiceNames[mendJob.failure.service]);
  Append(&text, kLineBreak);
  AppendReason(&text, mendJob.failure.error);
  BackdropBox(text.chars, setupState.windowTitle, MB_ICONEXCLAMATION);
  HeapFree(GetProcessHeap(), 0, text.chars);
}

void OfferSplitMend() {
  if (ReadSettingInt("general", "devicecenter") != 1 ||
      !AppManagerIsThere() || !ReadSplitState(services) || !UserWantsMend()) {
    return;
  }
  mendJob.progress = OpenProgressWindow(IDD_SERVICE_PROGRESS, 0, NULL);
  RunServed(MendThread, mendJob.progress);
  if (mendJob.progress != NULL) DestroyWindow(mendJob.progress);
  if (!mendJob.mended) ReportMendFailure();
}
