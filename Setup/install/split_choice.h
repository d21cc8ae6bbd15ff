// Whether Windows Mobile Device Center's connection services need to be set
// to run together, from the Windows version and what each service shows:
// built without Windows so that the host tests can run it under the
// sanitizers.
#pragma once

// What setup.exe read of one connection service (RapiMgr, WcesComm).
struct SplitService {
  int exists;        // the service manager knows it
  int splitDisabled; // its key holds SvcHostSplitDisable = 1 (REG_DWORD)
};

enum { kSplitServiceCount = 2 };

// Whether this Windows runs each service of a shared svchost group in a
// process of its own: Windows 10 version 1703 (build 15063) and later,
// Windows 11 (major 10, build 22000 on) included.
int SplitsServiceHosts(unsigned major, unsigned build);

// Whether to offer the mend: on such a Windows, at least one service exists
// and one that exists lacks the value. Absent services (Windows makes them
// when a device is first docked) can be mended neither now nor later here.
int OffersSplitMend(int splits, const SplitService* services, int count);
