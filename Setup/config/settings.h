// Readers of setup.ini, the one file that describes a product's setup.
//
// The file is looked for in the current directory, composed anew at every
// call: a vendor starts setup.exe from the product folder, and a setup.ini
// beside the exe but outside the current directory is not used. Missing
// file, section or key: integers read 0, texts read empty. Main thread only.
#pragma once

enum { kSettingTextSize = 10000 };

// The key's value as a 32-bit integer by the platform's profile rules; 0 when
// missing.
int ReadSettingInt(const char* section, const char* key);

// The key's text (at most 9999 characters) with every "\n" turned into CR LF,
// in a new 10000-byte buffer. Never null; the caller releases it with
// ReleaseSettingText.
char* ReadSettingText(const char* section, const char* key);

// As ReadSettingText but without the line-break escape, for keys that name
// files: a file name never holds CR or LF, while a folder called "new" does
// hold backslash-n.
char* ReadSettingName(const char* section, const char* key);

// Releases a text from ReadSettingText or ReadSettingName.
void ReleaseSettingText(char* text);
