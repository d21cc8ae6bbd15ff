// The program's own words, which the optional [texts] section of setup.ini
// replaces key by key: captions, buttons, prompts and message box texts.
// The English texts stay where they always were: the window title in the
// string table, the buttons, the agreement box, the prompt and the thanks
// line in the page templates, the message box texts in kFixedTexts. A key
// that is absent or empty keeps the English text.
#pragma once

enum FixedText {
  kFixedTitle,               // backdrop and page caption
  kFixedNext,                // buttons
  kFixedBack,
  kFixedCancel,
  kFixedInstall,
  kFixedClose,
  kFixedAgree,               // agreement page: the check box
  kFixedChoose,              // selection page: the prompt
  kFixedThanks,              // final page: the closing line
  kFixedSelectionText,       // the selection-required box
  kFixedSelectionCaption,
  kFixedCancelText,          // the cancel question
  kFixedCancelCaption,
  kFixedFailedCaption,       // every installation-failed box
  kFixedSetUpActiveSync,     // texts of the installation-failed boxes
  kFixedReinstallActiveSync,
  kFixedNameTooLong,
  kFixedNameNotValid,
  kFixedPathTooLong,
  kFixedFolderName,
  kFixedLanguage,            // language chooser: the prompt
  kFixedCopyOffer,           // no application manager: the offer to copy
  kFixedCopyPrompt,          // the folder dialog: its prompt and buttons
  kFixedBrowse,
  kFixedOk,
  kFixedCopyNoFolder,        // the folder dialog: OK with no folder
  kFixedCopying,             // the progress window's label
  kFixedCopyFailed,          // a file could not be copied
  kFixedCopyNoKeys,          // ... because the description names none
  kFixedTextCopied,          // final page after a copy, before the list
  kFixedInstalling,          // the backdrop's banner: the word before the
  kFixedFrom,                // product line and the one before the maker's
  kFixedCopyInProduct,       // the copy's folder is the product's own
  kFixedCopyFolderTooLong,   // ... or its path too long for the files
  kFixedCopyNameTwice,       // a file could not be copied: two under a name
  kFixedCopyNameRefused,     // ... or a name outside the product folder
  kFixedCopyStopped,         // final page after a stopped copy
  kFixedCopyFileOf,          // the progress window: which file of how many
  kFixedCopyNotFolder,       // a file stands where the folder is to be
  kFixedServicesAsk,         // Device Center's split services: the question,
  kFixedServicesWork,        // the progress window's label, a failure
  kFixedServicesFailed,
  kFixedCopyNoRoom,          // the copy's drive lacks room: %1 the bytes
  kFixedCopyTooLarge,        // ... or takes no file this large: %1 its limit
  kFixedTextCount
};

// The banner's words, kFixedInstalling to kFixedFrom, each held in a field
// of kBannerWordSize characters (terminator included; a longer word is cut).
enum {
  kFirstBannerWord = kFixedInstalling,
  kBannerWordCount = kFixedFrom + 1 - kFirstBannerWord,
  kBannerWordSize = 64
};

// The caption of the backdrop and the pages, terminator included: a longer
// [texts] title is cut to its first kTitleSize - 1 characters.
enum { kTitleSize = 100 };

struct FixedTextRow {
  const char* key;           // its key in [texts]
  // null: the English text is in the resources, or for the banner's words
  // in its layout (ui/banner_layout.h). ASCII, kept as 8-bit characters:
  // half the room of the wide text it reads as.
  const char* english;
};

// One row per FixedText, in its order.
extern const FixedTextRow kFixedTexts[kFixedTextCount];

// The text of `which`: [texts]' value with the "\n" escape when it is there
// and not empty, else the English text of kFixedTexts, else empty (the
// caller then keeps the resource's text). Never null; release it with
// ReleaseSettingText.
wchar_t* ReadFixedText(FixedText which);

// The banner word `which` (kFixedInstalling, kFixedFrom): [texts]' value
// with the "\n" escape where the key is written, even empty (a language
// whose sentence has no word there writes "from="), else english. Never
// null; release it with ReleaseSettingText.
wchar_t* ReadBannerWord(FixedText which, const wchar_t* english);
