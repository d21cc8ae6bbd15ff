#include "driver/setup_state.h"

// Zero-initialised so that the record costs no room in the exe; WinMain sets
// installOk to its initial 1 before anything reads it.
SetupState setupState;

const int pageSequence[4] = {102, 103, 105, 106};
const int checkboxIds[kComponentCount] = {1006, 1005, 1007, 1008, 1009};
const int componentBits[kComponentCount] = {1, 2, 4, 8, 16};

void CopyToField(char* field, int fieldSize, const char* src) {
  lstrcpynA(field, src, fieldSize);
}
