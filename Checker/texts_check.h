// setupcheck's reader of the [texts] section: the wizard's own words, each
// measured against the control it replaces the text of.
#pragma once

// Checks the [texts] key key (spelt as text_fit's textKeys spells it):
// whether its text fits each control it is shown in, measured in the page's
// font at 96 DPI. Findings go to check.findings.
void CheckWizardText(const char* key);
