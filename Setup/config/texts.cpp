#include "config/texts.h"

#include <stddef.h>

#include "config/settings.h"

const FixedTextRow kFixedTexts[kFixedTextCount] = {
    {"title", NULL},
    {"next", NULL},
    {"back", NULL},
    {"cancel", NULL},
    {"install", NULL},
    {"close", NULL},
    {"agree", NULL},
    {"choose", NULL},
    {"thanks", NULL},
    {"selectiontext",
     "Please select at least one component to be installed.\n\n"
     "If you do not wish to install any component at this time, please "
     "select the Cancel button!"},
    {"selectioncaption", "Selection Required"},
    {"canceltext", "Are you sure you want to cancel the installation?"},
    {"cancelcaption", "Installation Cancelled"},
    {"failedcaption", "Installation Failed"},
    {"setupactivesync",
     "Please set up Active Sync on this computer and then re-start this "
     "installation"},
    {"reinstallactivesync",
     "Please re-install Active Sync on this computer and then re-start this "
     "installation"},
    // Only the vendor can shorten a name in setup.ini; moving the files
    // would not help the user.
    {"nametoolong",
     "The name of a component's description file is too long: setup.ini "
     "gives it more than 254 characters. Please obtain a corrected copy of "
     "this installation from its supplier"},
    {"namenotvalid",
     "The name of a component's description file is not valid. Please "
     "obtain a new copy of this installation"},
    {"pathtoolong",
     "The path of a component's description file is too long. Please copy "
     "the installation files to a folder with a shorter path and then "
     "re-start this installation"},
    // The user can mend this one: the folder's name holds characters that
    // the application manager cannot be given on this computer.
    {"foldername",
     "The installation files are in a folder whose name holds characters "
     "that ActiveSync cannot read on this computer. Please copy the "
     "installation files to a folder whose name uses only characters of "
     "this computer's language and then re-start this installation"},
    {"language", NULL},
    {"copyoffer",
     "Instead, the files for your device can be copied to a folder or a "
     "storage card, from which you install them on the device. Do you want "
     "to copy them now?"},
    {"copyprompt", NULL},
    {"browse", NULL},
    {"ok", NULL},
    {"copynofolder",
     "Please enter a folder or a storage card to copy the files to."},
    {"copying", NULL},
    {"copyfailed", "A file for your device could not be copied:"},
    {"copynokeys", "The description file names no files for the device."},
    {"textcopied",
     "The files for your device have been copied. To install them, remove "
     "the storage card safely and put it into the device, or copy the files "
     "onto it, then open on the device the file that is for it."},
    {"installing", NULL},
    {"from", NULL},
    {"copyinproduct",
     "The files cannot be copied into the setup's own folder or one inside "
     "it. Please choose another:"},
    {"copyfoldertoolong",
     "This folder's path is too long. Please choose a shorter one:"},
    {"copynametwice",
     "Two different files have this name."},
    {"copynamerefused",
     "The description file names a file outside the setup's folder."},
    {"copystopped",
     "The copy was stopped. These files for your device were copied:"},
    // %1 the file's number, %2 how many there are, %3 its name.
    {"copyfileof", "File %1 of %2: %3"},
    {"copynotfolder", "This is a file, not a folder."},
    {"servicesask",
     "Windows Mobile Device Center cannot connect to your device until its "
     "two connection services are set to run together. Set this now and "
     "restart them? The device may then need to be connected again."},
    {"serviceswork", NULL},
    {"servicesfailed",
     "A connection service of Windows Mobile Device Center could not be set "
     "up:"},
    // %1 the bytes the drive lacks, in the user's number format.
    {"copynoroom",
     "This drive lacks room for the files: %1 bytes more are needed. "
     "Please make room or choose another folder:"},
    // %1 the largest file the drive's file system takes (FAT).
    {"copytoolarge",
     "This drive takes no file over %1 bytes. Please choose another:"},
};

wchar_t* ReadFixedText(FixedText which) {
  return ReadSettingTextOr("texts", kFixedTexts[which].key,
                           kFixedTexts[which].english);
}

wchar_t* ReadBannerWord(FixedText which, const wchar_t* english) {
  return ReadSettingWordOr("texts", kFixedTexts[which].key, english);
}
