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
     L"Please select at least one component to be installed.\n\n"
     L"If you do not wish to install any component at this time, please "
     L"select the Cancel button!"},
    {"selectioncaption", L"Selection Required"},
    {"canceltext", L"Are you sure you want to cancel the installation?"},
    {"cancelcaption", L"Installation Cancelled"},
    {"failedcaption", L"Installation Failed"},
    {"setupactivesync",
     L"Please set up Active Sync on this computer and then re-start this "
     L"installation"},
    {"reinstallactivesync",
     L"Please re-install Active Sync on this computer and then re-start this "
     L"installation"},
    // Only the vendor can shorten a name in setup.ini; moving the files
    // would not help the user.
    {"nametoolong",
     L"The name of a component's description file is too long: setup.ini "
     L"gives it more than 254 characters. Please obtain a corrected copy of "
     L"this installation from its supplier"},
    {"namenotvalid",
     L"The name of a component's description file is not valid. Please "
     L"obtain a new copy of this installation"},
    {"pathtoolong",
     L"The path of a component's description file is too long. Please copy "
     L"the installation files to a folder with a shorter path and then "
     L"re-start this installation"},
    // The user can mend this one: the folder's name holds characters that
    // the application manager cannot be given on this computer.
    {"foldername",
     L"The installation files are in a folder whose name holds characters "
     L"that ActiveSync cannot read on this computer. Please copy the "
     L"installation files to a folder whose name uses only characters of "
     L"this computer's language and then re-start this installation"},
};

wchar_t* ReadFixedText(FixedText which) {
  return ReadSettingTextOr("texts", kFixedTexts[which].key,
                           kFixedTexts[which].english);
}
