// Names of the numbers in setup.rc, shared by setup.rc, setup.exe, setupcheck,
// the tests and the bench. #define only, so that windres can read it too.
//
// Names follow the Windows convention for resource numbers: IDD_ a dialog
// template, IDC_ a control, IDS_ a string, IDI_ an icon group.
//
//   number  name                  what it is
//   ------  --------------------  --------------------------------------------
//   3       IDC_BACK              "&Back" button; ends a page with result 3
//   101     IDD_PAGE_LANGUAGE     language chooser template, shown before
//                                 the wizard when setup.ini asks for it
//   102     IDD_PAGE_INFO         information page template
//   103     IDD_PAGE_AGREEMENT    licence agreement page template
//   104     IDD_PAGE_FINAL        final page template
//   105     IDD_PAGE_SELECTION    component selection page template
//   106     IDD_PAGE_CONFIRM      confirmation page template
//   101-106 (the same names)      each page's hidden marker control, numbered
//                                 like its template: the page procedure tells
//                                 the pages apart by it
//   110     IDD_COPY_FOLDER       the folder dialog: where the device files
//                                 are copied when no application manager
//                                 is found and setup.ini allows the copy
//   111     IDD_COPY_PROGRESS     the progress window of that copy
//   110-111 (the same names)      their hidden marker controls, as the
//                                 pages'
//   112     IDD_SERVICE_PROGRESS  the window shown while Windows Mobile
//                                 Device Center's connection services are
//                                 set to run together and restarted; 112
//                                 also its marker control
//   103     IDS_WINDOW_TITLE      string: caption of the backdrop and pages
//   109     IDS_CLASS_NAME        string: window class of the backdrop
//   107     IDI_SETUP             icon group: the exe's and backdrop's icon
//   1003    IDC_LICENCE_TEXT      agreement page: read-only licence text
//   1004    IDC_AGREEMENT_BOX     agreement page: "I Agree" check box
//   1006    IDC_COMPONENT1        selection page: box of component 1
//   1005    IDC_COMPONENT2        selection page: box of component 2
//   1007    IDC_COMPONENT3        selection page: box of component 3
//   1008    IDC_COMPONENT4        selection page: box of component 4
//   1009    IDC_COMPONENT5        selection page: box of component 5
//   1009    IDC_RESULT_TEXT       final page: success or failure text
//   1010    IDC_BODY_TEXT         information and confirmation pages: text
//   1011    IDC_LANGUAGE_LIST     language chooser: the list of languages
//   1012    IDC_COPY_FOLDER       folder dialog: the folder's edit box
//   1013    IDC_BROWSE            folder dialog: "&Browse..." button
//   1014    IDC_COPY_FILE         progress window: the file being copied
//   1015    IDC_COPY_BAR          progress window: the progress bar
//   1016    IDC_COPIED_TEXT       final page after a copy: the framed,
//                                 scrollable list made in the result
//                                 text's place (no template holds it)
//   -1      IDC_UNNUMBERED_TEXT   selection page: the prompt; final page: the
//                                 thanks line; language chooser, folder
//                                 dialog, progress window: the prompt
//                                 (each its page's only text without a
//                                 number of its own)
//
// Components 1 and 2 have their boxes the other way round (1006, 1005), and
// 1009 serves on two pages; the templates were laid out that way and the
// numbers are what other tools see, so they stay.
#pragma once

#define IDC_BACK 3

#define IDD_PAGE_LANGUAGE 101
#define IDD_PAGE_INFO 102
#define IDD_PAGE_AGREEMENT 103
#define IDD_PAGE_FINAL 104
#define IDD_PAGE_SELECTION 105
#define IDD_PAGE_CONFIRM 106
#define IDD_COPY_FOLDER 110
#define IDD_COPY_PROGRESS 111
#define IDD_SERVICE_PROGRESS 112

#define IDS_WINDOW_TITLE 103
#define IDS_CLASS_NAME 109

#define IDI_SETUP 107

#define IDC_LICENCE_TEXT 1003
#define IDC_AGREEMENT_BOX 1004
#define IDC_COMPONENT1 1006
#define IDC_COMPONENT2 1005
#define IDC_COMPONENT3 1007
#define IDC_COMPONENT4 1008
#define IDC_COMPONENT5 1009
// Same number as IDC_COMPONENT5, on the final page.
#define IDC_RESULT_TEXT 1009
#define IDC_BODY_TEXT 1010
#define IDC_LANGUAGE_LIST 1011
#define IDC_COPY_FOLDER 1012
#define IDC_BROWSE 1013
#define IDC_COPY_FILE 1014
#define IDC_COPY_BAR 1015
#define IDC_COPIED_TEXT 1016
#define IDC_UNNUMBERED_TEXT -1
