// The setup layer of the automation driver, on top of the general library
// (automation.h): what is particular to setup.exe. Its resource names
// (res/resource.h) and the table of component boxes, its captions, where the
// programs under test lie, ActiveSync's registration and the application
// manager stand-in, starting setup.exe, telling its backdrop, pages and
// message boxes apart, and the setup.ini writer. Used by the Wine tests (with
// the fixtures of setup_fixture.h), the demo and preview walks and the bench.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "automation.h"
#include "res/resource.h"

// Check box of component n at index n - 1; the numbers are not ascending.
const int kComponentBoxes[5] = {IDC_COMPONENT1, IDC_COMPONENT2, IDC_COMPONENT3,
                                IDC_COMPONENT4, IDC_COMPONENT5};

// Captions: the backdrop's and the pages', the cancel question's and the
// worker's failure boxes'.
const char kSetupTitle[] = "Quorvane Setup";
const char kCancelCaption[] = "Installation Cancelled";
const char kFailCaption[] = "Installation Failed";
// The backdrop's window class.
const char kBackdropClass[] = "SETUP";

// Where the build put the programs under test (next to this program).
const char* SetupExePath();    // setup.exe
const char* StandInExePath();  // CeAppMgr.exe, the application manager stand-in

// ActiveSync registration: HKLM\SOFTWARE\Microsoft\Windows CE Services.
// HKLM\SOFTWARE has a 64-bit and a 32-bit view on 64-bit Windows (and in
// Wine's 64-bit prefix); each build of setup.exe reads its own view first, a
// 32-bit ActiveSync writes the 32-bit one. The own view is that of the
// target these tests are built for, which is setup.exe's too. On 32-bit
// Windows both flags are ignored and there is one view.
enum RegistryView { kView64 = KEY_WOW64_64KEY, kView32 = KEY_WOW64_32KEY };
#ifdef _WIN64
const RegistryView kOwnView = kView64, kOtherView = kView32;
#else
const RegistryView kOwnView = kView32, kOtherView = kView64;
#endif
void RemoveActiveSyncKey();  // no key at all, in either view
// Leaves the registry naming no application manager wherever setup.exe
// looks for one: ActiveSync's key and App Paths' CEAPPMGR.EXE, both views.
// The Windows folder's WindowsMobile is the machine's own: a test that
// needs none there checks for it (install_run.h, kWindowsKeepsOne).
void MakeNoAppManager();
void SetActiveSyncKeyWithoutValue(RegistryView view = kOwnView);  // key, no InstalledDir
void SetInstalledDir(const char* folder, RegistryView view = kOwnView);  // REG_SZ
void SetInstalledDir(const wchar_t* folder);  // REG_SZ in UTF-16, own view
void SetInstalledDirRaw(DWORD type, const void* data, DWORD size,
                        RegistryView view = kOwnView);
// Copies the stand-in into folder\CeAppMgr.exe and registers folder.
void InstallStandIn(const char* folder, RegistryView view = kOwnView);
// Copies the stand-in into folder\CeAppMgr.exe, registering nothing.
bool CopyStandIn(const char* folder);

// The application manager's other registration: the default value of
// HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\CEAPPMGR.EXE,
// its full path. Wine keeps one key for both views (the 32-bit view's
// App Paths is a link to the 64-bit one); Windows may keep two.
void RemoveAppPathKey();  // the CEAPPMGR.EXE key, in both views
// Writes the default value (REG_SZ or REG_EXPAND_SZ) in view.
void SetAppPath(DWORD type, const char* value, RegistryView view = kOwnView);
// The default value as view shows it; empty when there is none.
std::string ReadAppPath(RegistryView view);
// The folder where Windows Mobile Device Center keeps CeAppMgr.exe: the
// Windows folder's WindowsMobile.
std::string WindowsMobileFolder();
// Control file read by the stand-in on each run (folder\ceappmgr.ctl):
// lines "exit=N", "sleep=MS", "removeon=RUN" (delete InstalledDir during
// that 1-based run), "hold=NAME" (wait until the named event NAME is set),
// "crash". Empty text: exit 0 at once.
void SetStandInControl(const char* folder, const char* text);
// The stand-in's log (folder\ceappmgr.log): for each run, when it starts,
// two lines, each ended by a bare "\n": "cmd=<GetCommandLineA>" and
// "cwd=<current directory>"; then, when it ends by itself (not by a crash or
// a kill), the line "end". Returns the number of runs logged (0 when there
// is no log) and copies the log into buffer.
int ReadStandInLog(const char* folder, char* buffer, int size);
// The line the stand-in logs when a run ends by itself.
const char kLoggedEnd[] = "end\n";

// A run of setup.exe: the process, in a job with every stand-in it starts.
typedef ProcessRun SetupRun;

// Starts setup.exe with the current directory `folder` and the given extra
// command line text (may be NULL) and show command (STARTF_USESHOWWINDOW).
// Returns false when it could not be started. From here on WaitIdle probes
// through the pages' marker controls.
bool StartSetup(SetupRun* run, const char* folder, const char* arguments = NULL,
                WORD showCommand = SW_SHOWNORMAL);
// The same in a folder named in UTF-16.
bool StartSetup(SetupRun* run, const wchar_t* folder);

// The backdrop: the visible top-level window of class "SETUP" of the process.
HWND WaitForBackdrop(SetupRun* run, DWORD timeoutMs = 15000);
// A page: a visible top-level dialog of the process holding a control with
// the marker number (IDD_PAGE_INFO ... IDD_PAGE_CONFIRM, each page's marker
// is numbered like its template). Returns once the page has settled
// (WaitIdle); null on time-out or once the process has ended.
HWND WaitForPage(SetupRun* run, int marker, DWORD timeoutMs = 15000);
// Which page window is: the number of the marker control it holds (the
// page's template number), or 0 when it is no page. The copy's folder
// dialog and progress window and the connection services' progress window
// count as pages here (IDD_COPY_FOLDER, IDD_COPY_PROGRESS,
// IDD_SERVICE_PROGRESS): they carry markers too.
int PageOf(HWND window);
// A message box: a visible top-level dialog of the process with the caption
// that is not a page (the worker's boxes have no owner); a null caption
// takes any, as a folder's [texts] may caption its boxes in any language.
// Null on time-out.
HWND WaitForMessageBox(SetupRun* run, const char* caption,
                       DWORD timeoutMs = 15000);

// A setup.ini held in memory. Sections and keys keep the order in which
// they were first set; setting a key again replaces its value.
class SetupIni {
 public:
  void Set(const char* section, const char* key, const std::string& value);
  void Set(const char* section, const char* key, int value);
  void SetColour(const char* section, const char* prefix, int red, int green,
                 int blue);
  std::string Text() const;
  // The same text in UTF-16, the values read as UTF-8: for a setup.ini
  // saved as UTF-16 LE (WriteUtf16File), which holds any script.
  std::wstring WideText() const;

 private:
  typedef std::vector<std::pair<std::string, std::string>> Keys;
  std::vector<std::pair<std::string, Keys>> sections_;
};
