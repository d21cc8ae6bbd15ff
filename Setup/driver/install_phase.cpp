// The install phase: the worker installs on its own thread while the main
// thread keeps the backdrop painted, then the final page reports the outcome.
#include "driver/driver.h"
#include "driver/setup_state.h"
#include "install/install.h"
#include "ui/page.h"

// A request to close, destroy or quit while the application manager runs
// would take the backdrop (and the user's view of the progress) away, or end
// the pump before the worker has finished: such messages go on as WM_NULL.
static void DispatchFiltered(MSG* message) {
  if (message->message == WM_DESTROY || message->message == WM_CLOSE ||
      message->message == WM_QUIT) {
    message->message = WM_NULL;
  }
  DispatchMessageW(message);
}

static int WorkerHasEnded(HANDLE worker) {
  return WaitForSingleObject(worker, 0) == WAIT_OBJECT_0;
}

// What wakes the pump: every kind of message Windows has had since XP.
// QS_ALLINPUT as the Windows 8 headers define it adds QS_TOUCH and
// QS_POINTER, which Windows 7 and earlier refuse: there the wait fails at
// once and the backdrop would not be painted while the worker runs.
static const DWORD kPumpWakeMask = QS_KEY | QS_MOUSE | QS_RAWINPUT |
                                   QS_POSTMESSAGE | QS_TIMER | QS_PAINT |
                                   QS_HOTKEY | QS_SENDMESSAGE;

// Dispatches the main thread's messages while the worker runs: first every
// message already queued, then a wait for the worker's end or for input
// that arrived since, so the final page follows the worker's end at once
// rather than at the next message. The wait is for new input only (no
// MWMO_INPUTAVAILABLE): input that is there but that PeekMessage does not
// hand out (a message the system handles inside PeekMessage, such as
// Wine's own) must not turn the pump into a busy loop. A message fetched
// after the end is dropped undispatched. Leaves when the worker has ended
// or when the wait itself fails (WAIT_FAILED), which says nothing about
// the worker.
static void PumpWhileRunning(HANDLE worker, HWND dialog) {
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
      if (WorkerHasEnded(worker)) return;
      if (dialog != NULL && IsDialogMessageW(dialog, &message)) continue;
      DispatchFiltered(&message);
    }
    DWORD woken = MsgWaitForMultipleObjectsEx(1, &worker, INFINITE,
                                              kPumpWakeMask, 0);
    if (woken != WAIT_OBJECT_0 + 1) return;
  }
}

void AwaitWorker(HANDLE worker, HWND dialog) {
  PumpWhileRunning(worker, dialog);
  // installOk is the worker's until its thread has ended; whatever made the
  // pump leave, the final page reads it only after that end.
  WaitForSingleObject(worker, INFINITE);
}

void RunServed(LPTHREAD_START_ROUTINE routine, HWND dialog) {
  DWORD threadId;
  HANDLE thread = CreateThread(NULL, 0, routine, NULL, 0, &threadId);
  if (thread != NULL) {
    AwaitWorker(thread, dialog);
    CloseHandle(thread);
  } else {
    routine(NULL);
  }
}

void RunInstallPhase() {
  OfferSplitMend();
  DWORD threadId;
  HANDLE worker = CreateThread(NULL, 0, InstallWorker, NULL, 0, &threadId);
  if (worker != NULL) {
    AwaitWorker(worker, NULL);
    if (setupState.appManagerMissing) OfferDeviceCopy();
  } else {
    // Without a worker nothing was installed; say so on the final page
    // instead of waiting for an end that never comes.
    setupState.installOk = 0;
  }
  ShowPage(IDD_PAGE_FINAL);
  if (worker != NULL) CloseHandle(worker);
}
