// The page template controls whose English text the [texts] section may
// replace: each page's buttons, the agreement box, the selection page's
// prompt, the final page's line, the language chooser's prompt (each its
// page's one unnumbered text), the copy's folder dialog and progress
// window, and the connection services' progress window.
// The pages put the words there and setupcheck measures them there, both
// from this one table.
#pragma once

#include "config/texts.h"
#include "res/resource.h"

struct TemplateText {
  int page;  // the page's template, whose marker control has its number
  int item;  // the control
  FixedText text;
};

inline constexpr TemplateText kTemplateTexts[] = {
    {IDD_PAGE_INFO, IDOK, kFixedNext},
    {IDD_PAGE_INFO, IDCANCEL, kFixedCancel},
    {IDD_PAGE_AGREEMENT, IDOK, kFixedNext},
    {IDD_PAGE_AGREEMENT, IDC_BACK, kFixedBack},
    {IDD_PAGE_AGREEMENT, IDCANCEL, kFixedCancel},
    {IDD_PAGE_AGREEMENT, IDC_AGREEMENT_BOX, kFixedAgree},
    {IDD_PAGE_SELECTION, IDOK, kFixedNext},
    {IDD_PAGE_SELECTION, IDC_BACK, kFixedBack},
    {IDD_PAGE_SELECTION, IDCANCEL, kFixedCancel},
    {IDD_PAGE_SELECTION, IDC_UNNUMBERED_TEXT, kFixedChoose},
    {IDD_PAGE_CONFIRM, IDOK, kFixedInstall},
    {IDD_PAGE_CONFIRM, IDC_BACK, kFixedBack},
    {IDD_PAGE_CONFIRM, IDCANCEL, kFixedCancel},
    {IDD_PAGE_FINAL, IDCANCEL, kFixedClose},
    {IDD_PAGE_FINAL, IDC_UNNUMBERED_TEXT, kFixedThanks},
    {IDD_PAGE_LANGUAGE, IDC_UNNUMBERED_TEXT, kFixedLanguage},
    {IDD_PAGE_LANGUAGE, IDCANCEL, kFixedCancel},
    {IDD_COPY_FOLDER, IDC_UNNUMBERED_TEXT, kFixedCopyPrompt},
    {IDD_COPY_FOLDER, IDC_BROWSE, kFixedBrowse},
    {IDD_COPY_FOLDER, IDOK, kFixedOk},
    {IDD_COPY_FOLDER, IDCANCEL, kFixedCancel},
    {IDD_COPY_PROGRESS, IDCANCEL, kFixedCancel},
    {IDD_COPY_PROGRESS, IDC_UNNUMBERED_TEXT, kFixedCopying},
    {IDD_SERVICE_PROGRESS, IDC_UNNUMBERED_TEXT, kFixedServicesWork},
};
