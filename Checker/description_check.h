// setupcheck's reader of description files: each is checked against the
// application manager's documented form, with its cabinets and icon.
#pragma once

// Checks the description file at path, named name in setup.ini, once even
// when several components name it. Findings go to check.findings.
void CheckDescription(const char* path, const char* name);
