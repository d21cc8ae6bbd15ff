// Windows Mobile Device Center's two connection services, RapiMgr and
// WcesComm: whether this Windows runs them split apart (which stops them
// reaching devices), and the mend, SvcHostSplitDisable = 1 in each one's
// key and a restart. Nothing else of the services or the system is touched.
#pragma once

#include <windows.h>

#include "install/split_choice.h"

// The services' names, as the service manager and their keys know them.
extern const wchar_t* const kSplitServiceNames[kSplitServiceCount];

// The longest wait for one service to stop or to run.
enum { kServiceWaitMs = 30000 };

// Reads the Windows version and each service's state into services (no
// rights beyond the user's, nothing changed). Returns OffersSplitMend's
// answer.
int ReadSplitState(SplitService* services);

// What stopped the mend: the service (an index into kSplitServiceNames) and
// the system's error; ERROR_SERVICE_REQUEST_TIMEOUT when the service did not
// reach its state within kServiceWaitMs.
struct MendFailure {
  int service;
  DWORD error;
};

// Called with a service's name as its mend begins.
typedef void (*MendProgress)(const wchar_t* name);

// For each service that exists, in order: writes the value, then stops it
// when it is not stopped and starts it, each wait bounded. Stops at the
// first failure, into *failure. Returns 1 when every service was mended.
// Any thread; the waits block it.
int MendSplitServices(const SplitService* services, MendProgress progress,
                      MendFailure* failure);
