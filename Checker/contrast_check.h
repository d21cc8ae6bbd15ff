// setupcheck's check of the colours a vendor gives the texts setup.exe
// paints: whether the pages' header text and the backdrop's banner lines
// can be read against what lies under them (WCAG 2.2, contrast.h).
#pragma once

// Reports a warning for the header text and one for the banner lines when
// they do not read, each only when setup.ini colours it.
void CheckContrast();
