// The course of a setup run on the main thread once the backdrop stands:
// wizard, install phase.
#pragma once

#include <windows.h>

enum SetupOutcome { kOutcomeCancelled, kOutcomeInstall };

// Shows the wizard's pages, owned by the backdrop, until the user presses
// Install or confirms a cancel. Main thread, after the backdrop exists.
SetupOutcome RunPageSequence();

// Dispatches the main thread's messages, without close, destroy or quit
// requests, while the worker thread runs; returns only after that thread has
// ended, even when waiting on it together with the queue fails. A dialog
// given (else null) gets its keys first (Tab, Escape).
void AwaitWorker(HANDLE worker, HWND dialog);

// Runs routine on a thread of its own while the main thread's messages are
// served as AwaitWorker serves them (dialog as there); without a thread, on
// this one. Returns after routine has returned.
void RunServed(LPTHREAD_START_ROUTINE routine, HWND dialog);

// With [general] devicecenter=1, an application manager found and a Windows
// that runs Windows Mobile Device Center's connection services split apart:
// asks the user whether to set them to run together and, on Yes, does so
// with its progress shown, then tells a failure in a box. Nothing otherwise.
// Main thread, before the worker starts; once a run.
void OfferSplitMend();

// No application manager was found and setup.ini allows the copy: asks the
// user whether to copy the files for the device instead and, on Yes, asks
// for the folder, copies them on a thread of its own with its progress
// shown, and leaves the final page's report in setupState.copiedReport. A
// failure is shown in a box and leaves the report null (the failure page).
// Main thread, after the worker has ended.
void OfferDeviceCopy();

// Runs the installation worker while keeping the backdrop's messages
// flowing, then shows the final page. Returns when that page has closed.
void RunInstallPhase();
