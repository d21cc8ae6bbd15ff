// The one dialog procedure of every page of the wizard.
//
// A page keeps no number of its own: it asks for the hidden marker control
// that its template carries, numbered like the template. Settings are read
// when used, the fourteen of the header band again at every paint (one read
// of [dialog] serves them where it can: ReadSettingInts).
#include "ui/page.h"

#include "config/settings.h"
#include "config/texts.h"
#include "driver/marks.h"
#include "driver/setup_state.h"
#include "ui/accessibility.h"
#include "ui/dpi.h"
#include "ui/dpi_scale.h"
#include "ui/outlined_text.h"
#include "ui/paint_math.h"
#include "ui/scaled_layout.h"
#include "ui/template_texts.h"

// The header band's layout at 96 DPI; a page scales it to its monitor's.
enum {
  kIconLeft = 450,
  kIconTop = 10,
};

// Title font and banner icon of the page that is open, made for pageDpi;
// pages are modal and open one at a time, so one of each is enough.
// pageIcon is null at 96 DPI, where the page draws setupState.bannerIcon as
// it was loaded.
static HFONT pageTitleFont;
static HICON pageIcon;
static int pageDpi;

// Whether the user is dragging or sizing the open page (between
// WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE): a change of scale then comes from
// the drag onto another monitor, and the page stays where the user takes it.
static int pageMoving;

// Posted by a page to itself after a change of scale, so that the placement
// rule runs again once the dialog manager's own handling of WM_DPICHANGED,
// which resizes the page, is over. Harmless from any other sender: the rule
// only ever moves the page off the banner or into its corner.
enum { kPlaceAgain = WM_APP + 1 };

static const char kDialog[] = "dialog";

static int IsPage(HWND page, int marker) {
  return GetDlgItem(page, marker) != NULL;
}

static void SetItemFromSetting(HWND page, int item, const char* section,
                               const char* key) {
  wchar_t* text = ReadSettingText(section, key);
  SetDlgItemTextW(page, item, text);
  ReleaseSettingText(text);
}

void ApplyTemplateTexts(HWND page) {
  for (const TemplateText& row : kTemplateTexts) {
    if (!IsPage(page, row.page)) continue;
    wchar_t* text = ReadFixedText(row.text);
    if (text[0] != 0) SetDlgItemTextW(page, row.item, text);
    ReleaseSettingText(text);
  }
}

static void EnableNext(HWND page, BOOL enable) {
  EnableWindow(GetDlgItem(page, IDOK), enable);
}

static void ChooseHeaderText() {
  wchar_t* text = ReadSettingText(kDialog, "text");
  CopyToField(setupState.headerText, kTextLarge,
              text[0] != '\0' ? text : setupState.productLine);
  ReleaseSettingText(text);
}

static int LaidOutFromTheRight(HWND window) {
  return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

// The dialog manager has centred the page; move it into the backdrop's lower
// right corner when asked to or when it would cover the banner, which the
// backdrop draws at its own monitor's DPI. A backdrop laid out from the
// right is the mirror image: its banner starts at the right edge, the
// page's corner that counts is its top right, which ScreenToClient measures
// from the backdrop's right edge, and the page goes to the lower left.
static void PlacePage(HWND page) {
  RECT backdrop;
  RECT frame;
  GetWindowRect(setupState.backdropWindow, &backdrop);
  GetWindowRect(page, &frame);
  int mirrored = LaidOutFromTheRight(setupState.backdropWindow);
  POINT corner = {mirrored ? frame.right : frame.left, frame.top};
  ScreenToClient(setupState.backdropWindow, &corner);
  int dpi = WindowDpi(setupState.backdropWindow);
  if (!ScaledPageMustMove(ReadSettingInt(kDialog, "dlgcorner"),
                          ReadSettingInt("background", "xlocation"),
                          ReadSettingInt("background", "ylocation"), corner.x,
                          corner.y, dpi)) {
    return;
  }
  int x;
  int y;
  ScaledPageCornerPosition(backdrop.right, backdrop.bottom,
                           frame.right - frame.left, frame.bottom - frame.top,
                           dpi, &x, &y);
  if (mirrored) {
    x = backdrop.left + MirroredLeft(x - backdrop.left,
                                     frame.right - frame.left,
                                     backdrop.right - backdrop.left);
  }
  SetWindowPos(page, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// A required component's box is disabled: ticked for good, passed over by
// the keyboard (the dialog manager skips disabled controls) and told to
// screen readers as unavailable.
static void FillSelectionPage(HWND page) {
  for (int i = 0; i < kComponentCount; ++i) {
    const wchar_t* label = setupState.components[i].label;
    HWND box = GetDlgItem(page, checkboxIds[i]);
    SetDlgItemTextW(page, checkboxIds[i], label);
    if (label[0] == '\0') ShowWindow(box, SW_HIDE);
    if (setupState.components[i].required) EnableWindow(box, FALSE);
  }
  for (int i = 0; i < kComponentCount; ++i) {
    CheckDlgButton(page, checkboxIds[i],
                   (setupState.selectionMask & componentBits[i])
                       ? BST_CHECKED
                       : BST_UNCHECKED);
  }
  EnableNext(page, setupState.selectionMask != 0);
}

// The chooser's list: each language by its own name, the one in use
// selected.
static void FillLanguageList(HWND page) {
  for (int k = 0; k < setupState.languageCount; ++k) {
    SendDlgItemMessageW(page, IDC_LANGUAGE_LIST, LB_ADDSTRING, 0,
                        (LPARAM)setupState.languageNames[k]);
  }
  SendDlgItemMessageW(page, IDC_LANGUAGE_LIST, LB_SETCURSEL,
                      (WPARAM)setupState.languageChoice, 0);
}

// The outcome; after a copy of the device files the report of it, in a
// framed, scrollable read-only box made in the result text's place, since
// its list of files may be longer than the page. The template stays as it
// is for every run; the box is first in the tab order, so that the
// keyboard reaches it, and a screen reader reads it as an edit box.
static void FillFinalPage(HWND page) {
  HWND result = GetDlgItem(page, IDC_RESULT_TEXT);
  if (setupState.copiedReport == NULL) {
    SetItemFromSetting(page, IDC_RESULT_TEXT, "donedlg",
                       setupState.installOk ? "textsuccess" : "textfailure");
    return;
  }
  // The result text's place in the page (for two points MapWindowPoints
  // also swaps the edges of a mirrored page).
  RECT place;
  GetWindowRect(result, &place);
  MapWindowPoints(NULL, page, (POINT*)&place, 2);
  ShowWindow(result, SW_HIDE);
  HWND list = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", setupState.copiedReport,
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP |
          ES_MULTILINE | ES_READONLY | ES_CENTER,
      place.left, place.top, place.right - place.left,
      place.bottom - place.top, page, (HMENU)(INT_PTR)IDC_COPIED_TEXT,
      setupState.instance, NULL);
  if (list == NULL) return;
  SendDlgItemMessageW(page, IDC_COPIED_TEXT, WM_SETFONT,
                      SendDlgItemMessageW(page, IDC_RESULT_TEXT, WM_GETFONT, 0, 0),
                      0);
  SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The focus is given here, not by the dialog manager, which would select
  // the whole text of an edit box it focuses and so scroll to its end, past
  // the words above the list.
  SetFocus(list);
}

static void FillPage(HWND page) {
  ApplyTemplateTexts(page);
  if (IsPage(page, IDD_PAGE_LANGUAGE)) FillLanguageList(page);
  if (IsPage(page, IDD_PAGE_INFO)) {
    SetItemFromSetting(page, IDC_BODY_TEXT, "infodlg", "text");
  }
  if (IsPage(page, IDD_PAGE_AGREEMENT)) {
    SetItemFromSetting(page, IDC_LICENCE_TEXT, "euladlg", "text");
    CheckDlgButton(page, IDC_AGREEMENT_BOX, BST_UNCHECKED);
    EnableNext(page, FALSE);
  }
  if (IsPage(page, IDD_PAGE_SELECTION)) FillSelectionPage(page);
  if (IsPage(page, IDD_PAGE_CONFIRM)) {
    SetItemFromSetting(page, IDC_BODY_TEXT, "confirmdlg", "text");
  }
  if (IsPage(page, IDD_PAGE_FINAL)) FillFinalPage(page);
}

static void ReleaseHeaderLook() {
  if (pageTitleFont != NULL) DeleteObject(pageTitleFont);
  if (pageIcon != NULL) DestroyIcon(pageIcon);
  pageTitleFont = NULL;
  pageIcon = NULL;
}

// The width and height of icon's image; false when they cannot be read.
static bool IconExtent(HICON icon, int* width, int* height) {
  ICONINFO info;
  if (!GetIconInfo(icon, &info)) return false;
  BITMAP mask;
  int got = GetObjectW(info.hbmMask, sizeof(mask), &mask);
  if (info.hbmColor != NULL) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  if (got == 0) return false;
  // A mask without a colour bitmap holds the AND and XOR masks one over the
  // other, twice the icon's height.
  *width = mask.bmWidth;
  *height = info.hbmColor != NULL ? mask.bmHeight : mask.bmHeight / 2;
  return true;
}

// The banner icon's image for dpi: the icon file's image nearest to its
// 96-DPI size scaled, as LoadImage picks it for a size, rather than the
// 96-DPI image stretched. Null when there is none.
static HICON LoadScaledBannerIcon(int dpi) {
  int width, height;
  if (!IconExtent(setupState.bannerIcon, &width, &height)) return NULL;
  return LoadBannerIcon(ScaledPixels(width, dpi), ScaledPixels(height, dpi));
}

// The title font and the icon for dpi, made again when the DPI changes.
static void MakeHeaderLook(int dpi) {
  ReleaseHeaderLook();
  pageDpi = dpi;
  pageTitleFont = CreateBannerFont(ScaledPixels(kHeaderFontHeight, dpi));
  if (dpi != kBaseDpi && setupState.bannerIcon != NULL) {
    pageIcon = LoadScaledBannerIcon(dpi);
  }
}

// The header band's rectangle in the page's client area.
static RECT HeaderBandArea(HWND page) {
  RECT band;
  GetClientRect(page, &band);
  band.bottom = band.top + ScaledPixels(kHeaderBandHeight, pageDpi);
  return band;
}

// The header text in a window over the band for accessibility clients,
// read first, before the page's own controls.
static void SpeakHeader(HWND page) {
  RECT band = HeaderBandArea(page);
  CreateSpokenText(page, setupState.headerText, &band);
}

static INT_PTR OnInitDialog(HWND page) {
  pageMoving = 0;
  SetWindowTextW(page, setupState.windowTitle);
  ChooseHeaderText();
  MakeHeaderLook(WindowDpi(page));
  SpeakHeader(page);
  PlacePage(page);
  FillPage(page);
  Mark("page initialised");
  // FALSE: the focus was set (FillFinalPage's list).
  return GetDlgItem(page, IDC_COPIED_TEXT) == NULL;
}

// The boxes are automatic: the click arrives after the box has changed, so
// the bit follows the box's new state rather than being toggled.
static void OnSelectionCommand(HWND page, int item) {
  for (int i = 0; i < kComponentCount; ++i) {
    if (item != checkboxIds[i]) continue;
    if (IsDlgButtonChecked(page, item)) {
      setupState.selectionMask |= componentBits[i];
    } else {
      setupState.selectionMask &= ~componentBits[i];
    }
  }
  EnableNext(page, setupState.selectionMask != 0);
}

// OK on the chooser, or a double click on a language: the selected one is
// the run's.
static void TakeLanguageChoice(HWND page) {
  LRESULT choice =
      SendDlgItemMessageW(page, IDC_LANGUAGE_LIST, LB_GETCURSEL, 0, 0);
  if (choice >= 0 && choice < setupState.languageCount) {
    setupState.languageChoice = (int)choice;
  }
}

static INT_PTR OnCommand(HWND page, int item, int code) {
  if (item == IDC_LANGUAGE_LIST && code == LBN_DBLCLK) item = kResultNext;
  if (item == kResultNext && IsPage(page, IDD_PAGE_LANGUAGE)) {
    TakeLanguageChoice(page);
  }
  if (item == kResultNext || item == kResultCancel || item == kResultBack) {
    EndDialog(page, item);
    return TRUE;
  }
  if (IsPage(page, IDD_PAGE_AGREEMENT)) {
    if (item == IDC_AGREEMENT_BOX) {
      EnableNext(page, IsDlgButtonChecked(page, IDC_AGREEMENT_BOX) != 0);
    }
  } else if (IsPage(page, IDD_PAGE_SELECTION)) {
    OnSelectionCommand(page, item);
  }
  return FALSE;
}

// The settings a header band's paint reads, in the order of kBandKeys: the
// strips' two colours, the title's text and contour colours (each as red,
// green, blue), and the title's place.
enum BandSetting {
  kStripLeft = 0,
  kStripRight = 3,
  kTitleText = 6,
  kTitleContour = 9,
  kTitleX = 12,
  kTitleY,
  kBandSettingCount
};

static const char* const kBandKeys[] = {
    "bgred1",  "bggreen1",  "bgblue1",   "bgred2",      "bggreen2",
    "bgblue2", "textred",   "textgreen", "textblue",    "textctred",
    "textctgreen", "textctblue", "xdlocation", "ydlocation"};
static_assert(sizeof(kBandKeys) / sizeof(kBandKeys[0]) == kBandSettingCount,
              "one key per BandSetting");

static void PaintHeaderBand(HDC dc, const RECT* client, const int* settings) {
  const int* c1 = settings + kStripLeft;
  const int* c2 = settings + kStripRight;
  int width = client->right - client->left;
  int bottom = client->top + ScaledPixels(kHeaderBandHeight, pageDpi);
  HeaderStrip strip;
  for (int k = 0; ScaledHeaderStrip(c1, c2, width, k, pageDpi, &strip); ++k) {
    RECT area = {client->left + strip.left, client->top,
                 client->left + strip.right, bottom};
    HBRUSH brush = CreateSolidBrush(strip.colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
  }
}

// Paints through GetDC over the whole client area and then lets the dialog
// manager's default painting follow, which validates the page. That default
// painting calls BeginPaint, and when the repaint still carries the erase
// flag (the page was moved partly off the screen, or invalidated with erase)
// BeginPaint sends WM_ERASEBKGND, which fills the band with the dialog face
// colour again. So the pending erase is done first, before the band.
static INT_PTR OnPaint(HWND page) {
  GetUpdateRect(page, NULL, TRUE);
  HDC dc = GetDC(page);
  RECT client;
  GetClientRect(page, &client);
  int settings[kBandSettingCount];
  ReadSettingInts(kDialog, kBandKeys, kBandSettingCount, settings);
  PaintColours colours =
      CurrentPaintColours(ColourTriple(settings + kTitleText),
                          ColourTriple(settings + kTitleContour));
  if (colours.plain) {
    RECT band = HeaderBandArea(page);
    PaintPlainGround(dc, &band, colours.ground);
  } else {
    PaintHeaderBand(dc, &client, settings);
  }
  HICON icon = pageIcon != NULL ? pageIcon : setupState.bannerIcon;
  if (icon != NULL) {
    // On a page laid out from the right the band's strips, icon and title
    // take their mirrored places, but the icon is a picture, which a
    // mirrored dc would flip. Windows keeps it as it is for DI_NOMIRROR,
    // Wine 8 ignores that flag (and draws one pixel off the mirrored place
    // with SetLayout's LAYOUT_BITMAPORIENTATIONPRESERVED); drawn with the
    // dc unmirrored, at the mirrored place, it stands unflipped on both.
    int left = ScaledPixels(kIconLeft, pageDpi);
    DWORD layout = SetLayout(dc, 0);
    int width, height;
    if ((layout & LAYOUT_RTL) && IconExtent(icon, &width, &height)) {
      left = MirroredLeft(left, width, client.right);
    }
    DrawIconEx(dc, left, ScaledPixels(kIconTop, pageDpi), icon, 0, 0, 0, NULL,
               DI_NORMAL);
    SetLayout(dc, layout);
  }
  DrawOutlinedText(dc, colours.contour, colours.text, pageTitleFont,
                   ScaledPixels(settings[kTitleX], pageDpi),
                   ScaledPixels(settings[kTitleY], pageDpi),
                   setupState.headerText, ScaledPixels(kOutlineRim, pageDpi));
  ReleaseDC(page, dc);
  Mark("page header painted");
  return FALSE;
}

// High contrast switched or the system colours changed while the page is
// open (WM_SETTINGCHANGE, WM_SYSCOLORCHANGE): the band repaints in the
// colours of the moment; the controls follow the system by themselves.
static INT_PTR OnLookChanged(HWND page) {
  InvalidateRect(page, NULL, TRUE);
  return FALSE;
}

static INT_PTR OnDestroy() {
  ReleaseHeaderLook();
  return FALSE;
}

// The page's monitor changed its scale, or the page was dragged onto a
// monitor of another (Windows 8.1 and later). In per-monitor v2 mode the
// dialog manager then resizes the page and re-lays and re-fonts its
// controls (Windows 10 1703 and later); the header band's font and icon
// are the page's own, made again here for the new DPI, and the band
// repainted. When the scale changed under a page that is not being dragged,
// the page grew or shrank where it stood and may now cover the banner,
// which the backdrop draws at the new scale: the placement rule runs again
// after the resize. Returns FALSE so that the dialog manager's handling
// follows; lParam, its suggested rectangle, is left to it.
static INT_PTR OnDpiChanged(HWND page, int dpi) {
  MakeHeaderLook(dpi);
  InvalidateRect(page, NULL, TRUE);
  if (!pageMoving) PostMessageW(page, kPlaceAgain, 0, 0);
  return FALSE;
}

static INT_PTR OnSizeMove(int moving) {
  pageMoving = moving;
  return FALSE;
}

// Text on a page laid out from the right reads right to left. Wine 8's
// static and button controls draw theirs left to right whatever their
// WS_EX_RTLREADING says, but with the dc they ask their colours for, where
// TA_RTLREADING orders each line right to left (Windows documents it for
// text in a Hebrew or Arabic font). The dialog manager's own colours stay.
INT_PTR FollowReadingOrder(HWND page, HDC dc) {
  // The controls draw with the dc's default alignment, which this keeps.
  if (LaidOutFromTheRight(page)) SetTextAlign(dc, TA_RTLREADING);
  return FALSE;
}

static INT_PTR OnPlaceAgain(HWND page) {
  PlacePage(page);
  return TRUE;
}

INT_PTR CALLBACK PageDlgProc(HWND page, UINT message, WPARAM wParam,
                             LPARAM lParam) {
  (void)lParam;
  MarkMessage("page", message);
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(page);
    case WM_COMMAND:
      return OnCommand(page, LOWORD(wParam), HIWORD(wParam));
    case WM_PAINT:
      return OnPaint(page);
    case WM_DESTROY:
      return OnDestroy();
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      return OnLookChanged(page);
    case WM_DPICHANGED:
      return OnDpiChanged(page, HIWORD(wParam));
    case WM_ENTERSIZEMOVE:
      return OnSizeMove(1);
    case WM_EXITSIZEMOVE:
      return OnSizeMove(0);
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return FollowReadingOrder(page, (HDC)wParam);
    case kPlaceAgain:
      return OnPlaceAgain(page);
    default:
      return FALSE;
  }
}

// Every page is made from a copy of its template. Windows gives the
// process's default layout to the windows it makes, but Wine 8 not to an
// owned one such as a page, so the copy of a page of a backdrop laid out
// from the right asks for the layout itself; its controls then take it from
// the page as they are made, on Windows and Wine alike.
const DLGTEMPLATE* LaidOutTemplate(int number) {
  // The templates are a kilobyte or less, and each is copied just before
  // its dialog is made from it.
  static BYTE copy[4096];
  HINSTANCE instance = setupState.instance;
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(number),
                              (LPCWSTR)RT_DIALOG);
  DWORD size = SizeofResource(instance, found);
  const void* bytes = LockResource(LoadResource(instance, found));
  if (bytes == NULL || size > sizeof(copy)) return NULL;
  CopyMemory(copy, bytes, size);
  if (LaidOutFromTheRight(setupState.backdropWindow)) {
    // A DIALOGEX template: version, signature and help number, then the
    // extended style.
    const int kExStyleOffset = 8;
    *(DWORD*)(copy + kExStyleOffset) |= WS_EX_LAYOUTRTL;
  }
  return (const DLGTEMPLATE*)copy;
}

INT_PTR ShowPage(int number) {
  const DLGTEMPLATE* laidOut = LaidOutTemplate(number);
  if (laidOut == NULL) return -1;
  return DialogBoxIndirectParamW(setupState.instance, laidOut,
                                 setupState.backdropWindow, PageDlgProc, 0);
}

HICON LoadBannerIcon(int width, int height) {
  wchar_t* name = ReadSettingName(kDialog, "bannericon");
  HICON icon =
      (HICON)LoadImageW(NULL, name, IMAGE_ICON, width, height, LR_LOADFROMFILE);
  ReleaseSettingText(name);
  return icon;
}
