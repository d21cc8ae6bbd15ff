// setupcheck's reader of setup.ini: finds it as setup.exe finds it (in the
// current directory) and checks what setup.exe reads from it, and the
// description files of the components it offers.
#pragma once

// Fills check.setupPath and check.setupLines and reports to check.findings.
// Returns 0 when setup.exe would find no setup.ini here (reported too).
int CheckSetupIni();
