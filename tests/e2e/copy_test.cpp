// The way out without an application manager: with [general] copyfallback=1
// the set-up message offers to copy the files for the device (the CABs the
// description files name) to a folder or storage card. The walk goes to
// Install on a machine with no application manager, answers the offer,
// gives a folder in the setup's own dialog and reads the final page; the
// copies are compared byte for byte and the product folder is checked to
// be as it was.
//
// Not driven here: the system's folder picker behind Browse, which is
// Windows' (or Wine's) own dialog; the tests only open it, close it and see
// the setup go on. The progress window is looked at with the copying
// thread held still, since a copy to a local disk passes faster than any
// look from outside.
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <commctrl.h>
#include <tlhelp32.h>

#include <map>
#include <string>
#include <vector>

#include "install_run.h"
#include "setup_driver.h"
#include "unix_shell.h"

namespace {

using namespace install_run;

const char kOffer[] =
    "Instead, the files for your device can be copied to a folder or a "
    "storage card, from which you install them on the device. Do you want "
    "to copy them now?";
const char kCopiedText[] =
    "The files for your device have been copied. To install them, remove "
    "the storage card safely and put it into the device, or copy the files "
    "onto it, then open on the device the file that is for it.";
const char kCopyFailed[] = "A file for your device could not be copied:";
const char kNoKeys[] = "The description file names no files for the device.";
const char kNotFolder[] = "This is a file, not a folder.";
const char kCopyStopped[] =
    "The copy was stopped. These files for your device were copied:";
const char kNoFolder[] =
    "Please enter a folder or a storage card to copy the files to.";
const char kInProduct[] =
    "The files cannot be copied into the setup's own folder or one inside "
    "it. Please choose another:";
const char kNameTwice[] =
    "Two different files have this name.";
const char kNameRefused[] =
    "The description file names a file outside the setup's folder.";
// Around the bytes missing.
const char kNoRoom[] = "This drive lacks room for the files: ";
const char kNoRoomEnd[] =
    " bytes more are needed. Please make room or choose another folder:";

const DWORD kKeyMs = 5000;

// Every file under folder, by its path below it, with its bytes; a folder
// is listed with a closing backslash.
void ListFolder(const std::string& folder, const std::string& below,
                std::map<std::string, std::string>* files) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      (*files)[below + name + "\\"] = "";
      ListFolder(folder + "\\" + name, below + name + "\\", files);
    } else {
      (*files)[below + name] = ReadFileBytes(Widen(folder + "\\" + name));
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

std::map<std::string, std::string> FolderFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  ListFolder(folder, "", &files);
  return files;
}

// Bytes that tell one file from another and span several 64 KiB chunks.
std::string Cab(char seed, size_t size) {
  std::string bytes = "MSCF";
  for (size_t i = bytes.size(); i < size; ++i) {
    bytes += (char)(seed + i * 7 + i / 251);
  }
  return bytes;
}

std::string SystemReason(DWORD error) {
  char reason[512] = "";
  DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     NULL, error, 0, reason, sizeof reason, NULL);
  std::string text(reason, length);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' ||
                           text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

// The root of the first removable drive that holds a volume, as the folder
// dialog starts with: floppy drives (A:, B:) and empty slots left out.
std::string FirstRemovableDrive() {
  UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
  std::string found;
  DWORD drives = GetLogicalDrives();
  for (int k = 2; k < 26 && found.empty(); ++k) {
    if (!(drives & (1u << k))) continue;
    std::string root = std::string(1, (char)('A' + k)) + ":\\";
    if (GetDriveTypeA(root.c_str()) == DRIVE_REMOVABLE &&
        GetVolumeInformationA(root.c_str(), NULL, 0, NULL, NULL, NULL, NULL,
                              0)) {
      found = root;
    }
  }
  SetErrorMode(mode);
  return found;
}

// number as the user's number format writes it without decimals: the test
// prefix's user locale is English (United States), digits in groups of
// three.
std::string Grouped(ULONGLONG number) {
  std::string digits = std::to_string(number);
  for (int at = (int)digits.size() - 3; at > 0; at -= 3) {
    digits.insert(at, ",");
  }
  return digits;
}

// Writes into file (which must not exist) until its volume is full.
bool FillVolume(const std::string& file) {
  HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, NULL,
                              CREATE_NEW, 0, NULL);
  if (handle == INVALID_HANDLE_VALUE) return false;
  std::string chunk(1 << 20, 'f');
  DWORD written = 1;
  while (written > 0 && WriteFile(handle, chunk.data(), (DWORD)chunk.size(),
                                  &written, NULL)) {
  }
  DWORD error = GetLastError();
  CloseHandle(handle);
  return error == ERROR_DISK_FULL;
}

// How many pixels of the box's icon, as the screen shows it, are mostly
// blue (a question) and mostly red (an error).
void CountIconColours(HWND box, int* blue, int* red) {
  *blue = *red = 0;
  HWND icon = NULL;
  for (HWND child = GetWindow(box, GW_CHILD); child != NULL;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
      icon = child;
    }
  }
  if (icon == NULL) return;
  RECT place;
  GetWindowRect(icon, &place);
  HDC screen = GetDC(NULL);
  for (int y = place.top; y < place.bottom; ++y) {
    for (int x = place.left; x < place.right; ++x) {
      COLORREF c = GetPixel(screen, x, y);
      int r = GetRValue(c), b = GetBValue(c);
      if (b > 120 && b > r + 60) ++*blue;
      if (r > 120 && r > b + 60) ++*red;
    }
  }
  ReleaseDC(NULL, screen);
}

// A small tmpfs mounted at a folder for as long as the object lives, as
// root through Wine's start of a Unix program: a storage card that fills
// up, or one that is write-protected. Mounted() is false where it cannot be
// (not root, not Wine). A marker file in the folder, hidden while the file
// system lies over it, tells when the mount and the unmount have happened.
class SmallMount {
 public:
  SmallMount(const std::string& folder, const std::string& options)
      : folder_(folder), unix_(UnixPath(folder)) {
    if (unix_.empty() || !WriteTestFile(folder.c_str(), "not mounted", "")) {
      return;
    }
    RunUnix("mount -t tmpfs -o " + options + " tmpfs '" + unix_ + "'");
    mounted_ = PollUntil(5000, [&] { return !MarkerShows(); }, 20);
  }
  ~SmallMount() {
    if (!mounted_) return;
    RunUnix("umount '" + unix_ + "' || umount -l '" + unix_ + "'");
    PollUntil(5000, [&] { return MarkerShows(); }, 20);
  }
  bool Mounted() const { return mounted_; }

 private:
  bool MarkerShows() const {
    return PathExists((folder_ + "\\not mounted").c_str());
  }
  std::string folder_;
  std::string unix_;
  bool mounted_ = false;
};

// Every thread of the process but its first suspended, or resumed: the
// copy's thread held still while the test looks at the progress window,
// whose main thread goes on.
bool HoldOtherThreads(const PROCESS_INFORMATION& process, bool hold) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  int held = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more;
       more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != process.dwProcessId ||
        entry.th32ThreadID == process.dwThreadId) {
      continue;
    }
    HANDLE thread =
        OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
    if (thread == NULL) continue;
    DWORD count = hold ? SuspendThread(thread) : ResumeThread(thread);
    if (count != (DWORD)-1) ++held;
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
  return held > 0;
}

// Whether a temporary file of the copy stands in folder.
bool HasTemporaryFile(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// A description file for the application manager: its component's section
// names cabs in CabFiles.
std::string Description(const std::string& cabs) {
  return "[CEAppManager]\r\nVersion = 1.0\r\nComponent = Viewer\r\n"
         "[Viewer]\r\nDescription = Quorvane Viewer\r\nCabFiles = " +
         cabs + "\r\n";
}

class CopyFallback : public InstallRun {
 protected:
  void SetUp() override {
    InstallRun::SetUp();
    if (windowsKeepsOne_) GTEST_SKIP() << kWindowsKeepsOne;
    MakeNoAppManager();
    generalIni_ = "copyfallback=1\r\n";
    card_ = NewTestFolder(" Card");
    components_ = {{"Viewer", "viewer.ini", true}};
    WriteProductFile("viewer.ini",
                     Description(" Viewer.ARM.CAB ,Viewer.MIPS.CAB"));
    WriteProductFile("Viewer.ARM.CAB", Cab('a', 200000));
    WriteProductFile("Viewer.MIPS.CAB", Cab('m', 1000));
  }

  void WriteProductFile(const std::string& relative,
                        const std::string& bytes) {
    ASSERT_TRUE(WriteTestBytes(product_.c_str(), relative.c_str(),
                               bytes.data(), (DWORD)bytes.size()));
  }

  // A file of size bytes that costs no room in the product folder: its
  // bytes are a hole, read as zeros.
  void WriteSparseProductFile(const std::string& relative, LONGLONG size) {
    HANDLE file = CreateFileA((product_ + "\\" + relative).c_str(),
                              GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    LARGE_INTEGER end;
    end.QuadPart = size;
    EXPECT_TRUE(SetFilePointerEx(file, end, NULL, FILE_BEGIN) &&
                SetEndOfFile(file));
    CloseHandle(file);
  }

  // Walks to Install and waits for the offer: the set-up message, a blank
  // line and the offer, a question under the setup's caption, owned by the
  // backdrop (which a click would else bring over it).
  HWND WaitForOffer() {
    WalkToInstall();
    if (HasFatalFailure()) return NULL;
    HWND box = WaitForMessageBox(&run_, kSetupTitle, kFinalPageMs);
    if (box == NULL) {
      ADD_FAILURE() << "no offer";
      return NULL;
    }
    char text[2048];
    MessageBoxText(box, text, sizeof text);
    EXPECT_EQ(std::string(kSetUpMessage) + "\r\n\r\n" + kOffer, text);
    EXPECT_EQ(backdrop_, GetWindow(box, GW_OWNER));
    return box;
  }

  // Yes to the offer, then the folder dialog, owned by the backdrop.
  HWND AcceptOffer() {
    HWND box = WaitForOffer();
    if (box == NULL || !AnswerMessageBox(box, IDYES)) return NULL;
    HWND dialog = WaitForPage(&run_, IDD_COPY_FOLDER, kFinalPageMs);
    if (dialog == NULL) {
      ADD_FAILURE() << "no folder dialog";
      return NULL;
    }
    EXPECT_TRUE(HasCaption(dialog, kSetupTitle));
    EXPECT_EQ(backdrop_, GetWindow(dialog, GW_OWNER));
    return dialog;
  }

  // Types folder into the dialog's box and presses OK.
  void CopyTo(HWND dialog, const std::string& folder) {
    ASSERT_TRUE(dialog != NULL);
    SendMessageA(ControlOf(dialog, IDC_COPY_FOLDER), WM_SETTEXT, 0,
                 (LPARAM)folder.c_str());
    ASSERT_TRUE(ClickControl(dialog, IDOK));
  }

  // The final page after a copy: its report in the scrollable box, the
  // result text hidden. Closes it; the exit code is 0.
  std::string CloseCopiedPage() {
    HWND page = WaitForFinalPage();
    if (page == NULL) return "";
    EXPECT_FALSE(ControlVisible(page, IDC_RESULT_TEXT));
    EXPECT_TRUE(ControlVisible(page, IDC_COPIED_TEXT));
    LONG style = GetWindowLongA(ControlOf(page, IDC_COPIED_TEXT), GWL_STYLE);
    EXPECT_TRUE(style & WS_VSCROLL) << "a long list must scroll";
    LONG edge =
        GetWindowLongA(ControlOf(page, IDC_COPIED_TEXT), GWL_EXSTYLE);
    EXPECT_TRUE(edge & WS_EX_CLIENTEDGE) << "a list that scrolls shows its frame";
    EXPECT_TRUE(style & WS_TABSTOP) << "the keyboard reaches the list";
    // The list opens at its top, the words above the files, with nothing
    // selected (a box the dialog manager focuses has all its text selected,
    // and scrolls to its end).
    HWND list = ControlOf(page, IDC_COPIED_TEXT);
    EXPECT_EQ(0, SendMessageW(list, EM_GETFIRSTVISIBLELINE, 0, 0));
    DWORD from = 1, to = 0;
    SendMessageW(list, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    EXPECT_EQ(from, to) << "the list's text is selected";
    // Read wide, with the direction marks written out.
    wchar_t wide[4096] = L"";
    SendMessageW(ControlOf(page, IDC_COPIED_TEXT), WM_GETTEXT, 4096,
                 (LPARAM)wide);
    std::string text;
    for (const wchar_t* c = wide; *c != 0; ++c) {
      if (*c == 0x202A) {
        text += "<LRE>";
      } else if (*c == 0x202C) {
        text += "<PDF>";
      } else {
        text += (char)*c;  // the cases are ASCII
      }
    }
    EXPECT_TRUE(ClickControl(page, IDCANCEL));
    EXPECT_TRUE(WaitForExit(&run_));
    EXPECT_EQ(0u, run_.exitCode);
    return text;
  }

  // The copy failed: its box says which file and why; the failure page
  // follows.
  // A null reason: any the system gives, where Windows and Wine differ.
  void ExpectCopyFailure(const std::string& path, const char* reason) {
    HWND box = WaitForMessageBox(&run_, kFailCaption, kFinalPageMs);
    ASSERT_TRUE(box != NULL) << "no failure box";
    EXPECT_EQ(backdrop_, GetWindow(box, GW_OWNER));
    char text[2048];
    MessageBoxText(box, text, sizeof text);
    std::string head = std::string(kCopyFailed) + "\r\n\r\n" + path + "\r\n";
    if (reason != NULL) {
      EXPECT_EQ(head + reason, text);
    } else {
      EXPECT_EQ(head, std::string(text).substr(0, head.size()));
      EXPECT_LT(head.size(), strlen(text)) << "no reason given";
    }
    EXPECT_TRUE(AnswerMessageBox(box, IDOK));
    EXPECT_EQ(kFailureShown, CloseFinalPage());
  }

  // The box the folder dialog shows over itself.
  HWND WaitForBoxOver(HWND dialog) {
    return WaitForProcessWindow(&run_, kKeyMs, [&](HWND window) {
      return GetWindow(window, GW_OWNER) == dialog &&
             HasCaption(window, kSetupTitle);
    });
  }

  // marked: the setup reads right to left, and each path line is marked to
  // read left to right, so that "E:\\" does not show as "\\:E".
  std::string Report(const std::string& folder,
                     const std::vector<std::string>& names,
                     const std::string& text = kCopiedText,
                     bool marked = false) {
    auto line = [&](const std::string& path) {
      return marked ? "<LRE>" + path + "<PDF>" : path;
    };
    std::string report = text + "\r\n\r\n" + line(folder);
    for (const std::string& name : names) report += "\r\n" + line(name);
    return report;
  }

  std::string card_;  // a folder standing in for the storage card
};

// The offer is a question (its icon blue, not the error's red); No shows
// the failure page and writes nothing.
TEST_F(CopyFallback, NoToTheOfferShowsTheFailurePage) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  auto before = FolderFiles(product_);
  HWND box = WaitForOffer();
  ASSERT_TRUE(box != NULL);
  int blue = 0, red = 0;
  EXPECT_TRUE(PollUntil(kKeyMs, [&] {
    CountIconColours(box, &blue, &red);
    return blue > 50;
  })) << "no question icon: " << blue << " blue, " << red << " red pixels";
  EXPECT_LT(red, 10);
  ASSERT_TRUE(AnswerMessageBox(box, IDNO));
  EXPECT_EQ(kFailureShown, CloseFinalPage());
  EXPECT_EQ(before, FolderFiles(product_));
  EXPECT_TRUE(FolderFiles(card_).empty());
}

// Yes, a folder that does not exist yet (nor its parent): both are made,
// the files land in it whole under their plain names, nothing else is
// written, and the final page lists them.
TEST_F(CopyFallback, CopiesEachNamedFileToANewFolder) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  auto before = FolderFiles(product_);
  HWND dialog = AcceptOffer();
  ASSERT_TRUE(dialog != NULL);
  char shown[MAX_PATH];
  ControlText(dialog, IDC_COPY_FOLDER, shown, sizeof shown);
  EXPECT_EQ(FirstRemovableDrive(), shown);
  std::string target = card_ + "\\Device Files\\Viewer";
  ASSERT_NO_FATAL_FAILURE(CopyTo(dialog, target));
  EXPECT_EQ(Report(target, {"Viewer.ARM.CAB", "Viewer.MIPS.CAB"}),
            CloseCopiedPage());
  std::map<std::string, std::string> copied = {
      {"Device Files\\", ""},
      {"Device Files\\Viewer\\", ""},
      {"Device Files\\Viewer\\Viewer.ARM.CAB", Cab('a', 200000)},
      {"Device Files\\Viewer\\Viewer.MIPS.CAB", Cab('m', 1000)},
  };
  EXPECT_EQ(copied, FolderFiles(card_));
  EXPECT_EQ(before, FolderFiles(product_));
  int runs = -1;
  ReadLog(activeSync_, &runs);
  EXPECT_EQ(0, runs);
}

// The vendor's own words for the final page, [donedlg] textcopied; several
// components, in slot order; a name that reaches out of its description
// file's folder is read from there and written under its plain name; one
// file named twice, by another path, is copied once.
TEST_F(CopyFallback, ReadsNamesAsSetupcheckDoesAndCopiesEachNameOnce) {
  components_ = {{"Viewer", "viewer.ini", true},
                 {"Extras", "extras\\extras.ini", true},
                 {"Unticked", "unticked.ini", false}};
  doneIni_ = "textcopied=Copied.\\nOpen them on the device.\r\n";
  // Under the vendor's own words the [texts] one is not used.
  extraIni_ = "[texts]\r\ntextcopied=Not these.\r\n";
  WriteProductFile("extras\\extras.ini",
                   Description("..\\Up.CAB,, sub\\..\\..\\Viewer.MIPS.CAB"));
  WriteProductFile("Up.CAB", Cab('u', 70000));
  WriteProductFile("unticked.ini", Description("Missing.CAB"));
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  auto before = FolderFiles(product_);
  ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), card_));
  EXPECT_EQ(Report(card_, {"Viewer.ARM.CAB", "Viewer.MIPS.CAB", "Up.CAB"},
                   "Copied.\r\nOpen them on the device."),
            CloseCopiedPage());
  std::map<std::string, std::string> copied = {
      {"Viewer.ARM.CAB", Cab('a', 200000)},
      {"Viewer.MIPS.CAB", Cab('m', 1000)},
      {"Up.CAB", Cab('u', 70000)},
  };
  EXPECT_EQ(copied, FolderFiles(card_));
  EXPECT_EQ(before, FolderFiles(product_));
}

// An older copy on the card is replaced whole (the new file is shorter),
// even one marked read-only, and other files there stay. Windows refuses to
// replace a read-only file (access denied) where Wine replaces it: here
// the test shows that the attribute cleared first does no harm.
TEST_F(CopyFallback, ReplacesAnOlderCopyWhole) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_TRUE(WriteTestBytes(card_.c_str(), "Viewer.MIPS.CAB",
                             Cab('o', 300000).data(), 300000));
  ASSERT_TRUE(SetFileAttributesA((card_ + "\\Viewer.MIPS.CAB").c_str(),
                                 FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(WriteTestFile(card_.c_str(), "notes.txt", "mine"));
  ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), card_ + "\\"));
  EXPECT_EQ(Report(card_, {"Viewer.ARM.CAB", "Viewer.MIPS.CAB"}),
            CloseCopiedPage());
  std::map<std::string, std::string> copied = {
      {"Viewer.ARM.CAB", Cab('a', 200000)},
      {"Viewer.MIPS.CAB", Cab('m', 1000)},
      {"notes.txt", "mine"},
  };
  EXPECT_EQ(copied, FolderFiles(card_));
}

// The product folder, a folder inside it, and a relative path (taken from
// the product folder) are refused before anything is written, in a box
// owned by the backdrop; the dialog comes back with the folder, and
// another folder then takes the copy.
TEST_F(CopyFallback, DestinationInsideTheProductFolderIsRefused) {
  WriteProductFile("ARM\\Viewer.ARM.CAB", Cab('o', 600));
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  auto before = FolderFiles(product_);
  struct Case {
    std::string typed, refused;
  } cases[] = {
      {product_, product_},
      {product_ + "\\ARM\\", product_ + "\\ARM"},
      {"ARM", product_ + "\\ARM"},
      {product_ + "\\New\\Deeper", product_ + "\\New\\Deeper"},
  };
  HWND dialog = AcceptOffer();
  for (const Case& c : cases) {
    ASSERT_NO_FATAL_FAILURE(CopyTo(dialog, c.typed));
    HWND box = WaitForMessageBox(&run_, kSetupTitle, kFinalPageMs);
    ASSERT_TRUE(box != NULL) << "no refusal of " << c.typed;
    EXPECT_EQ(backdrop_, GetWindow(box, GW_OWNER));
    char text[2048];
    MessageBoxText(box, text, sizeof text);
    EXPECT_EQ(std::string(kInProduct) + "\r\n\r\n" + c.refused, text);
    ASSERT_TRUE(AnswerMessageBox(box, IDOK));
    dialog = WaitForPage(&run_, IDD_COPY_FOLDER, kFinalPageMs);
    ASSERT_TRUE(dialog != NULL) << "the folder is not asked again";
    char shown[MAX_PATH];
    ControlText(dialog, IDC_COPY_FOLDER, shown, sizeof shown);
    EXPECT_EQ(c.typed, shown);
    EXPECT_EQ(before, FolderFiles(product_)) << c.typed;
  }
  ASSERT_NO_FATAL_FAILURE(CopyTo(dialog, card_));
  EXPECT_EQ(Report(card_, {"Viewer.ARM.CAB", "Viewer.MIPS.CAB"}),
            CloseCopiedPage());
  EXPECT_EQ(before, FolderFiles(product_));
}

// Two different files that would land under one name (one processor's CAB
// and another's) are refused before anything is written, in a box naming
// both: neither is dropped without a word.
TEST_F(CopyFallback, TwoFilesUnderOneNameAreRefused) {
  components_ = {{"Mips", "mips.ini", true}, {"Arm", "arm.ini", true}};
  WriteProductFile("mips.ini", Description("MIPS\\App.CAB"));
  WriteProductFile("arm.ini", Description("ARM\\app.cab"));
  WriteProductFile("MIPS\\App.CAB", Cab('m', 500));
  WriteProductFile("ARM\\app.cab", Cab('a', 600));
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), card_));
  ASSERT_NO_FATAL_FAILURE(ExpectCopyFailure(
      product_ + "\\MIPS\\App.CAB\r\n" + product_ + "\\ARM\\app.cab",
      kNameTwice));
  EXPECT_TRUE(FolderFiles(card_).empty());
}

// Only names inside the product folder are read: each other kind is refused
// by its name, before any file is looked for, and the file it points at
// (which exists) is not on the card.
TEST_F(CopyFallback, NamesOutsideTheProductFolderAreNotRead) {
  std::string outside = NewTestFolder(" Outside");
  ASSERT_TRUE(WriteTestFile(outside.c_str(), "secret.CAB", "not yours"));
  std::string secret = outside + "\\secret.CAB";
  const std::string names[] = {
      secret,
      secret.substr(0, 2) + "secret.CAB",
      "\\\\localhost\\" + secret.substr(0, 1) + "$" + secret.substr(2),
      "\\\\?\\" + secret,
      "\\\\.\\" + secret,
      "Viewer.ARM.CAB:stream",
      "NUL",
      "CON.cab",
      "sub\\COM1\\x.cab",
      "..\\" + secret.substr(secret.find_last_of('\\', secret.size() - 12) + 1),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    WriteProductFile("viewer.ini", Description("Viewer.MIPS.CAB," + name));
    ASSERT_NO_FATAL_FAILURE(WriteSetup());
    ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), card_));
    ASSERT_NO_FATAL_FAILURE(ExpectCopyFailure(
        product_ + "\\viewer.ini\r\n" + name, kNameRefused));
    EXPECT_TRUE(FolderFiles(card_).empty());
  }
}

// A named file that is missing is found before anything is written: the
// folder is not even made.
TEST_F(CopyFallback, MissingFileWritesNothing) {
  components_.push_back({"Extras", "extras.ini", true});
  WriteProductFile("extras.ini", Description("Here.CAB, Gone.CAB"));
  WriteProductFile("Here.CAB", Cab('h', 100));
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  auto before = FolderFiles(product_);
  std::string target = card_ + "\\New";
  ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), target));
  ASSERT_NO_FATAL_FAILURE(ExpectCopyFailure(
      product_ + "\\Gone.CAB", SystemReason(ERROR_FILE_NOT_FOUND).c_str()));
  EXPECT_FALSE(PathExists(target.c_str()));
  EXPECT_TRUE(FolderFiles(card_).empty());
  EXPECT_EQ(before, FolderFiles(product_));
}

// A description file without CabFiles names nothing to copy: its path and
// that reason.
TEST_F(CopyFallback, DescriptionWithoutTheKeys) {
  WriteProductFile("viewer.ini",
                   "[CEAppManager]\r\nVersion = 1.0\r\nComponent = Viewer\r\n"
                   "[Viewer]\r\nDescription = Quorvane Viewer\r\n");
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), card_));
  ASSERT_NO_FATAL_FAILURE(
      ExpectCopyFailure(product_ + "\\viewer.ini", kNoKeys));
  EXPECT_TRUE(FolderFiles(card_).empty());
}

// A folder whose place, or the place of a folder above it, is taken by a
// file: that it is a file and not a folder (CreateDirectoryW would only say
// "File already exists"), with that file's path; nothing written.
TEST_F(CopyFallback, FileWhereTheFolderIsToBe) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_TRUE(WriteTestFile(card_.c_str(), "taken", "a file"));
  const char* const given[] = {"taken", "taken\\below"};
  for (const char* folder : given) {
    SCOPED_TRACE(folder);
    ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), card_ + "\\" + folder));
    ASSERT_NO_FATAL_FAILURE(ExpectCopyFailure(card_ + "\\taken", kNotFolder));
    std::map<std::string, std::string> left = {{"taken", "a file"}};
    EXPECT_EQ(left, FolderFiles(card_));
  }
}

// A file that cannot be put in place (a folder holds its name): the file
// before it stays copied, no partial file stands under any name and no
// temporary file is left.
TEST_F(CopyFallback, FileThatCannotBePutInPlaceLeavesNoTrace) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  std::string taken = card_ + "\\Viewer.MIPS.CAB";
  ASSERT_TRUE(CreateDirectoryA(taken.c_str(), NULL));
  ASSERT_TRUE(WriteTestFile(taken.c_str(), "inside.txt", "kept"));
  ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), card_));
  ASSERT_NO_FATAL_FAILURE(ExpectCopyFailure(taken, NULL));
  std::map<std::string, std::string> left = {
      {"Viewer.ARM.CAB", Cab('a', 200000)},
      {"Viewer.MIPS.CAB\\", ""},
      {"Viewer.MIPS.CAB\\inside.txt", "kept"}};
  EXPECT_EQ(left, FolderFiles(card_));
}

// A card with too little room for all the files together is refused
// before anything is written, in a box owned by the backdrop: the bytes
// missing, in the user's number format, and the folder. A folder still to
// be made is measured on the drive it would be made on, and is not made.
// The dialog comes back, and another folder then takes the copy.
TEST_F(CopyFallback, CardWithTooLittleRoomIsRefusedFirst) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  std::string card = card_ + "\\small";
  ASSERT_TRUE(CreateDirectoryA(card.c_str(), NULL));
  SmallMount mount(card, "size=64k");
  if (!mount.Mounted()) {
    GTEST_SKIP() << "no tmpfs can be mounted here: it takes root, and Wine";
  }
  ULARGE_INTEGER available;
  ASSERT_TRUE(GetDiskFreeSpaceExA((card + "\\").c_str(), &available, NULL,
                                  NULL));
  const ULONGLONG needed = 200000 + 1000;  // the two CABs
  ASSERT_LT(available.QuadPart, needed);
  const std::string missing = Grouped(needed - available.QuadPart);
  HWND dialog = AcceptOffer();
  for (const std::string& folder : {card, card + "\\New\\Deeper"}) {
    SCOPED_TRACE(folder);
    ASSERT_NO_FATAL_FAILURE(CopyTo(dialog, folder));
    HWND box = WaitForMessageBox(&run_, kSetupTitle, kFinalPageMs);
    ASSERT_TRUE(box != NULL) << "no refusal";
    EXPECT_EQ(backdrop_, GetWindow(box, GW_OWNER));
    char text[2048];
    MessageBoxText(box, text, sizeof text);
    EXPECT_EQ(kNoRoom + missing + kNoRoomEnd + "\r\n\r\n" + folder, text);
    EXPECT_TRUE(FolderFiles(card).empty()) << "written before the check";
    ASSERT_TRUE(AnswerMessageBox(box, IDOK));
    dialog = WaitForPage(&run_, IDD_COPY_FOLDER, kFinalPageMs);
    ASSERT_TRUE(dialog != NULL) << "the folder is not asked again";
  }
  ASSERT_NO_FATAL_FAILURE(CopyTo(dialog, card_));
  EXPECT_EQ(Report(card_, {"Viewer.ARM.CAB", "Viewer.MIPS.CAB"}),
            CloseCopiedPage());
}

// A card that fills up during the copy, after its room was checked (here
// filled by the test while the copying thread is held with the file part
// written): the system's reason, with the path of the copy on the card,
// and no temporary file left. Under Wine a full Linux file system takes
// part of a write and refuses the rest with ERROR_DISK_FULL; a short write
// once counted as the copy's own "Write fault". The file is sparse in the
// product folder and large enough to be caught part written.
TEST_F(CopyFallback, CardThatFillsUpDuringTheCopy) {
  const LONGLONG kLarge = 256 << 20;
  WriteProductFile("viewer.ini", Description("Large.CAB"));
  ASSERT_NO_FATAL_FAILURE(WriteSparseProductFile("Large.CAB", kLarge));
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  std::string card = card_ + "\\full";
  ASSERT_TRUE(CreateDirectoryA(card.c_str(), NULL));
  SmallMount mount(card, "size=272m");
  if (!mount.Mounted()) {
    GTEST_SKIP() << "no tmpfs can be mounted here: it takes root, and Wine";
  }
  ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), card));
  ASSERT_TRUE(PollUntil(kFinalPageMs, [&] { return HasTemporaryFile(card); },
                        1)) << "the copy was not seen";
  ASSERT_TRUE(HoldOtherThreads(run_.process, true));
  bool filled = FillVolume(card + "\\filler");
  ASSERT_TRUE(HoldOtherThreads(run_.process, false));
  ASSERT_TRUE(filled);
  ASSERT_NO_FATAL_FAILURE(ExpectCopyFailure(
      card + "\\Large.CAB", SystemReason(ERROR_DISK_FULL).c_str()));
  EXPECT_TRUE(DeleteFileA((card + "\\filler").c_str()));
  EXPECT_TRUE(FolderFiles(card).empty());
}

// A write-protected card, which has room: the system's reason, with the
// path of the copy on the card. Wine says access denied for a read-only
// Linux file system, where Windows says ERROR_WRITE_PROTECT for a
// write-protected card.
TEST_F(CopyFallback, WriteProtectedCard) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  std::string card = card_ + "\\write-protected";
  ASSERT_TRUE(CreateDirectoryA(card.c_str(), NULL));
  SmallMount mount(card, "size=1m,ro");
  if (!mount.Mounted()) {
    GTEST_SKIP() << "no tmpfs can be mounted here: it takes root, and Wine";
  }
  ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), card));
  ASSERT_NO_FATAL_FAILURE(ExpectCopyFailure(
      card + "\\Viewer.ARM.CAB", SystemReason(ERROR_ACCESS_DENIED).c_str()));
  EXPECT_TRUE(FolderFiles(card).empty());
}

// A read that fails after the file was opened (a scratched disc; here a
// link to a Linux file that opens but cannot be read from its start) names
// the file read, not the card.
TEST_F(CopyFallback, ReadErrorNamesTheFileRead) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  std::string source = product_ + "\\Viewer.ARM.CAB";
  ASSERT_TRUE(DeleteFileA(source.c_str()));
  ASSERT_TRUE(RunUnix("ln -s /proc/self/mem '" + UnixPath(source) + "'"));
  ASSERT_TRUE(PollUntil(kKeyMs, [&] { return PathExists(source.c_str()); }));
  ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), card_));
  ASSERT_NO_FATAL_FAILURE(ExpectCopyFailure(source, NULL));
  EXPECT_TRUE(FolderFiles(card_).empty());
}

// Cancel, clicked or by Escape, during a large file after a smaller one,
// with the copying thread held still to look (Wine's threads of the
// process held with it): the window names the second file as file 2 of 2
// and the bar has counted the first file's bytes. The copy stops, the
// second file's temporary file is removed, the first stays whole and the
// final page says the copy was stopped and lists it alone. The large file
// is sparse: it costs no room in the product folder, and it takes far
// longer to copy than the test takes to hold the copy.
TEST_F(CopyFallback, CancelStopsTheCopyAndKeepsTheFilesBefore) {
  const size_t kFirst = 32 << 20;
  const LONGLONG kLarge = 512 << 20;
  WriteProductFile("viewer.ini", Description("First.CAB, Large.CAB"));
  WriteProductFile("First.CAB", Cab('f', kFirst));
  ASSERT_NO_FATAL_FAILURE(WriteSparseProductFile("Large.CAB", kLarge));
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  const unsigned firstShare =
      (unsigned)(kFirst * 1000ull / (kFirst + kLarge));
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "Cancel");
    std::string card = card_ + (byKey ? "\\key" : "\\click");
    ASSERT_NO_FATAL_FAILURE(CopyTo(AcceptOffer(), card));
    HWND progress = WaitForPage(&run_, IDD_COPY_PROGRESS, kFinalPageMs);
    ASSERT_TRUE(progress != NULL);
    EXPECT_EQ(backdrop_, GetWindow(progress, GW_OWNER));
    ASSERT_TRUE(PollUntil(kFinalPageMs, [&] {
      return PathExists((card + "\\First.CAB").c_str()) &&
             HasTemporaryFile(card);
    }, 1)) << "the second file's copy was not seen";
    ASSERT_TRUE(HoldOtherThreads(run_.process, true));
    char shown[256] = "";
    EXPECT_TRUE(PollUntil(kKeyMs, [&] {
      ControlText(progress, IDC_COPY_FILE, shown, sizeof shown);
      return strcmp(shown, "File 2 of 2: Large.CAB") == 0;
    })) << shown;
    unsigned at = (unsigned)SendMessageA(ControlOf(progress, IDC_COPY_BAR),
                                         PBM_GETPOS, 0, 0);
    EXPECT_LE(firstShare, at);
    EXPECT_GT(1000u, at);
    bool asked = byKey ? TypeKey(progress, VK_ESCAPE)
                       : ClickControl(progress, IDCANCEL);
    ASSERT_TRUE(HoldOtherThreads(run_.process, false));
    ASSERT_TRUE(asked);
    EXPECT_EQ(Report(card, {"First.CAB"}, kCopyStopped), CloseCopiedPage());
    std::map<std::string, std::string> left = {{"First.CAB", Cab('f', kFirst)}};
    EXPECT_EQ(left, FolderFiles(card));
  }
}

// OK with no folder says what is missing, in a box owned by the dialog,
// which stays; Cancel then shows the failure page and writes nothing.
TEST_F(CopyFallback, EmptyFolderIsAskedForAndCancelFails) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  HWND dialog = AcceptOffer();
  ASSERT_NO_FATAL_FAILURE(CopyTo(dialog, "  "));
  HWND box = WaitForBoxOver(dialog);
  ASSERT_TRUE(box != NULL);
  EXPECT_EQ(dialog, GetWindow(box, GW_OWNER));
  char text[1024];
  MessageBoxText(box, text, sizeof text);
  EXPECT_STREQ(kNoFolder, text);
  ASSERT_TRUE(AnswerMessageBox(box, IDOK));
  ASSERT_TRUE(IsWindowVisible(dialog));
  ASSERT_TRUE(ClickControl(dialog, IDCANCEL));
  EXPECT_EQ(kFailureShown, CloseFinalPage());
  EXPECT_TRUE(FolderFiles(card_).empty());
}

// Browse opens the system's picker over the dialog; closing it leaves the
// dialog as it was, and the run goes on.
TEST_F(CopyFallback, BrowseOpensThePickerAndComesBack) {
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  HWND dialog = AcceptOffer();
  ASSERT_TRUE(dialog != NULL);
  ASSERT_TRUE(PostMessageA(dialog, WM_COMMAND, IDC_BROWSE, 0));
  HWND picker = WaitForProcessWindow(&run_, 15000, [&](HWND window) {
    return window != dialog && window != backdrop_ &&
           GetWindow(window, GW_OWNER) == dialog;
  });
  ASSERT_TRUE(picker != NULL) << "no picker";
  PostMessageA(picker, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitForWindowGone(picker));
  ASSERT_NO_FATAL_FAILURE(CopyTo(dialog, card_));
  EXPECT_EQ(Report(card_, {"Viewer.ARM.CAB", "Viewer.MIPS.CAB"}),
            CloseCopiedPage());
}

// A manager that is found but cannot start gets its own message, no offer.
TEST_F(CopyFallback, ManagerThatCannotStartIsNoOffer) {
  std::string broken = activeSync_ + "\\Broken";
  ASSERT_TRUE(CreateDirectoryA(broken.c_str(), NULL));
  ASSERT_TRUE(CreateDirectoryA((broken + "\\CeAppMgr.exe").c_str(), NULL));
  SetInstalledDir(broken.c_str());
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  ASSERT_NO_FATAL_FAILURE(WalkToInstall());
  EXPECT_EQ(kReinstallMessage, DismissFailureBox());
  EXPECT_EQ(kFailureShown, CloseFinalPage());
}

// The keyboard alone: Enter takes the offer, the focus starts in the
// folder's box, Tab goes to Browse, OK and Cancel in turn, Enter on an empty
// box asks for a folder and Enter answers; with a folder, Enter copies.
// Mirrored the same, with the dialog laid out from the right.
class CopyByKeyboard : public CopyFallback,
                       public testing::WithParamInterface<const char*> {};

TEST_P(CopyByKeyboard, OfferDialogAndCopy) {
  extraIni_ = GetParam();
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  HWND box = WaitForOffer();
  ASSERT_TRUE(box != NULL);
  ASSERT_TRUE(TypeKey(box, VK_RETURN));
  ASSERT_TRUE(WaitForWindowGone(box));
  HWND dialog = WaitForPage(&run_, IDD_COPY_FOLDER, kFinalPageMs);
  ASSERT_TRUE(dialog != NULL);
  EXPECT_EQ(GetParam()[0] != '\0', LaidOutFromTheRight(dialog));
  // The folder's path reads left to right in either.
  LONG edit = GetWindowLongA(ControlOf(dialog, IDC_COPY_FOLDER), GWL_EXSTYLE);
  EXPECT_EQ(0, edit & (WS_EX_LAYOUTRTL | WS_EX_RTLREADING | WS_EX_RIGHT));
  auto focusOn = [&](int control) {
    return PollUntil(kKeyMs, [&] {
      return FocusedControl(dialog) == ControlOf(dialog, control);
    });
  };
  EXPECT_TRUE(focusOn(IDC_COPY_FOLDER));
  const int order[] = {IDC_BROWSE, IDOK, IDCANCEL, IDC_COPY_FOLDER};
  for (int control : order) {
    ASSERT_TRUE(TypeKey(dialog, VK_TAB));
    EXPECT_TRUE(focusOn(control)) << "Tab does not reach " << control;
  }
  SendMessageA(ControlOf(dialog, IDC_COPY_FOLDER), WM_SETTEXT, 0,
               (LPARAM) "");
  ASSERT_TRUE(TypeKey(dialog, VK_RETURN));
  HWND asked = WaitForBoxOver(dialog);
  ASSERT_TRUE(asked != NULL);
  ASSERT_TRUE(TypeKey(asked, VK_RETURN));
  ASSERT_TRUE(WaitForWindowGone(asked));
  EXPECT_TRUE(focusOn(IDC_COPY_FOLDER));
  SendMessageA(ControlOf(dialog, IDC_COPY_FOLDER), WM_SETTEXT, 0,
               (LPARAM)card_.c_str());
  ASSERT_TRUE(TypeKey(dialog, VK_RETURN));
  ASSERT_TRUE(WaitForWindowGone(dialog));
  EXPECT_EQ(Report(card_, {"Viewer.ARM.CAB", "Viewer.MIPS.CAB"}, kCopiedText,
                   GetParam()[0] != '\0'),
            CloseCopiedPage());
}

// Escape in the dialog is Cancel.
TEST_P(CopyByKeyboard, EscapeCancels) {
  extraIni_ = GetParam();
  ASSERT_NO_FATAL_FAILURE(WriteSetup());
  HWND dialog = AcceptOffer();
  ASSERT_TRUE(dialog != NULL);
  EXPECT_EQ(GetParam()[0] != '\0', LaidOutFromTheRight(dialog));
  ASSERT_TRUE(TypeKey(dialog, VK_ESCAPE));
  ASSERT_TRUE(WaitForWindowGone(dialog));
  EXPECT_EQ(kFailureShown, CloseFinalPage());
  EXPECT_TRUE(FolderFiles(card_).empty());
}

INSTANTIATE_TEST_SUITE_P(Reading, CopyByKeyboard,
                         testing::Values("", "[texts]\r\ndirection=rtl\r\n"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param[0] ? "RightToLeft"
                                                            : "LeftToRight");
                         });

}  // namespace
