// Both views of each saved key in a text file of our own: a line "root N"
// before each key's views (a file without one holds key 0 alone, as the
// first runners wrote it), then one line per subkey and per value, names and
// data in hex, so that every byte (odd types, data without a terminating
// NUL, names outside the code page) comes back as it was. Wide-character
// registry calls throughout, since the ANSI ones convert names and string
// data.
#include "key_views.h"

// The keys the tests rewrite, each as its parent and its name: ActiveSync's,
// and the application manager's registration under App Paths (Windows
// Mobile Device Center writes it; under Wine the 32-bit view of App Paths
// is a link to the 64-bit key, so both views save and restore alike).
struct SavedKey {
  const wchar_t* parent;
  const wchar_t* name;
};
static const SavedKey kKeys[] = {
    {L"SOFTWARE\\Microsoft", L"Windows CE Services"},
    {L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths",
     L"CEAPPMGR.EXE"},
};
static const int kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);
static const char kMagic[] = "keyviews 1";

// The key's full path below HKLM, then "\\" and relative when not empty,
// into path (size characters).
static void KeyPath(int root, const wchar_t* relative, wchar_t* path,
                    int size) {
  lstrcpynW(path, kKeys[root].parent, size);
  if (lstrlenW(path) + 1 + lstrlenW(kKeys[root].name) < size) {
    lstrcatW(path, L"\\");
    lstrcatW(path, kKeys[root].name);
  }
  if (relative[0] != L'\0' && lstrlenW(path) + 1 + lstrlenW(relative) < size) {
    lstrcatW(path, L"\\");
    lstrcatW(path, relative);
  }
}

struct View {
  REGSAM flag;
  const char* name;
};
// KEY_WOW64_64KEY and KEY_WOW64_32KEY are ignored on 32-bit Windows, where
// both entries then name the one view: saved twice, restored twice alike.
static const View kViews[2] = {{KEY_WOW64_64KEY, "64"}, {KEY_WOW64_32KEY, "32"}};

// ---------------------------------------------------------------------------
// A growing text buffer

struct Text {
  char* data;
  size_t length;
  size_t capacity;
  bool failed;
};

static void Append(Text* text, const char* bytes, size_t count) {
  if (text->failed) return;
  if (text->length + count + 1 > text->capacity) {
    size_t capacity = (text->length + count + 1) * 2;
    char* grown = (char*)(text->data == NULL
                              ? HeapAlloc(GetProcessHeap(), 0, capacity)
                              : HeapReAlloc(GetProcessHeap(), 0, text->data,
                                            capacity));
    if (grown == NULL) {
      text->failed = true;
      return;
    }
    text->data = grown;
    text->capacity = capacity;
  }
  CopyMemory(text->data + text->length, bytes, count);
  text->length += count;
  text->data[text->length] = '\0';
}

static void AppendText(Text* text, const char* s) { Append(text, s, lstrlenA(s)); }

// Bytes as lower-case hex; "-" for none, so that every field is one word.
static void AppendHex(Text* text, const void* bytes, size_t count) {
  static const char kDigits[] = "0123456789abcdef";
  if (count == 0) {
    AppendText(text, "-");
    return;
  }
  const BYTE* p = (const BYTE*)bytes;
  for (size_t i = 0; i < count; ++i) {
    char pair[2] = {kDigits[p[i] >> 4], kDigits[p[i] & 15]};
    Append(text, pair, 2);
  }
}

static void FreeText(Text* text) {
  if (text->data != NULL) HeapFree(GetProcessHeap(), 0, text->data);
  text->data = NULL;
}

static void Fail(char* error, int size, const char* what, LONG code) {
  wsprintfA(error, "%.200s (error %ld)", what, code);
  error[size - 1] = '\0';
}

// ---------------------------------------------------------------------------
// Saving

// One key and, depth first, its subkeys. path is relative to the saved key.
static LONG SaveTree(HKEY key, const wchar_t* path, Text* out) {
  DWORD subkeys = 0, maxSubkey = 0, values = 0, maxName = 0, maxData = 0;
  LONG status = RegQueryInfoKeyW(key, NULL, NULL, NULL, &subkeys, &maxSubkey,
                                 NULL, &values, &maxName, &maxData, NULL, NULL);
  if (status != ERROR_SUCCESS) return status;
  AppendText(out, "key ");
  AppendHex(out, path, lstrlenW(path) * sizeof(wchar_t));
  AppendText(out, "\r\n");

  HANDLE heap = GetProcessHeap();
  wchar_t* name = (wchar_t*)HeapAlloc(heap, 0, (maxName + 1) * sizeof(wchar_t));
  BYTE* data = (BYTE*)HeapAlloc(heap, 0, maxData + 1);
  if (name == NULL || data == NULL) status = ERROR_NOT_ENOUGH_MEMORY;
  for (DWORD i = 0; status == ERROR_SUCCESS && i < values; ++i) {
    DWORD nameLength = maxName + 1;
    DWORD type = 0;
    DWORD dataSize = maxData;
    status = RegEnumValueW(key, i, name, &nameLength, NULL, &type, data, &dataSize);
    if (status != ERROR_SUCCESS) break;
    char number[16];
    AppendText(out, "value ");
    AppendHex(out, name, nameLength * sizeof(wchar_t));
    wsprintfA(number, " %lu ", type);
    AppendText(out, number);
    AppendHex(out, data, dataSize);
    AppendText(out, "\r\n");
  }
  if (name != NULL) HeapFree(heap, 0, name);
  if (data != NULL) HeapFree(heap, 0, data);

  DWORD pathLength = lstrlenW(path);
  DWORD childSize = pathLength + 1 + maxSubkey + 1;
  wchar_t* child = (wchar_t*)HeapAlloc(heap, 0, childSize * sizeof(wchar_t));
  if (child == NULL && status == ERROR_SUCCESS) status = ERROR_NOT_ENOUGH_MEMORY;
  for (DWORD i = 0; status == ERROR_SUCCESS && i < subkeys; ++i) {
    lstrcpyW(child, path);
    DWORD at = pathLength;
    if (at > 0) child[at++] = L'\\';
    DWORD length = maxSubkey + 1;
    status = RegEnumKeyExW(key, i, child + at, &length, NULL, NULL, NULL, NULL);
    if (status != ERROR_SUCCESS) break;
    HKEY sub = NULL;
    status = RegOpenKeyExW(key, child + at, 0, KEY_READ, &sub);
    if (status != ERROR_SUCCESS) break;
    status = SaveTree(sub, child, out);
    RegCloseKey(sub);
  }
  if (child != NULL) HeapFree(heap, 0, child);
  return status;
}

static bool WriteWholeFile(const char* path, const Text* text) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, text->data, (DWORD)text->length, &written, NULL);
  ok = ok && FlushFileBuffers(file);
  CloseHandle(file);
  return ok && written == text->length;
}

// Appends both views of key root to out; false with a message in error.
static bool SaveKey(int root, Text* out, char* error, int size) {
  char number[24];
  wsprintfA(number, "root %d\r\n", root);
  AppendText(out, number);
  wchar_t keyPath[1024];
  KeyPath(root, L"", keyPath, 1024);
  for (const View& view : kViews) {
    AppendText(out, "view ");
    AppendText(out, view.name);
    HKEY key = NULL;
    LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0,
                                KEY_READ | view.flag, &key);
    if (status == ERROR_FILE_NOT_FOUND) {
      AppendText(out, " absent\r\n");
      continue;
    }
    if (status == ERROR_SUCCESS) {
      AppendText(out, " present\r\n");
      status = SaveTree(key, L"", out);
      RegCloseKey(key);
    }
    if (status != ERROR_SUCCESS) {
      Fail(error, size, "cannot read the key", status);
      return false;
    }
  }
  return true;
}

bool SaveKeyViews(const char* path, char* error, int size) {
  Text out = {};
  AppendText(&out, kMagic);
  AppendText(&out, "\r\n");
  for (int root = 0; root < kKeyCount; ++root) {
    if (!SaveKey(root, &out, error, size)) {
      FreeText(&out);
      return false;
    }
  }
  // A file cut short (a crash while writing) lacks this line and is refused.
  AppendText(&out, "end\r\n");
  bool ok = !out.failed && WriteWholeFile(path, &out);
  if (!ok) Fail(error, size, "cannot write the saved key", (LONG)GetLastError());
  FreeText(&out);
  return ok;
}

// ---------------------------------------------------------------------------
// Restoring

// The file's lines, taken one at a time and cut into words in place.
struct Reader {
  char* next;  // the rest of the file, NUL-terminated
  char* line;  // the current line's remaining words
};

// Moves to the next line; false at the end of the file.
static bool NextLine(Reader* reader) {
  char* p = reader->next;
  if (*p == '\0') return false;
  reader->line = p;
  while (*p != '\0' && *p != '\n') ++p;
  if (*p == '\n') *p++ = '\0';
  reader->next = p;
  size_t length = lstrlenA(reader->line);
  if (length > 0 && reader->line[length - 1] == '\r') reader->line[length - 1] = '\0';
  return true;
}

// The next word of the current line; empty at its end.
static char* Word(Reader* reader) {
  char* p = reader->line;
  while (*p == ' ') ++p;
  char* start = p;
  while (*p != '\0' && *p != ' ') ++p;
  if (*p == ' ') *p++ = '\0';
  reader->line = p;
  return start;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes a hex word in place (the bytes take the front of the word, which
// is twice as long); "-" is no bytes. False for anything else.
static bool Unhex(char* word, DWORD* count) {
  *count = 0;
  if (lstrcmpA(word, "-") == 0) return true;
  size_t length = lstrlenA(word);
  if (length == 0 || length % 2 != 0) return false;
  BYTE* out = (BYTE*)word;
  for (size_t i = 0; i < length; i += 2) {
    int high = HexDigit(word[i]);
    int low = HexDigit(word[i + 1]);
    if (high < 0 || low < 0) return false;
    out[i / 2] = (BYTE)(high * 16 + low);
  }
  *count = (DWORD)(length / 2);
  return true;
}

// A name decoded from hex as a NUL-terminated wide string, in place.
static bool UnhexName(char* word, const wchar_t** name) {
  DWORD count = 0;
  if (!Unhex(word, &count) || count % sizeof(wchar_t) != 0) return false;
  // The decoded bytes take at most half the word, so two NULs fit after.
  word[count] = '\0';
  word[count + 1] = '\0';
  *name = (const wchar_t*)word;
  return true;
}

// Without its parent (no App Paths in a view) the key is absent already.
static LONG DeleteView(int root, REGSAM flag) {
  HKEY parent = NULL;
  LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKeys[root].parent, 0,
                              KEY_READ | KEY_WRITE | DELETE | flag, &parent);
  if (status == ERROR_SUCCESS) {
    status = RegDeleteTreeW(parent, kKeys[root].name);
    RegCloseKey(parent);
  }
  return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

// The key number of a "root N" line, or -1.
static int RootNumber(const char* word) {
  if (word[0] < '0' || word[0] > '9' || word[1] != '\0') return -1;
  return word[0] - '0' < kKeyCount ? word[0] - '0' : -1;
}

// Reads the whole file, NUL-terminated, into a heap block; NULL on error.
static char* ReadWholeFile(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL,
                            OPEN_EXISTING, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return NULL;
  DWORD size = GetFileSize(file, NULL);
  char* data = NULL;
  if (size != INVALID_FILE_SIZE && size < 64u * 1024 * 1024) {
    data = (char*)HeapAlloc(GetProcessHeap(), 0, size + 1);
  }
  DWORD got = 0;
  if (data != NULL && (!ReadFile(file, data, size, &got, NULL) || got != size)) {
    HeapFree(GetProcessHeap(), 0, data);
    data = NULL;
  }
  if (data != NULL) data[size] = '\0';
  CloseHandle(file);
  return data;
}

// Checks the whole file before anything is deleted: a damaged file must not
// cost the key that is there now.
static bool WellFormed(char* copy) {
  Reader reader = {copy, NULL};
  if (!NextLine(&reader) || lstrcmpA(reader.line, kMagic) != 0) return false;
  bool inView = false;
  while (NextLine(&reader)) {
    char* kind = Word(&reader);
    if (lstrcmpA(kind, "end") == 0) return *Word(&reader) == '\0';
    DWORD count = 0;
    if (lstrcmpA(kind, "root") == 0) {
      if (RootNumber(Word(&reader)) < 0) return false;
      inView = false;
    } else if (lstrcmpA(kind, "view") == 0) {
      Word(&reader);
      char* state = Word(&reader);
      inView = lstrcmpA(state, "present") == 0;
      if (!inView && lstrcmpA(state, "absent") != 0) return false;
    } else if (lstrcmpA(kind, "key") == 0) {
      if (!inView || !Unhex(Word(&reader), &count) || count % 2 != 0) return false;
    } else if (lstrcmpA(kind, "value") == 0) {
      if (!inView || !Unhex(Word(&reader), &count) || count % 2 != 0) return false;
      char* type = Word(&reader);
      if (*type < '0' || *type > '9') return false;
      if (!Unhex(Word(&reader), &count)) return false;
    } else {
      return false;
    }
    if (*Word(&reader) != '\0') return false;
  }
  return false;  // no "end": cut short
}

static LONG Rebuild(char* text) {
  Reader reader = {text, NULL};
  NextLine(&reader);  // the magic line, checked before
  REGSAM flag = 0;
  int root = 0;
  HKEY key = NULL;
  LONG status = ERROR_SUCCESS;
  while (status == ERROR_SUCCESS && NextLine(&reader)) {
    char* kind = Word(&reader);
    if (lstrcmpA(kind, "root") == 0) {
      if (key != NULL) RegCloseKey(key);
      key = NULL;
      root = RootNumber(Word(&reader));
    } else if (lstrcmpA(kind, "view") == 0) {
      if (key != NULL) RegCloseKey(key);
      key = NULL;
      char* name = Word(&reader);
      flag = lstrcmpA(name, "32") == 0 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
      status = DeleteView(root, flag);
    } else if (lstrcmpA(kind, "key") == 0) {
      if (key != NULL) RegCloseKey(key);
      key = NULL;
      const wchar_t* relative = NULL;
      UnhexName(Word(&reader), &relative);
      wchar_t path[1024];
      KeyPath(root, relative, path, 1024);
      status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, NULL, 0,
                               KEY_SET_VALUE | flag, NULL, &key, NULL);
    } else if (lstrcmpA(kind, "value") == 0 && key != NULL) {
      const wchar_t* name = NULL;
      UnhexName(Word(&reader), &name);
      DWORD type = 0;
      for (const char* p = Word(&reader); *p >= '0' && *p <= '9'; ++p) {
        type = type * 10 + (DWORD)(*p - '0');
      }
      char* data = Word(&reader);
      DWORD count = 0;
      Unhex(data, &count);
      status = RegSetValueExW(key, name, 0, type, (const BYTE*)data, count);
    }
  }
  if (key != NULL) RegCloseKey(key);
  return status;
}

bool RestoreKeyViews(const char* path, char* error, int size) {
  char* text = ReadWholeFile(path);
  if (text == NULL) {
    Fail(error, size, "cannot read the saved key", (LONG)GetLastError());
    return false;
  }
  size_t length = lstrlenA(text);
  char* copy = (char*)HeapAlloc(GetProcessHeap(), 0, length + 1);
  bool good = copy != NULL;
  if (good) {
    CopyMemory(copy, text, length + 1);
    good = WellFormed(copy);
    HeapFree(GetProcessHeap(), 0, copy);
  }
  if (!good) {
    HeapFree(GetProcessHeap(), 0, text);
    Fail(error, size, "the saved key is damaged; nothing was changed", 0);
    return false;
  }
  LONG status = Rebuild(text);
  HeapFree(GetProcessHeap(), 0, text);
  if (status != ERROR_SUCCESS) {
    Fail(error, size, "cannot rewrite the key", status);
    return false;
  }
  return true;
}

bool CanWriteMachineKeys() {
  HKEY key = NULL;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft", 0,
                    KEY_CREATE_SUB_KEY | KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}
