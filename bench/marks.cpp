// The marks of the bench's copy of setup.exe. Each mark appends
// "name,counter" to the file named by the environment variable
// SETUP_MARKS_FILE as it happens, so that the marks up to a kill are kept.
// Without the variable a mark does nothing. The file is opened at the first
// mark.
#include <windows.h>

#include "driver/marks.h"

static void AppendNumber(char* line, int* length, unsigned long long value) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) line[(*length)++] = digits[--count];
}

static void WriteMark(const char* who, const char* name) {
  static HANDLE file;
  static int opened;
  if (!opened) {
    opened = 1;
    char path[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("SETUP_MARKS_FILE", path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
      file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ, NULL,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    }
  }
  if (file == NULL || file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  char line[160];
  int length = 0;
  if (who != NULL) {
    length = lstrlenA(who);
    CopyMemory(line, who, length);
    line[length++] = ' ';
  }
  int nameLength = lstrlenA(name);
  if (nameLength > 100) nameLength = 100;
  CopyMemory(line + length, name, nameLength);
  length += nameLength;
  line[length++] = ',';
  AppendNumber(line, &length, (unsigned long long)now.QuadPart);
  line[length++] = '\n';
  DWORD written;
  WriteFile(file, line, (DWORD)length, &written, NULL);
}

void Mark(const char* name) { WriteMark(NULL, name); }

void MarkMessage(const char* who, unsigned message) {
  static const struct {
    unsigned message;
    const char* name;
  } kShown[] = {
      {WM_CREATE, "WM_CREATE"},
      {WM_INITDIALOG, "WM_INITDIALOG"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_ACTIVATE, "WM_ACTIVATE"},
      {WM_NCPAINT, "WM_NCPAINT"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_PAINT, "WM_PAINT"},
      {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
      {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
      {WM_ENTERIDLE, "WM_ENTERIDLE"},
  };
  for (unsigned i = 0; i < sizeof(kShown) / sizeof(kShown[0]); ++i) {
    if (kShown[i].message == message) WriteMark(who, kShown[i].name);
  }
}
