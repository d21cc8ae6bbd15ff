#include "driver/setup_state.h"

#include "res/resource.h"

// Zero-initialised so that the record costs no room in the exe; WinMain sets
// installOk to its initial 1 before anything reads it.
SetupState setupState;

const int pageSequence[4] = {IDD_PAGE_INFO, IDD_PAGE_AGREEMENT,
                              IDD_PAGE_SELECTION, IDD_PAGE_CONFIRM};
const int checkboxIds[kComponentCount] = {IDC_COMPONENT1, IDC_COMPONENT2,
                                          IDC_COMPONENT3, IDC_COMPONENT4,
                                          IDC_COMPONENT5};
