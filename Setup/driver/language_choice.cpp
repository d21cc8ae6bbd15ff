#include "driver/language_choice.h"

#include <windows.h>

#include "config/language.h"
#include "config/settings.h"
#include "driver/setup_state.h"
#include "ui/page.h"

static const char kGeneral[] = "general";

// The tag of a locale from its ISO names ("de-AT"), which Windows XP has as
// well: LCIDToLocaleName came with Vista. Empty when the locale has none.
static void LocaleTag(LCID locale, wchar_t tag[kLanguageTagSize]) {
  int length = GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, tag, 9);
  if (length <= 1) {
    tag[0] = 0;
    return;
  }
  tag[length - 1] = '-';
  if (GetLocaleInfoW(locale, LOCALE_SISO3166CTRYNAME, tag + length,
                     kLanguageTagSize - length) <= 1) {
    tag[length - 1] = 0;
  }
}

// Whether text is the setting's value name, ignoring case.
static int SettingIs(const char* key, const wchar_t* value) {
  wchar_t* text = ReadSettingText(kGeneral, key);
  int same = lstrcmpiW(text, value) == 0;
  ReleaseSettingText(text);
  return same;
}

int ChooseLanguage() {
  wchar_t(*tags)[kLanguageTagSize] = setupState.languageTags;
  int count = CarriedLanguages(tags + 1);
  if (count == 0) return 0;
  // The chooser's list: the base sections first, under the language
  // [general] baselanguage names, else English, the program's own words'.
  wchar_t* base = ReadSettingText(kGeneral, "baselanguage");
  int baseNamed = WellFormedTag(base);
  lstrcpynW(tags[0], baseNamed ? base : L"en", kLanguageTagSize);
  ReleaseSettingText(base);
  setupState.languageCount = count + 1;
  // The variants, then a named base: a variant of the base's tag comes
  // first.
  const wchar_t* candidates[kLanguageMax + 1];
  for (int k = 0; k <= count; ++k) candidates[k] = tags[k < count ? k + 1 : 0];

  wchar_t user[kLanguageTagSize];
  LocaleTag(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), user);
  int found = MatchLanguage(user, candidates, count + baseNamed);
  int choice = found < 0 || found == count ? 0 : found + 1;
  for (int k = 1; found < 0 && k <= count; ++k) {
    if (SettingIs("language", tags[k])) choice = k;
  }
  int ask = SettingIs("chooselanguage", L"1") ||
            (found < 0 && SettingIs("chooselanguage", L"auto"));
  setupState.languageChoice = choice;
  SetSettingLanguage(choice > 0 ? tags[choice] : NULL);
  return ask;
}

// The language of tag by its own name, as Windows names it ("Deutsch",
// "Deutsch (Österreich)"); the tag itself where Windows cannot: names by tag
// came with Vista (GetLocaleInfoEx), the display name with Windows 7.
static void LanguageName(const wchar_t* tag, wchar_t name[kLanguageNameSize]) {
  typedef int(WINAPI * InfoFn)(LPCWSTR, LCTYPE, LPWSTR, int);
  InfoFn info = (InfoFn)(void*)GetProcAddress(
      GetModuleHandleW(L"kernel32.dll"), "GetLocaleInfoEx");
  if (info == NULL ||
      info(tag, LOCALE_SNATIVEDISPLAYNAME, name, kLanguageNameSize) <= 1) {
    lstrcpynW(name, tag, kLanguageNameSize);
  }
}

int RunLanguageChooser() {
  for (int k = 0; k < setupState.languageCount; ++k) {
    LanguageName(setupState.languageTags[k], setupState.languageNames[k]);
  }
  if (ShowPage(IDD_PAGE_LANGUAGE) == kResultCancel) return 0;
  int choice = setupState.languageChoice;
  SetSettingLanguage(choice > 0 ? setupState.languageTags[choice] : NULL);
  return 1;
}
