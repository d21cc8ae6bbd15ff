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
// ended, even when waiting on it together with the queue fails.
void AwaitWorker(HANDLE worker);

// Runs the installation worker while keeping the backdrop's messages
// flowing, then shows the final page. Returns when that page has closed.
void RunInstallPhase();
