// setupcheck's reader of the [texts] section: the wizard's own words, each
// measured against the control it replaces the text of; and the measure of
// the texts setup.ini gives the pages against their controls.
#pragma once

extern const char kTextsSection[];  // "texts"
// Writes the names of the keys setup.exe reads from [texts] (config/texts.h's
// kFixedTexts) into names, for "did you mean"; returns how many (at most
// size).
int TextKeyNames(const char** names, int size);
// The key's own spelling, or null when setup.exe does not read it.
const char* FindTextKey(const char* key);

// Checks the key key (spelt as FindTextKey spells it) of section, [texts]
// or a language's variant of it read in that language: whether setup.exe
// takes it whole, and whether its text fits each control it is shown in,
// measured in the page's font at 96 DPI. Findings go to check.findings.
void CheckWizardText(const char* section, const char* key);

// The client width in pixels of setup.exe's pages at 96 DPI: the templates'
// width in dialog units (the information page's, as all are), mapped as the
// dialog manager maps it in the page's font. 0 when it cannot be measured.
int PageClientWidth();

// Checks the texts setup.ini gives the pages ([infodlg] text, the component
// labels and the like) in the readers' language: whether each fits its
// control, measured as CheckWizardText measures.
void CheckPageTexts();
