// setupcheck.exe run on small product folders, one per case, with its whole
// output and exit status compared. It reads setup.ini through setup.exe's
// own readers and Wine's profile functions, so these cases also pin down how
// the platform reads the odd values they hold.
//
// In the texts below "{cN}" stands for N copies of the character c, and in
// an expected line "{n}" for any integer (a font's measure or a value that
// overflowed).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <string>
#include <vector>

#include "deep_folder.h"
#include "setup_driver.h"
#include "setup_fixture.h"

namespace {

struct CheckCase {
  const char* name;
  // The folder's setup.ini; null: there is none.
  const char* ini;
  // Other files, separated by '|': "NAME=TEXT" holds TEXT (expanded as
  // below). A bare NAME ending in ".cab" holds a cabinet's header, and any
  // other bare NAME the description file kDescription. TEXT "MSCF:N" is a
  // cabinet header that gives the cabinet N bytes.
  const char* files;
  // A real icon file to write, or null.
  const char* icon;
  // The command line after the program; "{folder}" stands for the quoted
  // folder and "{missing}" for a quoted folder that does not exist. The
  // folder is always the current directory too.
  const char* arguments;
  const char* expected;  // stdout, lines ended by '\n'
  DWORD exitCode;
};

const char kComponent[] = "[selectiondlg]\ntext1=App\nini1=app.ini\n";
// A description file in the application manager's form.
const char kDescription[] =
    "[CEAppManager]\nVersion=1.0\nComponent=App\n[App]\nDescription=App\n"
    "CabFiles=app.cab\n";

// A setup.ini that carries German and French, with slips in both.
const char kLanguagesIni[] =
    "[general]\ntitle=Tern\nlanguage=es\nchooselanguage=auto\n"
    "[selectiondlg]\ntext1=App\nini1=app.ini\n"
    "[infodlg]\ntext=Welcome\n[infodlg.de]\ntext=Willkommen\n"
    "[texts.de]\nnext=&Weiter zum naechsten Schritt\nnxet=x\nback=\n"
    "[general.de]\nlanguage=fr\n[texts.fr]\ncancel=Annuler\n"
    "[texts.deutsch]\nnext=x\n[licensedlg.fr]\ntext=Licence\n"
    "[text.de]\nnext=y\n[Texts.DE]\n";

const CheckCase kCases[] = {
    {"every key",
     "[general]\ntitle=Tern\nversion=1.0\n"
     "[background]\n"
     "bgredt1=0\nbggreent1=255\nbgbluet1=1\nbgredt2=2\nbggreent2=3\n"
     "bgbluet2=4\nbgredt3=5\nbggreent3=6\nbgbluet3=7\nbgredb1=8\n"
     "bggreenb1=9\nbgblueb1=10\nbgredb2=11\nbggreenb2=12\nbgblueb2=13\n"
     "bgredb3=14\nbggreenb3=15\nbgblueb3=16\n"
     // The banner's bars end at the right edge, its lines at the bottom.
     "xlocation=454\nylocation=600\n"
     "textred=255\ntextgreen=0\ntextblue=128\n"
     "textctred=1\ntextctgreen=2\ntextctblue=3\n"
     "[dialog]\nbannericon=banner.ico\ntext={h999}\ndlgcorner=1\n"
     "bgred1=0\nbggreen1=1\nbgblue1=2\nbgred2=3\nbggreen2=4\nbgblue2=255\n"
     "textred=5\ntextgreen=6\ntextblue=7\ntextctred=8\ntextctgreen=9\n"
     "textctblue=10\nxdlocation=-5\nydlocation=99999\n"
     "[infodlg]\ntext={i9999}\n[euladlg]\ntext=Terms\n"
     "[selectiondlg]\ntext1={l254}\nini1=app.ini\ntext2=More\n"
     "ini2=packs\\more.ini\ntext3=\nini3=\ntext4=\nini4=\ntext5=\nini5=\n"
     "[confirmdlg]\ntext=Ready\n"
     "[donedlg]\ntextsuccess=Done\ntextfailure=Failed\n",
     "app.ini|app.cab|packs\\more.ini|packs\\app.cab", "banner.ico", "{folder}",
     // The longest texts setup.exe takes are longer than their controls.
     // (Wine's DrawText lays out a word of over 1024 characters in pieces
     // of 1024, so the line count of the one long word is Wine's.)
     "setup.ini:50: warning: [infodlg] text: \"{i40}...\" does not fit the "
     "information page's text: wrapped, it takes {n} lines and the control "
     "shows 9 whole, so 1 line is cut (Arial 10 at 96 DPI)\n"
     "setup.ini:54: warning: [selectiondlg] text1: \"{l40}...\" does not fit "
     "component 1's check box: it is {n} pixels wide and the control has 547 "
     "for it, so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "0 errors, 2 warnings\n", 0},

    {"no setup file", NULL, "app.ini", NULL, "{folder}",
     "setup.ini: error: no setup.ini in this folder\n"
     "1 error, 0 warnings\n",
     1},

    {"no component offered",
     "[general]\ntitle=T\n[selectiondlg]\ntext1=\nini1=\n", "", NULL,
     "{folder}",
     "setup.ini:3: error: [selectiondlg]: no component is offered: text1 to "
     "text5 are all empty, so the selection page can never enable Next\n"
     "1 error, 0 warnings\n",
     1},

    {"no selection section", "[general]\ntitle=T\n", "", NULL, "{folder}",
     "setup.ini: error: [selectiondlg]: no component is offered: text1 to "
     "text5 are all empty, so the selection page can never enable Next\n"
     "1 error, 0 warnings\n",
     1},

    {"description files",
     "[selectiondlg]\ntext1=Missing\nini1=missing.ini\ntext2=Folder\n"
     "ini2=packs\ntext3=Present\nini3=packs\\present.ini\n"
     "text4=Full path\nini4=C:\\elsewhere\\app.ini\n",
     "packs\\present.ini|packs\\app.cab", NULL, "{folder}",
     "setup.ini:3: error: [selectiondlg] ini1: description file "
     "\"missing.ini\" does not exist\n"
     "setup.ini:5: error: [selectiondlg] ini2: \"packs\" is a folder, not a "
     "description file\n"
     "setup.ini:9: error: [selectiondlg] ini4: description file "
     "\"C:\\elsewhere\\app.ini\" does not exist\n"
     "3 errors, 0 warnings\n",
     1},

    {"description file names refused",
     "[selectiondlg]\ntext1=Quote\nini1=a\"b.ini\ntext2=Tab\nini2=a\tb.ini\n"
     "text3=Longest\nini3={n254}\ntext4=Too long\nini4={n255}\n",
     "", NULL, "{folder}",
     "setup.ini:3: error: [selectiondlg] ini1: the description file name "
     "holds a double quote or a control character; setup.exe refuses to "
     "install component 1\n"
     "setup.ini:5: error: [selectiondlg] ini2: the description file name "
     "holds a double quote or a control character; setup.exe refuses to "
     "install component 2\n"
     "setup.ini:7: error: [selectiondlg] ini3: description file "
     "\"{n40}...\" does not exist\n"
     "setup.ini:9: error: [selectiondlg] ini4: the description file name is "
     "255 characters; setup.exe takes at most 254 and fails component 4\n"
     "4 errors, 0 warnings\n",
     1},

    {"banner icon missing", "[dialog]\nbannericon=none.ico\n[selectiondlg]\n"
                            "text1=App\nini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: error: [dialog] bannericon: icon file \"none.ico\" does "
     "not exist\n"
     "1 error, 0 warnings\n",
     1},

    {"banner icon not an icon", "[dialog]\nbannericon=bad.ico\n[selectiondlg]\n"
                                "text1=App\nini1=app.ini\n",
     "app.ini|app.cab|bad.ico", NULL, "{folder}",
     "setup.ini:2: error: [dialog] bannericon: \"bad.ico\" cannot be loaded "
     "as an icon, so the pages show none\n"
     "1 error, 0 warnings\n",
     1},

    {"unknown sections and keys",
     "[general]\nttle=Tern\ntitel=Tern\nxlocation=5\ntext=x\ncolour=red\n"
     "[background]\nbgredt4=1\n"
     "[selectiondlg]\ntext1=App\nini1=app.ini\nini6=more.ini\ntext0=Zero\n"
     "[selectiondialog]\n[colours]\n[Dialgo]\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [general] ttle: unknown key; did you mean title?\n"
     "setup.ini:3: warning: [general] titel: unknown key; did you mean "
     "title?\n"
     "setup.ini:4: warning: [general] xlocation: unknown key in this "
     "section; setup.exe reads xlocation only in [background]\n"
     "setup.ini:5: warning: [general] text: unknown key in this section; "
     "setup.exe reads text only in other sections\n"
     "setup.ini:6: warning: [general] colour: unknown key; setup.exe does "
     "not read it\n"
     "setup.ini:8: warning: [background] bgredt4: unknown key; did you mean "
     "bgredt1, bgredt2 or bgredt3?\n"
     "setup.ini:12: warning: [selectiondlg] ini6: unknown key; there are "
     "only five components, ini1 to ini5\n"
     "setup.ini:13: warning: [selectiondlg] text0: unknown key; there are "
     "only five components, text1 to text5\n"
     "setup.ini:14: warning: [selectiondialog]: unknown section; did you "
     "mean [selectiondlg]?\n"
     "setup.ini:15: warning: [colours]: unknown section; setup.exe reads "
     "nothing from it\n"
     "setup.ini:16: warning: [Dialgo]: unknown section; did you mean "
     "[dialog]?\n"
     "0 errors, 11 warnings\n",
     0},

    {"repeated key and section",
     "[general]\ntitle=One\ntitle=Two\n[selectiondlg]\ntext1=App\n"
     "ini1=app.ini\n[general]\nversion=2\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:3: warning: [general] title: repeated key; setup.exe reads "
     "only the first, on line 2\n"
     "setup.ini:7: warning: [general]: repeated section; setup.exe reads "
     "only the first one, on line 1\n"
     "0 errors, 2 warnings\n",
     0},

    {"integers that are not plain numbers",
     "[background]\nxlocation=12abc\nylocation=+5\ntextred=007\n"
     "textgreen=99999999999\ntextblue=\n[dialog]\nxdlocation=1 2\n"
     "ydlocation=\"7\"\n[selectiondlg]\ntext1=App\nini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [background] xlocation: \"12abc\" is not a plain "
     "decimal number; it reads as 12\n"
     "setup.ini:5: warning: [background] textgreen: \"99999999999\" is not a "
     "plain decimal number; it reads as {n}\n"
     "setup.ini:5: warning: [background] textgreen: {n} is outside 0 to 255; "
     "it shows as {n} (its low 8 bits)\n"
     "setup.ini:8: warning: [dialog] xdlocation: \"1 2\" is not a plain "
     "decimal number; it reads as 1\n"
     "0 errors, 4 warnings\n",
     0},

    {"colours outside 0 to 255",
     "[dialog]\ntextred=300\ntextgreen=-1\ntextblue=255\nbgred1=0\n"
     "bgred2=256\nbggreen1=0\nbggreen2=330\n[background]\nbgredt1=300\nbgbluet3=-5\ntextctred=1000\n"
     "bgredb2=255\n[selectiondlg]\ntext1=App\nini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [dialog] textred: 300 is outside 0 to 255; it "
     "shows as 44 (its low 8 bits)\n"
     "setup.ini:3: warning: [dialog] textgreen: -1 is outside 0 to 255; it "
     "shows as 255 (its low 8 bits)\n"
     "setup.ini:6: warning: [dialog] bgred2: 256 is outside 0 to 255; the "
     "header band runs from 0 to 256 and shows each strip's low 8 bits, from "
     "0 to 250\n"
     "setup.ini:8: warning: [dialog] bggreen2: 330 is outside 0 to 255; the "
     "header band runs from 0 to 330 and shows each strip's low 8 bits, so "
     "it goes to 249 and jumps to 1 at the strip at x = 480: a hard seam "
     "across the band\n"
     "setup.ini:10: warning: [background] bgredt1: 300 is outside 0 to 255; "
     "the backdrop's gradient computes with 300 and shows 255 wherever it "
     "goes above 255\n"
     "setup.ini:11: warning: [background] bgbluet3: -5 is outside 0 to 255; "
     "the backdrop's gradient computes with -5 and shows 0 wherever it goes "
     "below 0\n"
     "setup.ini:12: warning: [background] textctred: 1000 is outside 0 to "
     "255; it shows as 232 (its low 8 bits)\n"
     "0 errors, 7 warnings\n",
     0},

    {"texts too long",
     "[general]\ntitle={t990}\nversion=123456789\n[dialog]\ntext={h1000}\n"
     "[infodlg]\ntext={i10000}\n[euladlg]\ntext={e9999}\n"
     "[selectiondlg]\ntext1={l255}\nini1=app.ini\ntext2={m254}\n"
     "ini2=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     // No [background]: the banner's finding has no line to point at.
     "setup.ini: warning: [background] xlocation: the banner lines end at "
     "about x = {n}, past the right edge of a 1024 x 768 screen\n"
     "setup.ini:3: warning: [general] version: the product line (title, a "
     "blank, version) is 1000 characters; setup.exe keeps its first 999\n"
     "setup.ini:5: warning: [dialog] text: the header text is 1000 "
     "characters; pages show its first 999\n"
     "setup.ini:7: warning: [infodlg] text: the text is 10000 characters; "
     "setup.exe reads its first 9999\n"
     "setup.ini:7: warning: [infodlg] text: \"{i40}...\" does not fit the "
     "information page's text: wrapped, it takes {n} lines and the control "
     "shows 9 whole, so 1 line is cut (Arial 10 at 96 DPI)\n"
     "setup.ini:11: warning: [selectiondlg] text1: the label is 255 "
     "characters; the selection page shows its first 254\n"
     "setup.ini:11: warning: [selectiondlg] text1: \"{l40}...\" does not fit "
     "component 1's check box: it is {n} pixels wide and the control has 547 "
     "for it, so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:13: warning: [selectiondlg] text2: \"{m40}...\" does not fit "
     "component 2's check box: it is {n} pixels wide and the control has 547 "
     "for it, so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "0 errors, 8 warnings\n",
     0},

    {"components half described",
     "[selectiondlg]\ntext1=App\nini1=app.ini\ntext2=Notes\nini2=\ntext3=\n"
     "ini3=orphan.ini\nini4=lonely.ini\n",
     "app.ini|app.cab|orphan.ini|lonely.ini", NULL, "{folder}",
     "setup.ini:4: warning: [selectiondlg] text2: component 2 is offered but "
     "ini2 is empty, so ticking it installs nothing\n"
     "setup.ini:7: warning: [selectiondlg] ini3: component 3 has no label "
     "(text3 is empty), so it is never offered and this file is never "
     "installed\n"
     "setup.ini:8: warning: [selectiondlg] ini4: component 4 has no label "
     "(text4 is empty), so it is never offered and this file is never "
     "installed\n"
     "0 errors, 3 warnings\n",
     0},

    {"corner flag", "[dialog]\ndlgcorner=2\n[selectiondlg]\ntext1=App\n"
                    "ini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [dialog] dlgcorner: 2 is neither 0 nor 1; only 1 "
     "counts as set, so pages move to the corner only when they would cover "
     "the banner\n"
     "0 errors, 1 warning\n",
     0},

    {"one run flag set", "[general]\nonerun=1\n[selectiondlg]\ntext1=App\n"
                         "ini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}", "0 errors, 0 warnings\n", 0},

    {"one run flag", "[general]\nonerun=2\n[selectiondlg]\ntext1=App\n"
                     "ini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [general] onerun: 2 is neither 0 nor 1; only 1 "
     "counts as set, so each component goes to the application manager in a "
     "run of its own\n"
     "0 errors, 1 warning\n",
     0},

    {"device center flag", "[general]\ndevicecenter=2\n[selectiondlg]\n"
                           "text1=App\nini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [general] devicecenter: 2 is neither 0 nor 1; "
     "only 1 counts as set, so Windows Mobile Device Center's "
     "connection services are left as they are\n"
     "0 errors, 1 warning\n",
     0},

    {"brand bars past the right edge",
     "[background]\nxlocation=455\nylocation=0\n[selectiondlg]\ntext1=App\n"
     "ini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [background] xlocation: the brand bars end at "
     "x = 1025, past the right edge of a 1024 x 768 screen\n"
     "0 errors, 1 warning\n",
     0},

    {"banner lines past the right edge",
     "[general]\ntitle={W30}\n[background]\nylocation=0\n[selectiondlg]\n"
     "text1=App\nini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:3: warning: [background] xlocation: the banner lines end at "
     "about x = {n}, past the right edge of a 1024 x 768 screen\n"
     "0 errors, 1 warning\n",
     0},

    {"banner past the left and top edges",
     "[background]\nxlocation=-11\nylocation=-33\n[selectiondlg]\ntext1=App\n"
     "ini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [background] xlocation: the brand bars start at "
     "x = -11 and the banner lines at about x = -1, left of the screen\n"
     "setup.ini:3: warning: [background] ylocation: the brand bars start at "
     "y = -33 and the banner lines at about y = -1, above the screen\n"
     "0 errors, 2 warnings\n",
     0},

    {"brand bars past the bottom",
     "[background]\nylocation=744\n[selectiondlg]\ntext1=App\nini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [background] ylocation: the brand bars end at "
     "y = 769 and the banner lines at about y = 912, below the bottom of a "
     "1024 x 768 screen\n"
     "0 errors, 1 warning\n",
     0},

    {"banner lines past the bottom",
     "[background]\nylocation=601\n[selectiondlg]\ntext1=App\nini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [background] ylocation: the banner lines end at "
     "about y = 769, below the bottom of a 1024 x 768 screen\n"
     "0 errors, 1 warning\n",
     0},

    {"byte order mark comments and case",
     "\xEF\xBB\xBF; a product\n[GENERAL]\nTITLE=Tern\n; xlocaton=1\n"
     "[SelectionDlg]\nText1=App\nINI1=app.ini\nXlocaton=5\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:8: warning: [selectiondlg] Xlocaton: unknown key; setup.exe "
     "does not read it\n"
     "0 errors, 1 warning\n",
     0},

    {"strict", "[general]\nttle=x\n[selectiondlg]\ntext1=App\nini1=app.ini\n",
     "app.ini|app.cab", NULL, "--strict {folder}",
     "setup.ini:2: error: [general] ttle: unknown key; did you mean title?\n"
     "1 error, 0 warnings\n",
     1},

    {"current directory by default",
     "[general]\nttle=x\n[selectiondlg]\ntext1=App\nini1=app.ini\n",
     "app.ini|app.cab", NULL, "--strict",
     "setup.ini:2: error: [general] ttle: unknown key; did you mean title?\n"
     "1 error, 0 warnings\n",
     1},

    // Description files, read as the application manager reads them.
    {"description file form",
     "[selectiondlg]\ntext1=App\nini1=packs\\app.ini\ntext2=Notes\n"
     "ini2=Sample Notes.ini\n",
     "packs\\app.ini=[CEAppManager]\nVersion = 1.0\nComponent = App\n"
     "[App]\nDescription = App for Windows CE\nUninstall = Vendor App\n"
     "IconFile = app.ico\nIconIndex = 0\nDeviceFile = app.exe\n"
     "CabFiles = app.ARM.CAB , ARM\\app.cab\n"
     "|packs\\app.ARM.CAB|packs\\ARM\\app.cab|packs\\app.ico=icon"
     "|Sample Notes.ini|app.cab",
     NULL, "{folder}", "0 errors, 0 warnings\n", 0},

    {"description file sections and keys missing",
     "[selectiondlg]\ntext1=A\nini1=a.ini\ntext2=B\nini2=b.ini\ntext3=C\n"
     "ini3=c.ini\ntext4=D\nini4=d.ini\ntext5=E\nini5=e.ini\n",
     "a.ini=[CEStrings]\nAppName=A\n"
     "|b.ini=[CEAppManager]\nComponent=B\n[B]\nDescription=B\n"
     "CabFiles=app.cab\n"
     "|c.ini=[CEAppManager]\nVersion=2.0\n[C]\nDescription=C\n"
     "CabFiles=app.cab\n"
     "|d.ini=[CEAppManager]\nVersion=1.0\nComponent=Dee\n[D]\n"
     "Description=D\nCabFiles=app.cab\n"
     "|e.ini=[CEAppManager]\nVersion=1.0\nComponent=E\n[E]\nUninstall=E\n"
     "|app.cab",
     NULL, "{folder}",
     "a.ini: error: [CEAppManager]: missing; the application manager "
     "takes no description file without it\n"
     "b.ini:1: error: [CEAppManager] Version: missing or empty; the "
     "application manager needs it, and it is 1.0\n"
     "c.ini:1: error: [CEAppManager] Component: missing or empty; it names "
     "the section that describes the component\n"
     "c.ini:2: warning: [CEAppManager] Version: \"2.0\" is not 1.0, the only "
     "version of the application manager's form\n"
     "d.ini:3: error: [CEAppManager] Component: names [Dee], and this file "
     "has no such section\n"
     "e.ini:4: error: [E] Description: missing or empty; the application "
     "manager shows it and needs it\n"
     "e.ini:4: error: [E] CabFiles: missing or empty; the application "
     "manager has nothing to install\n"
     "6 errors, 1 warning\n",
     1},

    {"cabinets",
     "[selectiondlg]\ntext1=App\nini1=app.ini\ntext2=More\n"
     "ini2=packs\\more.ini\n",
     "app.ini=[CEAppManager]\nVersion=1.0\nComponent=App\n[App]\n"
     "Description=App\nCabFiles=missing.cab, folder.cab,text.cab,header.cab,"
     "short.cab,,app.cab,C:\\elsewhere\\app.cab\n"
     "|folder.cab\\inside.txt=x|text.cab=not a cabinet|header.cab=MSCF"
     "|short.cab=MSCF:4000|app.cab"
     "|packs\\more.ini=[CEAppManager]\nVersion=1.0\nComponent=More\n"
     "[More]\nDescription=More\nCabFiles=more.cab\n"
     "|more.cab",
     NULL, "{folder}",
     "app.ini:6: error: [App] CabFiles: cabinet \"missing.cab\" does not "
     "exist beside the description file\n"
     "app.ini:6: error: [App] CabFiles: \"folder.cab\" is a folder, not a "
     "cabinet\n"
     "app.ini:6: error: [App] CabFiles: \"text.cab\" is not a cabinet: it "
     "does not start with \"MSCF\"\n"
     "app.ini:6: error: [App] CabFiles: cabinet \"header.cab\" is cut short: "
     "4 bytes, less than a cabinet's 36-byte header\n"
     "app.ini:6: error: [App] CabFiles: cabinet \"short.cab\" is cut short: "
     "36 bytes of the 4000 its header gives\n"
     "app.ini:6: warning: [App] CabFiles: an empty name in the list (two "
     "commas, or a comma at an end)\n"
     "app.ini:6: error: [App] CabFiles: cabinet \"C:\\elsewhere\\app.cab\" "
     "does not exist\n"
     "packs\\more.ini:6: error: [More] CabFiles: cabinet \"more.cab\" does "
     "not exist beside the description file\n"
     "7 errors, 1 warning\n",
     1},

    // A relative InstallDir is taken from the folder setup.exe starts the
    // application manager in, not from the description file's.
    {"install folder and icon",
     "[selectiondlg]\ntext1=App\nini1=packs\\app.ini\ntext2=Icons\n"
     "ini2=icons.ini\n",
     "packs\\app.ini=[CEAppManager]\nVersion=1.0\nComponent=App\n[App]\n"
     "Description=App\nInstallDir=cabs\nIconFile=app.ico\n"
     "CabFiles=ARM\\app.cab,packs.cab\n"
     "|cabs\\ARM\\app.cab|cabs\\app.ico=icon|packs\\packs.cab"
     "|icons.ini=[CEAppManager]\nVersion=1.0\nComponent=Icons\n[Icons]\n"
     "Description=Icons\nIconFile=app.ico\nIconIndex=first\n"
     "CabFiles=app.cab\n"
     "|app.cab",
     NULL, "{folder}",
     "packs\\app.ini:8: error: [App] CabFiles: cabinet \"packs.cab\" does not "
     "exist in the InstallDir folder \"cabs\"\n"
     "icons.ini:6: warning: [Icons] IconFile: icon file \"app.ico\" does not "
     "exist beside the description file, so the application manager shows "
     "no icon of the component's own\n"
     "icons.ini:7: warning: [Icons] IconIndex: \"first\" is not a plain "
     "decimal number of an icon in IconFile\n"
     "1 error, 2 warnings\n",
     1},

    // With the copy of the device files offered, a named file must be
    // beside its description file, where the copy reads it, whatever
    // InstallDir says.
    {"copy fallback",
     "[general]\ncopyfallback=1\n[selectiondlg]\ntext1=App\nini1=app.ini\n"
     "text2=More\nini2=more.ini\n[donedlg]\ntextcopied=Put the card in.\n",
     "app.ini=[CEAppManager]\nVersion=1.0\nComponent=App\n[App]\n"
     "Description=App\nCabFiles=missing.cab,app.cab\n"
     "|app.cab|more.ini=[CEAppManager]\nVersion=1.0\nComponent=More\n"
     "[More]\nDescription=More\nInstallDir=cabs\nCabFiles=more.cab\n"
     "|cabs\\more.cab",
     NULL, "{folder}",
     "app.ini:6: error: [App] CabFiles: cabinet \"missing.cab\" does not "
     "exist beside the description file, so the copy that [general] "
     "copyfallback=1 offers would fail\n"
     "more.ini:7: error: [More] CabFiles: \"more.cab\" does not exist beside "
     "the description file, where the copy that [general] copyfallback=1 "
     "offers reads it\n"
     "2 errors, 0 warnings\n",
     1},

    // The copy reads only names inside the setup's folder, and stops at two
    // different files under one name; one file named twice is copied once.
    {"copy fallback names",
     "[general]\ncopyfallback=1\n[selectiondlg]\ntext1=App\nini1=app.ini\n"
     "text2=More\nini2=packs\\more.ini\n",
     "app.ini=[CEAppManager]\nVersion=1.0\nComponent=App\n[App]\n"
     "Description=App\nCabFiles=ARM\\app.cab,C:x.cab,\\\\srv\\s\\x.cab,"
     "app.cab:s,ARM\\CON.cab,..\\up.cab,\\\\?\\C:\\x.cab\n"
     "|ARM\\app.cab|MIPS\\app.cab|one.cab"
     "|packs\\more.ini=[CEAppManager]\nVersion=1.0\nComponent=More\n"
     "[More]\nDescription=More\nCabFiles=..\\one.cab,..\\MIPS\\app.cab,"
     "..\\packs\\..\\one.cab,..\\..\\up.cab\n",
     NULL, "{folder}",
     "app.ini:6: error: [App] CabFiles: \"C:x.cab\" is not inside the "
     "setup's folder (a drive, share, device, stream or \"..\" above it), so "
     "the copy that [general] copyfallback=1 offers does not read it and "
     "stops\n"
     "app.ini:6: error: [App] CabFiles: \"\\\\srv\\s\\x.cab\" is not inside "
     "the setup's folder (a drive, share, device, stream or \"..\" above it), "
     "so the copy that [general] copyfallback=1 offers does not read it and "
     "stops\n"
     "app.ini:6: error: [App] CabFiles: \"app.cab:s\" is not inside the "
     "setup's folder (a drive, share, device, stream or \"..\" above it), so "
     "the copy that [general] copyfallback=1 offers does not read it and "
     "stops\n"
     "app.ini:6: error: [App] CabFiles: \"ARM\\CON.cab\" is not inside the "
     "setup's folder (a drive, share, device, stream or \"..\" above it), so "
     "the copy that [general] copyfallback=1 offers does not read it and "
     "stops\n"
     "app.ini:6: error: [App] CabFiles: \"..\\up.cab\" is not inside the "
     "setup's folder (a drive, share, device, stream or \"..\" above it), so "
     "the copy that [general] copyfallback=1 offers does not read it and "
     "stops\n"
     "app.ini:6: error: [App] CabFiles: \"\\\\?\\C:\\x.cab\" is not inside "
     "the setup's folder (a drive, share, device, stream or \"..\" above it), "
     "so the copy that [general] copyfallback=1 offers does not read it and "
     "stops\n"
     "packs\\more.ini:6: error: [More] CabFiles: \"ARM\\app.cab\" of app.ini "
     "and \"..\\MIPS\\app.cab\" are different files under one name, so the copy "
     "that [general] copyfallback=1 offers stops; give them names of their "
     "own\n"
     "packs\\more.ini:6: error: [More] CabFiles: \"..\\..\\up.cab\" is not "
     "inside the setup's folder (a drive, share, device, stream or \"..\" "
     "above it), so the copy that [general] copyfallback=1 offers does not "
     "read it and stops\n"
     "8 errors, 0 warnings\n",
     1},

    {"copy fallback flag",
     "[general]\ncopyfallback=2\n[selectiondlg]\ntext1=App\nini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [general] copyfallback: 2 is neither 0 nor 1; "
     "only 1 counts as set, so no copy of the device files is offered\n"
     "0 errors, 1 warning\n",
     0},

    // The copy's folder dialog and progress window are measured as the
    // pages are.
    {"copy texts that do not fit",
     "[selectiondlg]\ntext1=App\nini1=app.ini\n[texts]\n"
     "copyprompt=Copy every file for the device to the folder or the storage "
     "card that you name in the box below and then press the button to go "
     "on with the copy of every one of the files for the device\n"
     "browse={W20}\nok={W20}\ncopying=Now copying every one of the files "
     "for your device to the folder or storage card that you gave, one after "
     "another, each of them whole, before the next one\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:5: warning: [texts] copyprompt: \"Copy every file for the "
     "device to the fo...\" does not fit the copy's folder prompt: wrapped, "
     "it is {n} pixels high and the control {n}, so {n} pixels are cut "
     "(Arial 10 at 96 DPI)\n"
     "setup.ini:6: warning: [texts] browse: \"{W20}\" does not fit the "
     "Browse button: it is {n} pixels wide and the control has {n} for it, "
     "so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:7: warning: [texts] ok: \"{W20}\" does not fit the OK "
     "button: it is {n} pixels wide and the control has {n} for it, so {n} "
     "pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:8: warning: [texts] copying: \"Now copying every one of the "
     "files for y...\" does not fit the copy's progress label: wrapped, it is "
     "{n} pixels high and the control {n}, so {n} pixels are cut (Arial 10 at "
     "96 DPI)\n"
     "0 errors, 4 warnings\n",
     0},

    {"unknown keys in a description file",
     kComponent,
     "app.ini=[CEAppManager]\nVerison=1.0\nVersion=1.0\nComponent=App\n"
     "[App]\nDescription=App\nCabFile=app.cab\nIconFlie=app.ico\n"
     "Language=en\n"
     "|app.cab",
     NULL, "{folder}",
     "app.ini:2: warning: [CEAppManager] Verison: unknown key; did you mean "
     "Version?\n"
     "app.ini:5: error: [App] CabFiles: missing or empty; the application "
     "manager has nothing to install\n"
     "app.ini:7: warning: [App] CabFile: unknown key; did you mean "
     "CabFiles?\n"
     "app.ini:8: warning: [App] IconFlie: unknown key; did you mean "
     "IconFile?\n"
     "app.ini:9: warning: [App] Language: unknown key; the application "
     "manager does not read it\n"
     "1 error, 4 warnings\n",
     1},

    {"long component name", kComponent,
     "app.ini=[CEAppManager]\nVersion=1.0\nComponent={L70}\n[{L70}]\n"
     "CabFiles=app.cab\n"
     "|app.cab",
     NULL, "{folder}",
     "app.ini:4: error: [{L60}...] Description: missing or empty; the "
     "application manager shows it and needs it\n"
     "1 error, 0 warnings\n",
     1},

    // A file two components name is checked once, under the first name.
    {"description files not text huge or named twice",
     "[selectiondlg]\ntext1=Binary\nini1=binary.ini\ntext2=Huge\n"
     "ini2=huge.ini\ntext3=App\nini3=app.ini\ntext4=Again\nini4=APP.INI\n",
     "binary.ini=[CEAppManager]\nVersion=1.0\x01\n"
     "|huge.ini={x70000}"
     "|app.ini=[CEAppManager]\nVersion=1.0\nComponent=App\n[App]\n"
     "CabFiles=app.cab\n"
     "|app.cab",
     NULL, "{folder}",
     "binary.ini: error: the description file is not text: byte 26 is "
     "0x01; the application manager reads a text file\n"
     "huge.ini: error: the description file is 70000 bytes; one is a few "
     "hundred, and setupcheck reads none over 65536\n"
     "app.ini:4: error: [App] Description: missing or empty; the application "
     "manager shows it and needs it\n"
     "3 errors, 0 warnings\n",
     1},

    // The wizard's own words: keys known and unknown, and texts that fit
    // their controls (message box texts have no control to fit).
    {"wizard texts that fit",
     "[selectiondlg]\ntext1=App\nini1=app.ini\n[texts]\ntitle=Tern Setup\n"
     "next=&Weiter\nback=&Zur\xFC" "ck\ncancel=Abbrechen\n"
     "install=&Installieren\nclose=&Schlie\xDF" "en\n"
     "agree=Ich stimme den Lizenzbedingungen zu\n"
     "choose=W\xE4hlen Sie die Komponenten aus:\nthanks=Vielen Dank!\n"
     "selectiontext={x400}\ncanceltext=Abbrechen?\n"
     "Next=&Again\nnxet=x\ninstal=y\nxlocation=1\n[text]\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:16: warning: [texts] next: repeated key; setup.exe reads "
     "only the first, on line 6\n"
     "setup.ini:17: warning: [texts] nxet: unknown key; did you mean next?\n"
     "setup.ini:18: warning: [texts] instal: unknown key; did you mean "
     "install?\n"
     "setup.ini:19: warning: [texts] xlocation: unknown key in this section; "
     "setup.exe reads xlocation only in [background]\n"
     "setup.ini:20: warning: [text]: unknown section; did you mean [texts]?\n"
     "0 errors, 5 warnings\n",
     0},

    // A banner word ends where the English one ends and grows to the left:
    // one wider than the room left of it runs off every screen, in the
    // language that reads it (the base's in each language alike). An empty
    // word, and one that fits, say nothing.
    {"banner words past the screen's left edge",
     "[general]\ntitle=T\n[background]\nxlocation=40\nylocation=30\n"
     "[selectiondlg]\ntext1=App\nini1=app.ini\n"
     "[texts]\nfrom=Hergestellt von der Firma\n"
     "[texts.de]\ninstalling=Installationsvorgang\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:10: warning: [texts] from: the banner word \"Hergestellt von "
     "der Firma\" is {n} pixels wide and the English word {n} (40 pixels, "
     "bold italic, at 96 DPI); ending where that ends, it starts at x = {n}, "
     "{n} pixels left of the screen, on the screens 800x600, 1024x768, "
     "1280x1024, 1366x768, 1920x1080, 1920x1080@150, 2560x1600@200\n"
     "setup.ini:12: warning: [texts.de] installing: the banner word "
     "\"Installationsvorgang\" is {n} pixels wide and the English word {n} "
     "(40 pixels, bold italic, at 96 DPI); ending where that ends, it starts "
     "at x = {n}, {n} pixels left of the screen, on the screens 800x600, "
     "1024x768, 1280x1024, 1366x768, 1920x1080, 1920x1080@150, "
     "2560x1600@200\n"
     "0 errors, 2 warnings\n",
     0},
    {"banner words that fit or are empty",
     "[general]\ntitle=T\n[background]\nxlocation=40\nylocation=30\n"
     "[selectiondlg]\ntext1=App\nini1=app.ini\n"
     "[texts]\ninstalling=Installation\nfrom=\n",
     "app.ini|app.cab", NULL, "{folder}", "0 errors, 0 warnings\n", 0},

    // Which components start ticked and which stay so: flags, for offered
    // components; a required one that would start unticked is an error.
    {"default and required of the components",
     "[selectiondlg]\ntext1=App\nini1=app.ini\nrequired1=1\ndefault1=0\n"
     "text2=Pack\nini2=app.ini\ndefault2=2\nrequired2=0\n"
     "default4=0\nrequired5=1\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:5: error: [selectiondlg] default1: required1=1 keeps "
     "component 1 ticked, but default1=0 would start it unticked; setup.exe "
     "keeps it ticked\n"
     "setup.ini:8: warning: [selectiondlg] default2: 2 is neither 0 nor 1; "
     "only 0 starts the component unticked, so it starts ticked\n"
     "setup.ini:10: warning: [selectiondlg] default4: component 4 has no "
     "label (text4 is empty), so it is never offered and default4 does "
     "nothing\n"
     "setup.ini:11: warning: [selectiondlg] required5: component 5 has no "
     "label (text5 is empty), so it is never offered and required5 does "
     "nothing\n"
     "1 error, 3 warnings\n",
     1},

    // A vendor's maker starts where "Quorvane" starts and grows to the
    // right, its sign after it: a long one in the variant its language
    // reads runs off the narrow screens; a short one with its sign fits.
    {"maker's name past the screen's right edge",
     "[general]\ntitle=T\nmaker=Brightwell\nmakermark=\x99\n"
     "[background]\nxlocation=40\nylocation=30\n"
     "[selectiondlg]\ntext1=App\nini1=app.ini\n"
     "[general.de]\nmaker=Brightwell Mobile Datensysteme\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:4: warning: [general] makermark: in de, the banner's "
     "maker's sign \"\xE2\x84\xA2\" is {n} pixels wide (40 pixels, bold "
     "italic, at 96 DPI); it ends at x = {n}, off the screen, on the screens "
     "800x600, 1024x768\n"
     "setup.ini:12: warning: [general.de] maker: the banner's maker's name "
     "\"Brightwell Mobile Datensysteme\" is {n} pixels wide (54 pixels, bold "
     "italic, at 96 DPI); it ends at x = {n}, off the screen, on the screens "
     "800x600\n"
     "0 errors, 2 warnings\n",
     0},

    // Each measured in the page's font against its control as the dialog
    // manager sizes it; quoted as UTF-8 whatever the file's code page.
    {"wizard texts that do not fit",
     "[selectiondlg]\ntext1=App\nini1=app.ini\n[texts]\n"
     "next=&Weiter zum n\xE4" "chsten Schritt\nback=&Zur\xFC" "ck\n"
     "cancel=Abbrechen bitte jetzt\ninstall={W20}\nclose={W20}\n"
     "agree={A80}\nchoose={W40}\nthanks={W40}\nlanguage={W60}\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:5: warning: [texts] next: \"&Weiter zum n\xC3\xA4" "chsten "
     "Schritt\" does not fit the Next button: it is {n} pixels wide and the "
     "control has {n} for it, so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:7: warning: [texts] cancel: \"Abbrechen bitte jetzt\" does "
     "not fit the Cancel button: it is {n} pixels wide and the control has "
     "{n} for it, so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:8: warning: [texts] install: \"{W20}\" does not fit the "
     "Install button: it is {n} pixels wide and the control has {n} for it, "
     "so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:9: warning: [texts] close: \"{W20}\" does not fit the Close "
     "button: it is {n} pixels wide and the control has {n} for it, so {n} "
     "pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:10: warning: [texts] agree: \"{A40}...\" does not fit the "
     "agreement box: it is {n} pixels wide and the control has {n} for it, "
     "so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:11: warning: [texts] choose: \"{W40}\" does not fit the "
     "selection page's prompt: it is {n} pixels wide and the control has {n} "
     "for it, so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:12: warning: [texts] thanks: \"{W40}\" does not fit the "
     "final page's line: it is {n} pixels wide and the control has {n} for "
     "it, so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:13: warning: [texts] language: \"{W40}...\" does not fit the "
     "language chooser's prompt: it is {n} pixels wide and the control has "
     "{n} for it, so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "0 errors, 8 warnings\n",
     0},

    // The texts setup.ini gives the pages, in each language, measured as
    // the pages show them: the wrapped ones in whole lines (each "\\n" a
    // line of its own here), the labels on their check box's one line. The
    // licence scrolls in its box and is not measured.
    {"page texts that do not fit",
     "[general]\ntitle=Tern\n"
     "[selectiondlg]\ntext1={W60}\nini1=app.ini\ntext2=Fits\nini2=app.ini\n"
     "[infodlg]\ntext=Line 1\\nLine 2\\nLine 3\\nLine 4\\nLine 5\\n"
     "Line 6\\nLine 7\\nLine 8\\nLine 9\\n"
     "Line 10\\nLine 11\\nLine 12\\nLine 13\\nLine 14\n"
     "[euladlg]\ntext={W9000}\n"
     "[confirmdlg]\ntext=Ready to install.\n"
     "[donedlg]\ntextsuccess=Done\n"
     "textfailure=Step 1 failed\\nStep 2 failed\\nStep 3 failed\\n"
     "Step 4 failed\\nStep 5 failed\\nStep 6 failed\\n"
     "Step 7 failed\\nStep 8 failed\\nStep 9 failed\\nStep 10 failed\n"
     "[infodlg.de]\ntext=Willkommen\n"
     "[selectiondlg.de]\ntext1=Komponente {W50}\n"
     "[confirmdlg.de]\ntext=Zeile 1\\nZeile 2\\nZeile 3\\nZeile 4\\n"
     "Zeile 5\\nZeile 6\\nZeile 7\\nZeile 8\\n"
     "Zeile 9\\nZeile 10\\nZeile 11\\nZeile 12\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:4: warning: [selectiondlg] text1: \"{W40}...\" does not fit "
     "component 1's check box: it is {n} pixels wide and the control has 547 "
     "for it, so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:9: warning: [infodlg] text: \"Line 1\\x0D\\x0ALine 2\\x0D\\x0A"
     "Line 3\\x0D\\x0ALine 4\\x0D\\x0ALine 5\\x0D\\x0A...\" does not fit "
     "the information page's text: wrapped, it takes 14 lines and the control shows 9 whole, "
     "so 5 lines are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:16: warning: [donedlg] textfailure: \"Step 1 failed\\x0D\\x0A"
     "Step 2 failed\\x0D\\x0AStep 3 fai...\" does not fit the final page's "
     "result text: wrapped, it takes 10 lines and the control shows 8 whole, "
     "so 2 lines are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:20: warning: [selectiondlg.de] text1: \"Komponente {W29}...\" "
     "does not fit component 1's check box: it is {n} pixels wide and the "
     "control has 547 for it, so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:22: warning: [confirmdlg.de] text: \"Zeile 1\\x0D\\x0AZeile 2"
     "\\x0D\\x0AZeile 3\\x0D\\x0AZeile 4\\x0D\\x0AZeil...\" does not fit the "
     "confirmation page's text: wrapped, it takes 12 lines and the control "
     "shows 7 whole, so 5 lines are cut (Arial 10 at 96 DPI)\n"
     "0 errors, 5 warnings\n",
     0},

    // Longer than setup.exe takes: the caption keeps 99 characters, every
    // other text 9999.
    {"wizard texts too long",
     "[selectiondlg]\ntext1=App\nini1=app.ini\n[texts]\ntitle={T100}\n"
     "selectiontext={s10000}\ncanceltext={c9999}\nselectioncaption={C99}\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:5: warning: [texts] title: the caption is 100 characters; "
     "windows show its first 99\n"
     "setup.ini:6: warning: [texts] selectiontext: the text is 10000 "
     "characters; setup.exe reads its first 9999\n"
     "0 errors, 2 warnings\n",
     0},

    // A mutated setup.ini: whatever it holds reaches the vendor's terminal
    // only as printable text.
    {"control bytes shown as escapes",
     "[general]\nti\x1btle=x\n[background]\nxlocation=1\x1b[2J\n"
     "ylocation=0\n[selectiondlg]\ntext1=App\nini1=app.ini\n"
     "[\x1b]0;pwned\x07]\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:2: warning: [general] ti\\x1Btle: unknown key; did you mean "
     "title?\n"
     "setup.ini:4: warning: [background] xlocation: \"1\\x1B[2J\" is not a "
     "plain decimal number; it reads as 1\n"
     "setup.ini:9: warning: [\\x1B]0;pwned\\x07]: unknown section; "
     "setup.exe reads nothing from it\n"
     "0 errors, 3 warnings\n",
     0},

    // Languages: each variant section ([texts.de]) is checked with the keys
    // of the section it is a variant of, in its language; a section name
    // that is no variant says why; where one carried language gives a text
    // and another does not, the other's users see the base's or the
    // program's own words, once for each text and language.
    {"language variants", kLanguagesIni,
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:3: warning: [general] language: setup.ini carries no "
     "language \"es\" (it carries de, fr), so users whose language it does "
     "not carry get the base sections\n"
     "setup.ini:12: warning: [texts.de] cancel: de gives no text here while "
     "fr does: users who get de see the program's own English words\n"
     "setup.ini:13: warning: [texts.de] next: \"&Weiter zum naechsten "
     "Schritt\" does not fit the Next button: it is {n} pixels wide and the "
     "control has 90 for it, so {n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:14: warning: [texts.de] nxet: unknown key; did you mean "
     "next?\n"
     "setup.ini:17: warning: [general.de] language: setup.exe reads language "
     "only in the base [general], before it chooses a language, never in a "
     "language's variant\n"
     "setup.ini:18: warning: [infodlg.fr] text: fr gives no text here while "
     "de does: users who get fr see the base section's text (English)\n"
     "setup.ini:18: warning: [texts.fr] next: fr gives no text here while "
     "de does: users who get fr see the program's own English words\n"
     "setup.ini:20: warning: [texts.deutsch]: unknown section; \"deutsch\" "
     "is not a language tag as Windows names languages (such as de, de-AT, "
     "pt-BR, zh-TW), so setup.exe reads nothing from it\n"
     "setup.ini:22: warning: [licensedlg.fr]: unknown section; setup.exe "
     "reads no [licensedlg], so no language's variant of it either\n"
     "setup.ini:24: warning: [text.de]: unknown section; setup.exe reads no "
     "[text], so no language's variant of it either; did you mean "
     "[texts.de]?\n"
     "setup.ini:26: warning: [Texts.DE]: repeated section; setup.exe reads "
     "only the first one, on line 12\n"
     "0 errors, 11 warnings\n",
     0},

    // The same folder as one language alone: another language's sections
    // and what it lacks are left out.
    {"one language", kLanguagesIni,
     "app.ini|app.cab", NULL, "--language fr-CA {folder}",
     "setup.ini:3: warning: [general] language: setup.ini carries no "
     "language \"es\" (it carries de, fr), so users whose language it does "
     "not carry get the base sections\n"
     "setup.ini:18: warning: [infodlg.fr] text: fr gives no text here while "
     "de does: users who get fr see the base section's text (English)\n"
     "setup.ini:18: warning: [texts.fr] next: fr gives no text here while "
     "de does: users who get fr see the program's own English words\n"
     "setup.ini:20: warning: [texts.deutsch]: unknown section; \"deutsch\" "
     "is not a language tag as Windows names languages (such as de, de-AT, "
     "pt-BR, zh-TW), so setup.exe reads nothing from it\n"
     "setup.ini:22: warning: [licensedlg.fr]: unknown section; setup.exe "
     "reads no [licensedlg], so no language's variant of it either\n"
     "0 errors, 5 warnings\n",
     0},

    // The base sections alone, as the users of a language the folder does
    // not carry get them: no language's variant and nothing it lacks.
    {"base sections alone", kLanguagesIni,
     "app.ini|app.cab", NULL, "--base {folder}",
     "setup.ini:3: warning: [general] language: setup.ini carries no "
     "language \"es\" (it carries de, fr), so users whose language it does "
     "not carry get the base sections\n"
     "setup.ini:20: warning: [texts.deutsch]: unknown section; \"deutsch\" "
     "is not a language tag as Windows names languages (such as de, de-AT, "
     "pt-BR, zh-TW), so setup.exe reads nothing from it\n"
     "0 errors, 2 warnings\n",
     0},

    // Every value check runs in each language: a finding the base already
    // gives is said once, one that a language's own value makes stands at
    // that value's line, and one that only the mix of both makes names the
    // language.
    {"values in each language",
     "[general]\ntitle=Tern\nversion=1.0\n[background]\nxlocation=600\n"
     "[selectiondlg]\ntext1=App\nini1=app.ini\ntext3=Samples\n"
     "ini3=none.ini\n[general.de]\ntitle={W40}\n"
     "[selectiondlg.de]\ntext1=Anwendung\nini1=app-de.ini\ntext2=Extras\n"
     "[dialog.ja]\ndlgcorner=2\n[texts.ja]\nback={W20}\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:5: warning: [background] xlocation: the brand bars end at x "
     "= 1170, past the right edge of a 1024 x 768 screen\n"
     "setup.ini:5: warning: [background] xlocation: in de, the brand bars "
     "end at x = 1170 and the banner lines at about x = {n}, past the right "
     "edge of a 1024 x 768 screen\n"
     "setup.ini:10: error: [selectiondlg] ini3: description file "
     "\"none.ini\" does not exist\n"
     "setup.ini:11: warning: [texts.de] back: de gives no text here while ja "
     "does: users who get de see the program's own English words\n"
     "setup.ini:15: error: [selectiondlg.de] ini1: description file "
     "\"app-de.ini\" does not exist\n"
     "setup.ini:16: warning: [selectiondlg.de] text2: component 2 is offered "
     "but ini2 is empty, so ticking it installs nothing\n"
     "setup.ini:17: warning: [general.ja] title: ja gives no text here while "
     "de does: users who get ja see the base section's text (English)\n"
     "setup.ini:17: warning: [selectiondlg.ja] text1: ja gives no text here "
     "while de does: users who get ja see the base section's text "
     "(English)\n"
     "setup.ini:17: warning: [selectiondlg.ja] text2: ja gives no text here "
     "while de does: users who get ja are not offered this component, as "
     "the base section gives it no label either\n"
     "setup.ini:18: warning: [dialog.ja] dlgcorner: 2 is neither 0 nor 1; "
     "only 1 counts as set, so pages move to the corner only when they "
     "would cover the banner\n"
     "setup.ini:20: warning: [texts.ja] back: \"{W20}\" does not fit the "
     "Back button: it is {n} pixels wide and the control has 90 for it, so "
     "{n} pixels are cut (Arial 10 at 96 DPI)\n"
     "2 errors, 9 warnings\n",
     1},

    {"language settings",
     "[general]\ntitle=Tern\nlanguage=en_GB\nbaselanguage=en\n"
     "chooselanguage=yes\n[selectiondlg]\ntext1=App\nini1=app.ini\n"
     "[texts]\ndirection=up\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:3: warning: [general] language: \"en_GB\" is not a language "
     "tag as Windows names languages (such as de, de-AT, pt-BR, zh-TW), so "
     "setup.exe ignores it\n"
     "setup.ini:5: warning: [general] chooselanguage: \"yes\" is neither 1 "
     "nor auto, so setup.exe shows no language chooser\n"
     "setup.ini:10: warning: [texts] direction: \"up\" is neither rtl nor "
     "ltr, the two directions setup.exe knows\n"
     "0 errors, 3 warnings\n",
     0},

    // The chooser offers the base and each carried language: with none
    // carried there is nothing to choose.
    {"chooser without languages",
     "[general]\ntitle=Tern\nchooselanguage=1\nbaselanguage=en\n"
     "[selectiondlg]\ntext1=App\nini1=app.ini\n[texts]\ndirection=RTL\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:3: warning: [general] chooselanguage: setup.ini carries no "
     "language besides the base sections (no variant such as [texts.de]), "
     "so there is nothing to choose and setup.exe shows no language "
     "chooser\n"
     "0 errors, 1 warning\n",
     0},

    // The base's language is checked as the base sections; a language
    // setup.ini has nothing for, or no tag, cannot be checked.
    {"base language", "[general]\nbaselanguage=nl\n" "[selectiondlg]\n"
     "text1=App\nini1=app.ini\n[texts.de]\nnext={W20}\n",
     "app.ini|app.cab", NULL, "--language nl-BE {folder}",
     "0 errors, 0 warnings\n", 0},
    {"language not carried", kComponent, "app.ini", NULL,
     "--language de {folder}", "", 2},
    {"language not a tag", kComponent, "app.ini", NULL,
     "--language german {folder}", "", 2},

    {"unknown option", kComponent, "app.ini", NULL, "--loud {folder}", "", 2},

    {"two folders", kComponent, "app.ini", NULL, "{folder} {folder}", "", 2},

    {"folder missing", kComponent, "app.ini", NULL, "{missing}",
     "", 2},

    // White letters with pale outlines over a pale gradient and band: the
    // banner judged as large text (3:1), the header as text (4.5:1), each
    // at its worst place.
    {"colours that cannot be read",
     "[general]\ntitle=Pale\nversion=1.0\n"
     "[background]\n"
     "bgredt1=230\nbggreent1=236\nbgbluet1=244\nbgredt2=250\n"
     "bggreent2=250\nbgbluet2=255\nbgredt3=230\nbggreent3=236\n"
     "bgbluet3=244\nbgredb1=220\nbggreenb1=226\nbgblueb1=236\n"
     "bgredb2=240\nbggreenb2=244\nbgblueb2=250\nbgredb3=220\n"
     "bggreenb3=226\nbgblueb3=236\nxlocation=40\nylocation=30\n"
     "textred=255\ntextgreen=255\ntextblue=255\n"
     "textctred=235\ntextctgreen=238\ntextctblue=245\n"
     "[dialog]\ntext=Pale\nbgred1=200\nbggreen1=220\nbgblue1=240\n"
     "bgred2=255\nbggreen2=255\nbgblue2=255\n"
     "textred=255\ntextgreen=255\ntextblue=255\n"
     "textctred=240\ntextctgreen=240\ntextctblue=240\n"
     "xdlocation=16\nydlocation=22\n"
     "[selectiondlg]\ntext1=App\nini1=app.ini\n",
     "app.ini|app.cab", NULL, "{folder}",
     "setup.ini:25: warning: [background] textred: the banner's text #FFFFFF "
     "on its outline #EBEEF5 has a contrast ratio of 1.16:1, and at worst "
     "1.03:1 on the gradient's cell at (520, 160) on a 1024 x 768 screen "
     "(#FAFCFF); WCAG 2.2 asks at least 3.0:1 of one or the other, so it may "
     "not be read: choose a text colour that stands out from its outline or "
     "from everything under it\n"
     "setup.ini:39: warning: [dialog] textred: the header text #FFFFFF on "
     "its outline #F0F0F0 has a contrast ratio of 1.14:1, and at worst "
     "1.35:1 on the header band's strip at x = 75 (#CEE0F1); WCAG 2.2 asks "
     "at least 4.5:1 of one or the other, so it may not be read: choose a "
     "text colour that stands out from its outline or from everything under "
     "it\n"
     "0 errors, 2 warnings\n",
     0},
};

// "{cN}" becomes N copies of c; "{n}" is left for the matcher.
std::string Expand(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '{' && p[1] != '\0' && p[2] >= '0' && p[2] <= '9') {
      char c = p[1];
      int count = 0;
      const char* q = p + 2;
      while (*q >= '0' && *q <= '9') count = count * 10 + (*q++ - '0');
      if (*q == '}') {
        out.append(count, c);
        p = q;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string Replace(std::string text, const std::string& from,
                    const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Whether actual is expected with each "{n}" standing for an integer.
bool LineMatches(const std::string& expected, const std::string& actual) {
  size_t e = 0;
  size_t a = 0;
  while (e < expected.size()) {
    if (expected.compare(e, 3, "{n}") == 0) {
      size_t start = a;
      if (a < actual.size() && actual[a] == '-') ++a;
      while (a < actual.size() && actual[a] >= '0' && actual[a] <= '9') ++a;
      if (a == start || (a == start + 1 && actual[start] == '-')) return false;
      e += 3;
    } else {
      if (a >= actual.size() || actual[a] != expected[e]) return false;
      ++a;
      ++e;
    }
  }
  return a == actual.size();
}

// A 16 x 16 icon of 32-bit pixels, all opaque blue.
std::string IconBytes() {
  const int kSide = 16;
  const DWORD kImageSize = 40 + kSide * kSide * 4 + kSide * 4;
  std::string bytes;
  auto word = [&bytes](unsigned value) {
    bytes += (char)(value & 0xFF);
    bytes += (char)((value >> 8) & 0xFF);
  };
  auto dword = [&word](unsigned value) {
    word(value & 0xFFFF);
    word(value >> 16);
  };
  word(0);  // ICONDIR
  word(1);
  word(1);
  bytes += (char)kSide;  // ICONDIRENTRY
  bytes += (char)kSide;
  bytes += (char)0;
  bytes += (char)0;
  word(1);
  word(32);
  dword(kImageSize);
  dword(6 + 16);
  dword(40);  // BITMAPINFOHEADER, height counting the mask
  dword(kSide);
  dword(2 * kSide);
  word(1);
  word(32);
  for (int i = 0; i < 6; ++i) dword(0);
  for (int i = 0; i < kSide * kSide; ++i) dword(0xFF0000FF);
  for (int i = 0; i < kSide; ++i) dword(0);  // AND mask: all shown
  return bytes;
}

// A cabinet's header giving the cabinet size bytes; setupcheck reads no
// further.
std::string CabinetHeader(unsigned size) {
  std::string head = "MSCF";
  head.append(4, '\0');
  for (int i = 0; i < 4; ++i) head += (char)((size >> (8 * i)) & 0xFF);
  head.resize(36, '\0');
  return head;
}

// The bytes of one entry of CheckCase::files; leaves its name in entry.
std::string FileBytes(std::string* entry) {
  size_t equals = entry->find('=');
  if (equals == std::string::npos) {
    bool cabinet = entry->size() > 4 &&
                   lstrcmpiA(entry->c_str() + entry->size() - 4, ".cab") == 0;
    return cabinet ? CabinetHeader(36) : kDescription;
  }
  std::string text = Expand(entry->substr(equals + 1).c_str());
  entry->resize(equals);
  if (text.compare(0, 5, "MSCF:") == 0) {
    return CabinetHeader((unsigned)strtoul(text.c_str() + 5, NULL, 10));
  }
  return text;
}

const char* CheckExePath() {
  static char path[MAX_PATH + 16];
  lstrcpyA(path, SetupExePath());
  lstrcpyA(path + lstrlenA(path) - lstrlenA("setup.exe"), "setupcheck.exe");
  return path;
}

struct CheckRun {
  bool started;
  bool ended;
  DWORD exitCode;
  std::string out;
};

void Drain(HANDLE pipe, std::string* text) {
  DWORD available = 0;
  while (PeekNamedPipe(pipe, NULL, 0, NULL, &available, NULL) &&
         available > 0) {
    char buffer[4096];
    DWORD got = 0;
    if (!ReadFile(pipe, buffer, sizeof buffer, &got, NULL) || got == 0) break;
    text->append(buffer, got);
  }
}

// Runs setupcheck.exe with the command line's arguments in directory (both
// UTF-8, so that a folder may be named in any script), collecting its
// standard output; stops it after 60 s.
CheckRun RunCheck(const std::string& arguments, const char* directory) {
  CheckRun run = {false, false, 0, ""};
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), NULL, TRUE};
  HANDLE outRead;
  HANDLE outWrite;
  HANDLE errRead;
  HANDLE errWrite;
  if (!CreatePipe(&outRead, &outWrite, &inherit, 1 << 20)) return run;
  if (!CreatePipe(&errRead, &errWrite, &inherit, 1 << 16)) {
    CloseHandle(outRead);
    CloseHandle(outWrite);
    return run;
  }
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  std::wstring exe = Widen(CheckExePath());
  std::wstring commandLine = L"\"" + exe + L"\" " + Widen(arguments);
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(L'\0');
  std::wstring wideDirectory = Widen(directory);
  PROCESS_INFORMATION process;
  run.started = CreateProcessW(exe.c_str(), line.data(), NULL, NULL, TRUE,
                               CREATE_NO_WINDOW, NULL, wideDirectory.c_str(),
                               &startup, &process) != 0;
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  if (run.started) {
    std::string errors;
    DWORD start = GetTickCount();
    while (WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT &&
           GetTickCount() - start < 60000) {
      Drain(outRead, &run.out);
      Drain(errRead, &errors);
    }
    run.ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
    if (!run.ended) TerminateProcess(process.hProcess, 99);
    Drain(outRead, &run.out);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(outRead);
  CloseHandle(errRead);
  return run;
}

// Failures name the case rather than dump its bytes.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class SetupCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(SetupCheck, ReportsExactly) {
  const CheckCase& c = GetParam();
  char folder[MAX_PATH];
  MakeTestFolder((std::string("check ") + c.name).c_str(), folder,
                 sizeof folder);
  if (c.ini != NULL) {
    ASSERT_TRUE(WriteTestFile(folder, "setup.ini", Expand(c.ini).c_str()));
  }
  std::string files = c.files;
  for (size_t start = 0; start < files.size();) {
    size_t end = files.find('|', start);
    if (end == std::string::npos) end = files.size();
    std::string file = files.substr(start, end - start);
    if (!file.empty()) {
      std::string bytes = FileBytes(&file);
      ASSERT_TRUE(WriteTestBytes(folder, file.c_str(), bytes.data(),
                                 (DWORD)bytes.size()))
          << file;
    }
    start = end + 1;
  }
  if (c.icon != NULL) {
    std::string icon = IconBytes();
    ASSERT_TRUE(WriteTestBytes(folder, c.icon, icon.data(),
                               (DWORD)icon.size()));
  }

  std::string arguments =
      Replace(c.arguments, "{folder}", std::string("\"") + folder + "\"");
  arguments = Replace(arguments, "{missing}",
                      std::string("\"") + folder + "\\not here\"");
  CheckRun run = RunCheck(arguments, folder);
  ASSERT_TRUE(run.started) << "cannot start " << CheckExePath();
  ASSERT_TRUE(run.ended) << "setupcheck did not end";
  EXPECT_EQ(c.exitCode, run.exitCode) << run.out;

  std::vector<std::string> expected = Lines(Expand(c.expected));
  std::vector<std::string> actual = Lines(run.out);
  bool same = expected.size() == actual.size();
  for (size_t i = 0; same && i < expected.size(); ++i) {
    same = LineMatches(expected[i], actual[i]);
  }
  EXPECT_TRUE(same) << "expected:\n"
                    << Expand(c.expected) << "got:\n"
                    << run.out;
}

std::string CaseName(const ::testing::TestParamInfo<CheckCase>& info) {
  std::string name;
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    bool letter = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') ||
                  (*p >= '0' && *p <= '9');
    name += letter ? *p : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Folders, SetupCheck, ::testing::ValuesIn(kCases),
                         CaseName);

// The demo folders are what vendors start from: their setup.ini,
// description files and cabinets pass every check. Wine's drive Z: is the
// root of the build machine's file system.
TEST(SetupCheckDemo, FindsNothing) {
  // The world demo in every language it carries, and as one of them alone.
  const char* const kFolders[] = {"Z:" DEMO_FOLDER, "Z:" DEMO_WORLD_FOLDER,
                                  "Z:" DEMO_WORLD_FOLDER};
  const char* const kOptions[] = {"--strict", "--strict",
                                  "--strict --language ja-JP"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(std::string(kOptions[i]) + " " + kFolders[i]);
    CheckRun run = RunCheck(std::string(kOptions[i]) + " \"" + kFolders[i] +
                                "\"",
                            kFolders[i]);
    ASSERT_TRUE(run.started) << "cannot start " << CheckExePath();
    ASSERT_TRUE(run.ended) << "setupcheck did not end";
    EXPECT_EQ(0u, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>({"0 errors, 0 warnings"}),
              Lines(run.out));
  }
}

// The profile functions read on past a NUL byte in setup.ini, where no line
// count reaches: what stands there is reported without a line, not as
// "line 0".
TEST(SetupCheckNul, ReportsTextAfterANulByteWithoutALine) {
  char folder[MAX_PATH];
  MakeTestFolder("check nul", folder, sizeof folder);
  static const char kIni[] =
      "[general]\r\ntitle=T\r\n[selectiondlg]\r\ntext1=App\r\n"
      "ini1=app.ini\r\n\0\r\n[general]\r\n[extra]\r\nkey=1\r\n";
  ASSERT_TRUE(WriteTestBytes(folder, "setup.ini", kIni, sizeof kIni - 1));
  ASSERT_TRUE(WriteTestFile(folder, "app.ini", kDescription));
  std::string cabinet = CabinetHeader(36);
  ASSERT_TRUE(WriteTestBytes(folder, "app.cab", cabinet.data(),
                             (DWORD)cabinet.size()));
  CheckRun run = RunCheck(std::string("\"") + folder + "\"", folder);
  ASSERT_TRUE(run.started) << "cannot start " << CheckExePath();
  ASSERT_TRUE(run.ended) << "setupcheck did not end";
  EXPECT_EQ(std::vector<std::string>(
                {"setup.ini: warning: [general]: repeated section; setup.exe "
                 "reads only the first one, on line 1",
                 "setup.ini: warning: [extra]: unknown section; setup.exe "
                 "reads nothing from it",
                 "0 errors, 2 warnings"}),
            Lines(run.out))
      << run.out;
}

// ---------------------------------------------------------------------------
// Encodings. The profile functions read a setup.ini that starts with the
// UTF-16 LE byte order mark as Unicode and any other in the ANSI code page:
// a UTF-8 file shows its characters outside ASCII as other characters
// (mojibake), which setupcheck says, quoting both.

enum SavedAs { kSavedAnsi, kSavedUtf8, kSavedUtf8Mark, kSavedUtf16 };

struct EncodingCase {
  const char* name;
  const char* text;  // UTF-8; saved as saved
  SavedAs saved;
  // Expected stdout; "{shown:N}" stands for line N's value after '=' as the
  // ANSI code page reads its UTF-8 bytes, quoted, and "{ansi:TEXT}" for
  // TEXT read so.
  const char* expected;
};

void PrintTo(const EncodingCase& c, std::ostream* out) { *out << c.name; }

std::string SavedBytes(const EncodingCase& c) {
  std::string text = Expand(c.text);
  switch (c.saved) {
    case kSavedAnsi:
      return Narrow(Widen(text, CP_UTF8), CP_ACP);
    case kSavedUtf8:
      return text;
    case kSavedUtf8Mark:
      return "\xEF\xBB\xBF" + text;
    case kSavedUtf16: {
      std::wstring wide = L"\xFEFF" + Widen(text, CP_UTF8);
      return std::string((const char*)wide.data(), 2 * wide.size());
    }
  }
  return text;
}

// What Windows shows of line's value: its UTF-8 bytes in the ANSI code page.
std::string ShownAsAnsi(const std::string& text, int line) {
  size_t at = 0;
  for (int i = 1; i < line; ++i) at = text.find('\n', at) + 1;
  size_t equals = text.find('=', at);
  std::string value = text.substr(equals + 1, text.find('\n', at) - equals - 1);
  return "\"" + Narrow(Widen(value, CP_ACP), CP_UTF8) + "\"";
}

// Hebrew words and lines for a language written right to left: the word
// shalom and a blank, and lines of one aleph each (the "\\n" escape between
// them), as written and as a finding quotes them.
#define HEBREW_WORD "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D "
#define HEBREW_WORDS_5 HEBREW_WORD HEBREW_WORD HEBREW_WORD HEBREW_WORD HEBREW_WORD
#define ALEPH_LINE "\xD7\x90\\n"
#define ALEPH_LINES_4 ALEPH_LINE ALEPH_LINE ALEPH_LINE ALEPH_LINE
#define ALEPH_QUOTED "\xD7\x90\\x0D\\x0A"
#define ALEPH_QUOTED_3 ALEPH_QUOTED ALEPH_QUOTED ALEPH_QUOTED
#define ALEPH_QUOTED_4 ALEPH_QUOTED_3 ALEPH_QUOTED

const EncodingCase kEncodingCases[] = {
    {"utf8", "[general]\ntitle=Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln\n"
     "[selectiondlg]\ntext1=App\nini1=app.ini\n",
     kSavedUtf8,
     "setup.ini:2: warning: setup.ini is saved as UTF-8, and Windows reads it "
     "in the computer's ANSI code page ({n} here): \"Gr\xC3\xBC\xC3\x9F" "e aus "
     "K\xC3\xB6ln\" shows as {shown:2}; save it as UTF-16 LE (Notepad: Save "
     "As, Encoding \"Unicode\" or \"UTF-16 LE\"), which every Windows reads "
     "as it is\n"
     "0 errors, 1 warning\n"},
    // A long value is quoted from the word where it first reads wrongly.
    {"utf8 past the length of a quote",
     "[infodlg]\ntext=The setup of the product made in the city of "
     "K\xC3\xB6ln on the Rhine\n[selectiondlg]\ntext1=App\nini1=app.ini\n",
     kSavedUtf8,
     "setup.ini:2: warning: setup.ini is saved as UTF-8, and Windows reads it "
     "in the computer's ANSI code page ({n} here): \"...K\xC3\xB6ln on the "
     "Rhine\" shows as \"...{ansi:K\xC3\xB6ln} on the Rhine\"; save it as "
     "UTF-16 LE (Notepad: Save As, Encoding \"Unicode\" or \"UTF-16 LE\"), "
     "which every Windows reads as it is\n"
     "0 errors, 1 warning\n"},
    {"utf8 with its mark", "[general]\ntitle=Tern\n[selectiondlg]\n"
     "text1=\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1\nini1=app.ini\n",
     kSavedUtf8Mark,
     "setup.ini:1: warning: [general]: setup.ini starts with a UTF-8 byte "
     "order mark, which Windows reads as part of this line: it finds no "
     "section header here and reads the section's keys as missing; save "
     "setup.ini as UTF-16 LE, or start it with a comment or a blank line\n"
     "setup.ini:4: warning: setup.ini is saved as UTF-8, and Windows reads it "
     "in the computer's ANSI code page ({n} here): \"\xCE\x91\xCE\xB8\xCE\xAE"
     "\xCE\xBD\xCE\xB1\" shows as {shown:4}; save it as UTF-16 LE (Notepad: "
     "Save As, Encoding \"Unicode\" or \"UTF-16 LE\"), which every Windows "
     "reads as it is\n"
     "0 errors, 2 warnings\n"},
    // ASCII after the mark reads alike everywhere, but for a header on the
    // first line.
    {"ascii with its mark", "[general]\ntitle=Tern\n[selectiondlg]\n"
     "text1=App\nini1=app.ini\n",
     kSavedUtf8Mark,
     "setup.ini:1: warning: [general]: setup.ini starts with a UTF-8 byte "
     "order mark, which Windows reads as part of this line: it finds no "
     "section header here and reads the section's keys as missing; save "
     "setup.ini as UTF-16 LE, or start it with a comment or a blank line\n"
     "0 errors, 1 warning\n"},
    // Read as setup.exe reads it: lines are found in its characters.
    {"utf16", "[general]\ntitle=\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1\n"
     "ttle=x\n[selectiondlg]\ntext1=\xD0\x9F\xD1\x80\xD0\xB8\nini1=app.ini\n"
     "[Dialgo]\n[texts]\nnext=\xCE\x95\xCE\xBC\xCF\x80\xCF\x81\xCF\x8C\xCF\x82 "
     "\xCE\xB5\xCE\xBC\xCF\x80\xCF\x81\xCF\x8C\xCF\x82 \xCE\xB5\xCE\xBC\xCF\x80\xCF\x81"
     "\xCF\x8C\xCF\x82\nback=\xE6\x88\xBB\xE3\x82\x8B\n",
     kSavedUtf16,
     "setup.ini:3: warning: [general] ttle: unknown key; did you mean title?\n"
     "setup.ini:7: warning: [Dialgo]: unknown section; did you mean "
     "[dialog]?\n"
     "setup.ini:9: warning: [texts] next: \"\xCE\x95\xCE\xBC\xCF\x80\xCF\x81\xCF\x8C"
     "\xCF\x82 \xCE\xB5\xCE\xBC\xCF\x80\xCF\x81\xCF\x8C\xCF\x82 \xCE\xB5\xCE\xBC\xCF"
     "\x80\xCF\x81\xCF\x8C\xCF\x82\" does not fit the Next button: it is {n} "
     "pixels wide and the control has 90 for it, so {n} pixels are cut "
     "(Arial 10 at 96 DPI)\n"
     "0 errors, 3 warnings\n"},
    // A language written right to left needs UTF-16, also where the
    // variant holds only ASCII so far: said once.
    {"right to left in ansi", "[general]\ntitle=App\n[selectiondlg]\n"
     "text1=App\nini1=app.ini\n[texts.de]\nnext=Weiter\n[Texts.AR-eg]\n"
     "next=Next\n[texts.he]\nnext=Next\n",
     kSavedAnsi,
     "setup.ini:8: warning: [Texts.AR-eg]: this language is written right to "
     "left, in letters that only a setup.ini saved as UTF-16 LE gives every "
     "Windows; save it as UTF-16 LE (Notepad: Save As, Encoding \"Unicode\" "
     "or \"UTF-16 LE\")\n"
     "0 errors, 1 warning\n"},
    {"right to left in utf16", "[general]\ntitle=App\n[selectiondlg]\n"
     "text1=App\nini1=app.ini\n[texts.he]\nnext=\xD7\x94\xD7\x91\xD7\x90\n",
     kSavedUtf16, "0 errors, 0 warnings\n"},
    // A language written right to left is measured as any other: its
    // label on one line, its text in lines.
    {"right to left texts that do not fit", "[general]\ntitle=App\n"
     "[selectiondlg]\ntext1=App\nini1=app.ini\n[selectiondlg.he]\n"
     "text1=" HEBREW_WORDS_5 HEBREW_WORDS_5 HEBREW_WORDS_5 HEBREW_WORDS_5
     HEBREW_WORDS_5 "\n[infodlg.he]\ntext=" ALEPH_LINES_4 ALEPH_LINES_4
     ALEPH_LINE ALEPH_LINE ALEPH_LINE "\xD7\x90\n",
     kSavedUtf16,
     "setup.ini:7: warning: [selectiondlg.he] text1: \"" HEBREW_WORDS_5
     HEBREW_WORD HEBREW_WORD HEBREW_WORD "...\" does not fit component 1's "
     "check box: it is {n} pixels wide and the control has 547 for it, so "
     "{n} pixels are cut (Arial 10 at 96 DPI)\n"
     "setup.ini:9: warning: [infodlg.he] text: \"" ALEPH_QUOTED_4
     ALEPH_QUOTED_4 ALEPH_QUOTED_3 "\xD7\x90\" does not fit the information "
     "page's text: wrapped, it takes 12 lines and the control shows 9 whole, "
     "so 3 lines are cut (Arial 10 at 96 DPI)\n"
     "0 errors, 2 warnings\n"},
    // Western European text in the ANSI code page reads as it always did.
    {"ansi", "[general]\ntitle=Gr\xC3\xBC\xC3\x9F" "e\n[selectiondlg]\n"
     "text1=App\nini1=app.ini\n",
     kSavedAnsi, "0 errors, 0 warnings\n"},
};

class SetupCheckEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(SetupCheckEncoding, SaysWhatWindowsShows) {
  const EncodingCase& c = GetParam();
  char folder[MAX_PATH];
  MakeTestFolder((std::string("check encoding ") + c.name).c_str(), folder,
                 sizeof folder);
  std::string bytes = SavedBytes(c);
  ASSERT_TRUE(WriteTestBytes(folder, "setup.ini", bytes.data(),
                             (DWORD)bytes.size()));
  ASSERT_TRUE(WriteTestFile(folder, "app.ini", kDescription));
  std::string cabinet = CabinetHeader(36);
  ASSERT_TRUE(WriteTestBytes(folder, "app.cab", cabinet.data(),
                             (DWORD)cabinet.size()));
  std::string expected = c.expected;
  for (int line = 1; line < 10; ++line) {
    std::string mark = "{shown:" + std::to_string(line) + "}";
    expected = Replace(expected, mark, ShownAsAnsi(Expand(c.text), line));
  }
  for (size_t at = expected.find("{ansi:"); at != std::string::npos;
       at = expected.find("{ansi:", at)) {
    size_t end = expected.find('}', at);
    std::string text = expected.substr(at + 6, end - at - 6);
    expected.replace(at, end + 1 - at, Narrow(Widen(text, CP_ACP), CP_UTF8));
  }
  CheckRun run = RunCheck(std::string("\"") + folder + "\"", folder);
  ASSERT_TRUE(run.started) << "cannot start " << CheckExePath();
  ASSERT_TRUE(run.ended) << "setupcheck did not end";
  std::vector<std::string> want = Lines(expected);
  std::vector<std::string> got = Lines(run.out);
  bool same = want.size() == got.size();
  for (size_t i = 0; same && i < want.size(); ++i) {
    same = LineMatches(want[i], got[i]);
  }
  EXPECT_TRUE(same) << "expected:\n" << expected << "got:\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(Files, SetupCheckEncoding,
                         ::testing::ValuesIn(kEncodingCases),
                         [](const ::testing::TestParamInfo<EncodingCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             name += (*p == ' ') ? '_' : *p;
                           }
                           return name;
                         });

// A product folder made for the texts check: its German [texts] (saved as
// UTF-16 LE) fit the Back, Cancel and Close buttons and no other control
// they go in; the Install button's misses by a few pixels.
TEST(SetupCheckTextsCut, FindsEveryTextThatDoesNotFit) {
  const char* folder = "Z:" TEXTS_CUT_FOLDER;
  CheckRun run = RunCheck(std::string("\"") + folder + "\"", folder);
  ASSERT_TRUE(run.started) << "cannot start " << CheckExePath();
  ASSERT_TRUE(run.ended) << "setupcheck did not end";
  EXPECT_EQ(0u, run.exitCode) << run.out;
  const char* const expected[] = {
      "setup.ini:28: warning: [texts] next: \"&Weiter zum n\xC3\xA4" "chsten "
      "Schritt\" does not fit the Next button: it is {n} pixels wide and the "
      "control has 90 for it, so {n} pixels are cut (Arial 10 at 96 DPI)",
      "setup.ini:31: warning: [texts] install: \"&Jetzt installieren\" does "
      "not fit the Install button: it is {n} pixels wide and the control has "
      "90 for it, so {n} pixels are cut (Arial 10 at 96 DPI)",
      "setup.ini:33: warning: [texts] agree: \"Ich habe die Bedingungen des "
      "Endbenutzer...\" does not fit the agreement box: it is {n} pixels wide "
      "and the control has {n} for it, so {n} pixels are cut (Arial 10 at 96 "
      "DPI)",
      "setup.ini:34: warning: [texts] choose: \"Bitte w\xC3\xA4hlen Sie die "
      "Komponenten aus, di...\" does not fit the selection page's prompt: it "
      "is {n} pixels wide and the control has 304 for it, so {n} pixels are "
      "cut (Arial 10 at 96 DPI)",
      "setup.ini:35: warning: [texts] thanks: \"Vielen Dank, dass Sie sich "
      "f\xC3\xBCr ein Quorv...\" does not fit the final page's line: it is {n} "
      "pixels wide and the control has 318 for it, so {n} pixels are cut "
      "(Arial 10 at 96 DPI)",
      "0 errors, 5 warnings",
  };
  std::vector<std::string> got = Lines(run.out);
  ASSERT_EQ(sizeof expected / sizeof expected[0], got.size()) << run.out;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(LineMatches(expected[i], got[i]))
        << "expected: " << expected[i] << "\ngot: " << got[i];
  }
}

// A product folder named in any script is checked as any other: setupcheck
// takes its argument wide and reads the folder by its short (8.3) name,
// which the ANSI code page writes, as setup.exe hands it to the application
// manager.
void WriteWide(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  ASSERT_NE(INVALID_HANDLE_VALUE, file);
  DWORD written = 0;
  WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL);
  CloseHandle(file);
  ASSERT_EQ(bytes.size(), written);
}

struct ScriptFolder {
  const char* name;
  const char* folder;  // UTF-8
};
void PrintTo(const ScriptFolder& c, std::ostream* out) { *out << c.name; }

class SetupCheckScriptFolder : public ::testing::TestWithParam<ScriptFolder> {};

TEST_P(SetupCheckScriptFolder, ChecksItAsAnyOther) {
  char base[MAX_PATH];
  MakeTestFolder((std::string("check script ") + GetParam().name).c_str(),
                 base, sizeof base);
  std::string folder = std::string(base) + "\\" + GetParam().folder;
  std::wstring wide = Widen(folder);
  CreateDirectoryW(wide.c_str(), NULL);
  ASSERT_NO_FATAL_FAILURE(WriteWide(
      wide + L"\\setup.ini",
      "[selectiondlg]\r\ntext1=App\r\nini1=app.ini\r\n[general]\r\nttle=x\r\n"));
  ASSERT_NO_FATAL_FAILURE(WriteWide(wide + L"\\app.ini", kDescription));
  ASSERT_NO_FATAL_FAILURE(WriteWide(wide + L"\\app.cab", CabinetHeader(36)));
  CheckRun run = RunCheck("\"" + folder + "\"", base);
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(0u, run.exitCode) << run.out;
  EXPECT_EQ(std::vector<std::string>(
                {"setup.ini:5: warning: [general] ttle: unknown key; did you "
                 "mean title?",
                 "0 errors, 1 warning"}),
            Lines(run.out));
}

const ScriptFolder kScriptFolders[] = {
    {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB4\xD1\x83\xD0\xBA\xD1\x82"},
    {"Chinese", "\xE4\xBA\xA7\xE5\x93\x81 \xE5\xAE\x89\xE8\xA3\x85"},
};

INSTANTIATE_TEST_SUITE_P(Folders, SetupCheckScriptFolder,
                         ::testing::ValuesIn(kScriptFolders),
                         [](const ::testing::TestParamInfo<ScriptFolder>& info) {
                           return std::string(info.param.name);
                         });

// The two ways a vendor pastes a ready-made set (languages/*.ini, UTF-16 LE,
// one section [texts.TAG]) into setup.ini saved as UTF-16 LE.
struct PasteWay {
  const char* name;
  bool renamed;  // its header made [texts]; else kept as it is, with
                 // [general] language=TAG making it the vendor's default
};

void PrintTo(const PasteWay& row, std::ostream* out) { *out << row.name; }

class SetupCheckLanguages : public ::testing::TestWithParam<PasteWay> {};

// Each set, pasted into the demo's setup.ini either way, passes setupcheck
// --strict: every key known and every text fits its controls.
TEST_P(SetupCheckLanguages, EverySetFitsTheDemo) {
  const PasteWay& way = GetParam();
  const std::wstring demo = Widen("Z:" DEMO_FOLDER);
  const std::wstring languages = Widen("Z:" LANGUAGES_FOLDER);
  std::string demoIni = ReadFileBytes(demo + L"\\setup.ini");
  ASSERT_FALSE(demoIni.empty());
  // The demo's setup.ini is ASCII, its lines ended by LF.
  const std::wstring head = Widen(demoIni + "\r\n");
  ASSERT_NE(std::wstring::npos, head.find(L"\n[general]\n"));
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((languages + L"\\*.ini").c_str(), &found);
  ASSERT_NE(INVALID_HANDLE_VALUE, search);
  int sets = 0;
  do {
    std::wstring name = found.cFileName;
    std::string code = Narrow(name.substr(0, name.size() - 4), CP_UTF8);
    SCOPED_TRACE(code);
    ++sets;
    std::string set = ReadFileBytes(languages + L"\\" + name);
    ASSERT_EQ(0, set.compare(0, 2, "\xFF\xFE")) << "not UTF-16 LE";
    std::wstring text((const wchar_t*)(set.data() + 2), (set.size() - 2) / 2);
    std::wstring ini = head;
    const std::wstring header = L"[texts." + Widen(code) + L"]";
    const size_t at = text.find(header);
    ASSERT_NE(std::wstring::npos, at) << "no " << Narrow(header);
    if (way.renamed) {
      text.replace(at, header.size(), L"[texts]");
    } else {
      const std::wstring general = L"\n[general]\n";
      ini.insert(ini.find(general) + general.size(),
                 L"language=" + Widen(code) + L"\n");
    }
    const std::wstring whole = L"\uFEFF" + ini + text;
    char base[MAX_PATH];
    MakeTestFolder(("check language " + std::string(way.name) + " " + code).c_str(),
                   base, sizeof base);
    std::wstring folder = Widen(base);
    ASSERT_NO_FATAL_FAILURE(WriteWide(
        folder + L"\\setup.ini",
        std::string((const char*)whole.data(), whole.size() * sizeof(wchar_t))));
    // The demo's other files, its packs folder among them.
    for (const wchar_t* file :
         {L"fieldnote.ini", L"fieldnote.ARM.CAB", L"fieldnote.MIPS.CAB",
          L"Sample Notebooks.ini", L"samples.ARM.CAB", L"samples.MIPS.CAB",
          L"banner.ico"}) {
      ASSERT_TRUE(CopyFileW((demo + L"\\" + file).c_str(),
                            (folder + L"\\" + file).c_str(), FALSE));
    }
    CreateDirectoryW((folder + L"\\packs").c_str(), NULL);
    WIN32_FIND_DATAW pack;
    HANDLE packs = FindFirstFileW((demo + L"\\packs\\*").c_str(), &pack);
    ASSERT_NE(INVALID_HANDLE_VALUE, packs);
    do {
      if (pack.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
      std::wstring from = demo + L"\\packs\\" + pack.cFileName;
      std::wstring to = folder + L"\\packs\\" + pack.cFileName;
      ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE));
    } while (FindNextFileW(packs, &pack));
    FindClose(packs);
    CheckRun run = RunCheck(std::string("--strict \"") + base + "\"", base);
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(0u, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>({"0 errors, 0 warnings"}),
              Lines(run.out));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  EXPECT_GE(sets, 30);
}

const PasteWay kPasteWays[] = {
    {"AsItIsWithLanguage", false},
    {"RenamedToTexts", true},
};

INSTANTIATE_TEST_SUITE_P(Ways, SetupCheckLanguages,
                         ::testing::ValuesIn(kPasteWays),
                         [](const ::testing::TestParamInfo<PasteWay>& info) {
                           return std::string(info.param.name);
                         });

// The room setupcheck measures against is the room the dialog manager gives:
// setup.exe is started on the same folder and its information page's
// buttons, as laid out, are each exactly as wide as setupcheck takes them
// (the room it names and the push button's frame on either side).
class SetupCheckRoom : public SetupTest {};

// The number after "the control has " in line, or -1.
int RoomIn(const std::string& line) {
  size_t at = line.find("the control has ");
  return at == std::string::npos ? -1 : atoi(line.c_str() + at + 16);
}

TEST_F(SetupCheckRoom, IsTheRoomOfTheButtonsAsLaidOut) {
  std::string folder = NewTestFolder();
  ASSERT_TRUE(WriteTestFile(
      folder.c_str(), "setup.ini",
      Expand("[selectiondlg]\r\ntext1=App\r\nini1=app.ini\r\n[texts]\r\n"
             "next=&Next {W40}\r\ncancel=Cancel {W40}\r\n")
          .c_str()));
  ASSERT_TRUE(WriteTestFile(folder.c_str(), "app.ini", kDescription));
  std::string cabinet = CabinetHeader(36);
  ASSERT_TRUE(WriteTestBytes(folder.c_str(), "app.cab", cabinet.data(),
                             (DWORD)cabinet.size()));
  CheckRun check = RunCheck("\"" + folder + "\"", folder.c_str());
  ASSERT_TRUE(check.ended);
  std::vector<std::string> lines = Lines(check.out);
  ASSERT_EQ(3u, lines.size()) << check.out;
  // Lines in file order: next, then cancel.
  int nextRoom = RoomIn(lines[0]);
  int cancelRoom = RoomIn(lines[1]);
  HWND page = StartAtInfoPage(folder);
  ASSERT_NE(nullptr, page);
  RECT next;
  RECT cancel;
  ASSERT_TRUE(GetClientRect(ControlOf(page, IDOK), &next));
  ASSERT_TRUE(GetClientRect(ControlOf(page, IDCANCEL), &cancel));
  EXPECT_EQ(next.right - 4, nextRoom) << lines[0];
  EXPECT_EQ(cancel.right - 4, cancelRoom) << lines[1];
}

// ---------------------------------------------------------------------------
// Folders at the profile reader's limit. setup.exe reads every setting
// through GetPrivateProfile*, which opens no path of MAX_PATH (260)
// characters or more: from a folder of 250 characters up, setup.ini is read
// as missing even though it is there, and moving the files is the remedy.

struct DeepCase {
  const char* name;
  size_t length;    // of the folder's path
  bool readable;    // whether setup.exe reads its setup.ini
};

void PrintTo(const DeepCase& c, std::ostream* out) { *out << c.name; }

class SetupCheckDeep : public ::testing::TestWithParam<DeepCase> {
 protected:
  void TearDown() override {
    if (!deep_.empty()) deep_folder::RemoveDeepFolder(base_, deep_, "setup.ini");
  }
  std::string base_;
  std::string deep_;
};

TEST_P(SetupCheckDeep, SaysWhetherThePathIsTooLong) {
  const DeepCase& c = GetParam();
  char folder[MAX_PATH];
  MakeTestFolder((std::string("check deep ") + c.name).c_str(), folder,
                 sizeof folder);
  base_ = folder;
  deep_ = deep_folder::MakeDeepFolder(base_, c.length);
  ASSERT_EQ(c.length, deep_.size());
  ASSERT_TRUE(deep_folder::WriteLongPathFile(deep_ + "\\setup.ini",
                                             "[general]\r\ntitle=T\r\n"));
  CheckRun run = RunCheck("\"" + deep_ + "\"", deep_.c_str());
  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(1u, run.exitCode) << run.out;
  std::vector<std::string> lines = Lines(run.out);
  ASSERT_FALSE(lines.empty());
  if (c.readable) {
    // Read: what it lacks is reported, not the path.
    EXPECT_EQ(std::string::npos, run.out.find("too long")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("no setup.ini")) << run.out;
  } else {
    EXPECT_EQ(2u, lines.size()) << run.out;
    EXPECT_EQ(
        "setup.ini: error: the folder's path is too long: Windows reads no "
        "setup.ini whose full path has more than 259 characters, so setup.exe "
        "would find none here; move the files to a folder with a shorter path",
        lines[0]);
  }
}

const DeepCase kDeepCases[] = {
    {"Folder249Read", 249, true},
    {"Folder250TooLong", 250, false},
    {"Folder258TooLong", 258, false},
};

INSTANTIATE_TEST_SUITE_P(Folders, SetupCheckDeep,
                         ::testing::ValuesIn(kDeepCases),
                         [](const ::testing::TestParamInfo<DeepCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
