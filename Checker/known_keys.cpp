#include "known_keys.h"

#include "names.h"

const KnownKey knownKeys[] = {
    {"general", "title", kKindProductLine},
    {"general", "version", kKindProductLine},
    {"general", "language", kKindLanguage},
    {"general", "baselanguage", kKindLanguage},
    {"general", "chooselanguage", kKindChooser},
    {"general", "onerun", kKindFlag},
    {"general", "copyfallback", kKindFlag},
    {"general", "maker", kKindText},
    {"general", "makermark", kKindText},
    {"general", "devicecenter", kKindFlag},

    {"dialog", "bannericon", kKindIcon},
    {"dialog", "text", kKindHeader},
    {"dialog", "dlgcorner", kKindFlag},
    {"dialog", "bgred1", kKindRamp},
    {"dialog", "bggreen1", kKindRamp},
    {"dialog", "bgblue1", kKindRamp},
    {"dialog", "bgred2", kKindRamp},
    {"dialog", "bggreen2", kKindRamp},
    {"dialog", "bgblue2", kKindRamp},
    {"dialog", "textred", kKindColour},
    {"dialog", "textgreen", kKindColour},
    {"dialog", "textblue", kKindColour},
    {"dialog", "textctred", kKindColour},
    {"dialog", "textctgreen", kKindColour},
    {"dialog", "textctblue", kKindColour},
    {"dialog", "xdlocation", kKindPosition},
    {"dialog", "ydlocation", kKindPosition},

    {"background", "bgredt1", kKindStop},
    {"background", "bggreent1", kKindStop},
    {"background", "bgbluet1", kKindStop},
    {"background", "bgredt2", kKindStop},
    {"background", "bggreent2", kKindStop},
    {"background", "bgbluet2", kKindStop},
    {"background", "bgredt3", kKindStop},
    {"background", "bggreent3", kKindStop},
    {"background", "bgbluet3", kKindStop},
    {"background", "bgredb1", kKindStop},
    {"background", "bggreenb1", kKindStop},
    {"background", "bgblueb1", kKindStop},
    {"background", "bgredb2", kKindStop},
    {"background", "bggreenb2", kKindStop},
    {"background", "bgblueb2", kKindStop},
    {"background", "bgredb3", kKindStop},
    {"background", "bggreenb3", kKindStop},
    {"background", "bgblueb3", kKindStop},
    {"background", "xlocation", kKindPosition},
    {"background", "ylocation", kKindPosition},
    {"background", "textred", kKindColour},
    {"background", "textgreen", kKindColour},
    {"background", "textblue", kKindColour},
    {"background", "textctred", kKindColour},
    {"background", "textctgreen", kKindColour},
    {"background", "textctblue", kKindColour},

    {"selectiondlg", "text1", kKindLabel},
    {"selectiondlg", "text2", kKindLabel},
    {"selectiondlg", "text3", kKindLabel},
    {"selectiondlg", "text4", kKindLabel},
    {"selectiondlg", "text5", kKindLabel},
    {"selectiondlg", "ini1", kKindDescription},
    {"selectiondlg", "ini2", kKindDescription},
    {"selectiondlg", "ini3", kKindDescription},
    {"selectiondlg", "ini4", kKindDescription},
    {"selectiondlg", "ini5", kKindDescription},
    {"selectiondlg", "default1", kKindFlag},
    {"selectiondlg", "default2", kKindFlag},
    {"selectiondlg", "default3", kKindFlag},
    {"selectiondlg", "default4", kKindFlag},
    {"selectiondlg", "default5", kKindFlag},
    {"selectiondlg", "required1", kKindFlag},
    {"selectiondlg", "required2", kKindFlag},
    {"selectiondlg", "required3", kKindFlag},
    {"selectiondlg", "required4", kKindFlag},
    {"selectiondlg", "required5", kKindFlag},

    {"infodlg", "text", kKindText},
    {"euladlg", "text", kKindText},
    {"confirmdlg", "text", kKindText},
    {"donedlg", "textsuccess", kKindText},
    {"donedlg", "textfailure", kKindText},
    {"donedlg", "textcopied", kKindText},

    // The other [texts] keys are the program's own words (config/texts.h).
    {"texts", "direction", kKindDirection},
};
const int knownKeyCount = sizeof(knownKeys) / sizeof(knownKeys[0]);

const char* const knownSections[] = {
    "general", "dialog",     "background", "selectiondlg", "infodlg",
    "euladlg", "confirmdlg", "donedlg",    "texts"};
const int knownSectionCount = sizeof(knownSections) / sizeof(knownSections[0]);

const KnownKey* FindKnownKey(const char* section, const char* key) {
  for (int i = 0; i < knownKeyCount; ++i) {
    if (SameName(knownKeys[i].section, section) &&
        SameName(knownKeys[i].key, key)) {
      return &knownKeys[i];
    }
  }
  return 0;
}

const char* FindKnownSection(const char* section) {
  for (int i = 0; i < knownSectionCount; ++i) {
    if (SameName(knownSections[i], section)) return knownSections[i];
  }
  return 0;
}

int BaseOnlyKind(KeyKind kind) {
  return kind == kKindLanguage || kind == kKindChooser;
}

int IsLanguageKind(KeyKind kind) {
  return kind == kKindLanguage || kind == kKindChooser ||
         kind == kKindDirection;
}

int IsIntegerKind(KeyKind kind) {
  return kind == kKindPosition || kind == kKindFlag || kind == kKindColour ||
         kind == kKindStop || kind == kKindRamp;
}
